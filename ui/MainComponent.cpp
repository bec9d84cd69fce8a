#include "MainComponent.h"

#include "AudioEngine.h"

namespace tonegarth
{
/** The main screen. Constructing it starts the audio engine (a member);
    destroying it stops the engine. */
struct MainComponent::Impl : public juce::Component
{
    Impl()
    {
        setOpaque (true);
        engine.applyPreset (0);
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
