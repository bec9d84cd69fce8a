#include "MainScreen.h"

#include "look/Palette.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace tonegarth
{
// The dialog is not a child of the screen, so it keeps the framework's own
// look. It runs modally without blocking and deletes itself, with the
// selector, when it is closed; the application closes it at shut-down, before
// the engine whose device manager it shows goes (closeModalWindows).
void MainComponent::Impl::onAudioSetupClicked()
{
    auto selector = std::make_unique<juce::AudioDeviceSelectorComponent> (engine.getDeviceManager(),
                                                                          0,      // minimum input channels
                                                                          2,      // maximum input channels
                                                                          0,      // minimum output channels
                                                                          2,      // maximum output channels
                                                                          false,  // MIDI inputs
                                                                          false,  // MIDI output
                                                                          false,  // channels as stereo pairs
                                                                          false); // rate and buffer size at once
    selector->setSize (640, 470);

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Tonegarth Audio Setup";
    options.dialogBackgroundColour = juce::Colour (Palette::panelDeep);
    options.content.setOwned (selector.release());
    options.componentToCentreAround = this;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.launchAsync();
}
} // namespace tonegarth
