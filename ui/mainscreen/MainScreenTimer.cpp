#include "MainScreen.h"

#include "DecimalText.h"

namespace tonegarth
{
// Every setter below repaints only on a real change (the meters' dead band,
// a label's equal text, the cards' and the strip's flags), so a steady screen
// costs no drawing; only a powered tuner repaints on every tick.
void MainComponent::Impl::timerCallback()
{
    inputMeter.setLevel (engine.getInputLevelDb());
    outputMeter.setLevel (engine.getOutputLevelDb());

    // Runs even while the tuner is hidden or off; the display ignores the
    // reading then.
    tunerDisplay.setReading (engine.detectPitch());

    // Two separate copies under the status lock, the type name first.
    const auto typeName = engine.getDeviceTypeName();
    const auto deviceName = engine.getDeviceName();
    deviceLabel.setText (deviceName + juce::String (juce::CharPointer_UTF8 ("  \xe2\x80\xa2  ")) + typeName,
                         juce::dontSendNotification);

    statusLabel.setText (engine.getStatusText(), juce::dontSendNotification);

    const juce::String gap ("     ");
    performanceLabel.setText (engine.getLatencyText() + gap + engine.getDspLoadText() + gap + engine.getDropoutText(),
                              juce::dontSendNotification);

    gainReductionLabel.setText ("GAIN REDUCTION  " + withOneDecimal (engine.getGainReductionDb()) + " dB",
                                juce::dontSendNotification);

    refreshPedalIndicators();
}
} // namespace tonegarth
