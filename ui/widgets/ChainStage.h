#pragma once

namespace tonegarth
{
/** The boxes of the signal-chain strip, in signal order. */
enum class ChainStage : int
{
    input = 0,
    tuner,
    stomps,
    amp,
    cab,
    postFx,
    output
};

constexpr int numChainStages = 7;
} // namespace tonegarth
