#include "AudioEngine.h"

namespace tonegarth
{
void AudioEngine::setOutputEnabled (bool shouldBeEnabled)
{
    outputEnabled.store (shouldBeEnabled, std::memory_order_relaxed);
}

bool AudioEngine::isOutputEnabled() const
{
    return outputEnabled.load (std::memory_order_relaxed);
}
} // namespace tonegarth
