#include "MainScreen.h"

namespace tonegarth
{
bool MainComponent::Impl::isInterestedInDragSource (const SourceDetails&)
{
    return false;
}

void MainComponent::Impl::itemDragMove (const SourceDetails&)
{
}

void MainComponent::Impl::itemDragExit (const SourceDetails&)
{
}

void MainComponent::Impl::itemDropped (const SourceDetails&)
{
}
} // namespace tonegarth
