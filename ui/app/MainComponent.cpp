#include "MainComponent.h"

#include "mainscreen/MainScreen.h"

namespace tonegarth
{
MainComponent::MainComponent()
    : impl (std::make_unique<Impl>())
{
    setOpaque (true);
    addAndMakeVisible (*impl);
    setSize (1320, 900);
}

// Deleting the screen saves the device set-up and stops audio before any
// control or the engine goes.
MainComponent::~MainComponent()
{
    impl = nullptr;
}

void MainComponent::resized()
{
    impl->setBounds (getLocalBounds());
}
} // namespace tonegarth
