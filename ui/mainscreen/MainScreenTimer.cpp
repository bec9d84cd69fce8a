#include "MainScreen.h"

namespace tonegarth
{
void MainComponent::Impl::timerCallback()
{
}
} // namespace tonegarth
