#include "MainScreen.h"

namespace tonegarth
{
void MainComponent::Impl::resized()
{
}
} // namespace tonegarth
