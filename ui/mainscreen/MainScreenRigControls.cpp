#include "MainScreen.h"

#include "MainScreenTables.h"

namespace tonegarth
{
namespace
{
/** The ten rig dials in member order, the order of mainscreen::rigDialBindings. */
std::array<Dial*, 10> rigDials (MainComponent::Impl& screen)
{
    return { &screen.inputDial,  &screen.thresholdDial, &screen.releaseDial,  &screen.gainDial,
             &screen.bassDial,   &screen.midDial,       &screen.trebleDial,   &screen.presenceDial,
             &screen.volumeDial, &screen.masterDial };
}

void bind (Dial& dial, const mainscreen::DialBinding& binding, RigSettings& settings)
{
    dial.bind (binding.caption, &(settings.*binding.field), binding.minimum, binding.maximum, binding.interval,
               binding.suffix, binding.scale);
}
} // namespace

// Bound before the constructor applies the first preset, so a double-click
// returns a rig dial to the engine's own default.
void MainComponent::Impl::setUpRigDials()
{
    const auto dials = rigDials (*this);

    for (size_t i = 0; i < dials.size(); ++i)
        bind (*dials[i], mainscreen::rigDialBindings[i], engine.settings);

    for (int i = mainscreen::firstAmpKnob; i < mainscreen::endAmpKnobs; ++i)
        dials[(size_t) i]->setAmpFaceStyle();

    for (auto* dial : dials)
        addAndMakeVisible (*dial);
}

// Mirrors the engine without notification, so no handler runs.
void MainComponent::Impl::syncControlsFromEngine()
{
    auto& settings = engine.settings;

    inputBox.setSelectedId (engine.inputChannel.load() + 1, juce::dontSendNotification);
    noiseGateToggle.setToggleState (settings.gateOn.load(), juce::dontSendNotification);
    ampBox.setSelectedId (settings.ampModel.load() + 1, juce::dontSendNotification);
    ampHero.setAmpModel (settings.ampModel.load());
    cabinetBox.setSelectedId (settings.cabModel.load() + 1, juce::dontSendNotification);
    cabinetToggle.setToggleState (settings.cabOn.load(), juce::dontSendNotification);
    limiterToggle.setToggleState (settings.limiterOn.load(), juce::dontSendNotification);
    monitorButton.setToggleState (engine.isOutputEnabled(), juce::dontSendNotification);
    muteOutputButton.setToggleState (! engine.isOutputEnabled(), juce::dontSendNotification);

    for (auto* dial : rigDials (*this))
        dial->refreshFromTarget();

    rebuildPedalEditor();
    refreshPedalIndicators();
    updateControlVisibility();
    resized();
}

// Binding makes the field's present value the dial's double-click value, so
// every selection sets the editor's reset values afresh.
void MainComponent::Impl::rebuildPedalEditor()
{
    for (auto& dial : editorDials)
        dial.unbind();

    if (juce::isPositiveAndBelow (selectedPedal, numPedalTypes))
    {
        const auto& page = mainscreen::editorPages[(size_t) selectedPedal];

        selectedEnableFlag = engine.settings.pedalEnableFlag (selectedPedal);
        pedalTitleLabel.setText (page.title, juce::dontSendNotification);

        for (int k = 0; k < page.numDials; ++k)
        {
            const auto& binding = page.dials[(size_t) k];

            if (binding.percent)
                bindPercentDial (k, binding.caption, engine.settings.*binding.field);
            else
                bind (editorDials[(size_t) k], binding, engine.settings);
        }
    }
    else
    {
        // The title keeps its text; the label is hidden with the editor.
        selectedEnableFlag = nullptr;
    }

    effectOnToggle.setToggleState (selectedEnableFlag != nullptr && selectedEnableFlag->load(),
                                   juce::dontSendNotification);
}

void MainComponent::Impl::bindPercentDial (int dialIndex, const juce::String& caption, std::atomic<float>& field)
{
    if (juce::isPositiveAndBelow (dialIndex, (int) editorDials.size()))
        editorDials[(size_t) dialIndex].bind (caption, &field, 0.0, 100.0, 1.0, "%", 0.01f);
}

bool MainComponent::Impl::isPedalEnabled (int pedal) const
{
    const auto* flag = engine.settings.pedalEnableFlag (pedal);
    return flag != nullptr && flag->load();
}
} // namespace tonegarth
