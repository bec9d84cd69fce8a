#include "MainScreen.h"

namespace tonegarth
{
void MainComponent::Impl::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff090c12));
}
} // namespace tonegarth
