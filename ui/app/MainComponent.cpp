#include "MainComponent.h"

#include "AudioEngine.h"
#include "PedalType.h"

namespace tonegarth
{
/** The main screen. Constructing it starts the audio engine (a member);
    destroying it stops the engine. */
struct MainComponent::Impl : public juce::Component
{
    Impl()
    {
        setOpaque (true);

        // Every start plays the first preset with an empty board.
        engine.applyPreset (0);

        for (int pedal = 0; pedal < numPedalTypes; ++pedal)
            engine.settings.pedalEnableFlag (pedal)->store (false);
    }

    ~Impl() override
    {
        // Save the device set-up and detach the audio callback before anything
        // the callback could reach is destroyed.
        engine.stop();
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff090c12));
    }

    AudioEngine engine;
};

MainComponent::MainComponent()
    : impl (std::make_unique<Impl>())
{
    setOpaque (true);
    addAndMakeVisible (*impl);
    setSize (1320, 900);
}

MainComponent::~MainComponent()
{
    impl = nullptr;
}

void MainComponent::resized()
{
    impl->setBounds (getLocalBounds());
}
} // namespace tonegarth
