#include "PitchDetector.h"

#include <algorithm>
#include <cmath>

namespace tonegarth
{
namespace
{
constexpr int numTerms = PitchDetector::windowSize - PitchDetector::maxLag;
constexpr float threshold = 0.17f;
constexpr float fallbackLimit = 0.34f;
constexpr float silenceRms = 0.0015f;
constexpr float lowestHz = 55.0f;
constexpr float highestHz = 1500.0f;
} // namespace

PitchDetector::Differences PitchDetector::normalisedDifferences (const Window& x) noexcept
{
    // Every lag sums its squared differences in order of j. Running j in the
    // outer loop keeps that order for each lag while the lags, which are
    // independent of each other, fill vector lanes side by side.
    Differences d {};

    for (int j = 0; j < numTerms; ++j)
    {
        const float xj = x[(size_t) j];
        const float* later = x.data() + j;

        for (int tau = 1; tau <= maxLag; ++tau)
        {
            const float diff = xj - later[tau];
            d[(size_t) tau] += diff * diff;
        }
    }

    Differences normalised {};
    normalised[0] = 1.0f;
    float runningSum = 0.0f;

    for (int tau = 1; tau <= maxLag; ++tau)
    {
        runningSum += d[(size_t) tau];
        normalised[(size_t) tau] = runningSum > 0.0f ? (float) tau * d[(size_t) tau] / runningSum : 1.0f;
    }

    return normalised;
}

TunerReading PitchDetector::analyse (const Window& window, double deviceSampleRate) noexcept
{
    Window x = window;

    float sum = 0.0f;

    for (auto v : x)
        sum += v;

    const float mean = sum * (1.0f / (float) windowSize);
    float sumOfSquares = 0.0f;

    for (auto& v : x)
    {
        v -= mean;
        sumOfSquares += v * v;
    }

    if (std::sqrt (sumOfSquares / (float) windowSize) < silenceRms)
        return {};

    return readingFromDifferences (normalisedDifferences (x), deviceSampleRate);
}

TunerReading PitchDetector::readingFromDifferences (const Differences& dn, double deviceSampleRate) noexcept
{
    int lag = -1;

    for (int tau = minLag; tau < maxLag; ++tau)
    {
        if (dn[(size_t) tau] < threshold)
        {
            lag = tau;

            // Walk down to the bottom of this dip.
            while (lag < maxLag && dn[(size_t) lag + 1] < dn[(size_t) lag])
                ++lag;

            break;
        }
    }

    if (lag < 0)
    {
        // No clear dip: take the deepest one, if it is deep enough.
        for (int tau = minLag; tau <= maxLag; ++tau)
            if (dn[(size_t) tau] < 1.0f && (lag < 0 || dn[(size_t) tau] < dn[(size_t) lag]))
                lag = tau;

        if (lag < 0 || dn[(size_t) lag] > fallbackLimit)
            return {};
    }

    float refinedLag = (float) lag;

    if (lag >= minLag + 1 && lag <= maxLag - 1)
    {
        const float before = dn[(size_t) lag - 1], at = dn[(size_t) lag], after = dn[(size_t) lag + 1];
        const float den = before - 2.0f * at + after;

        if (std::abs (den) > 0.000001f)
            refinedLag = (float) lag + (before - after) * 0.5f / den;
    }

    const float frequency = (float) (deviceSampleRate * 0.25) / refinedLag;

    if (! std::isfinite (frequency) || frequency < lowestHz || frequency > highestHz)
        return {};

    const float note = 12.0f * std::log2 (frequency / 440.0f) + 69.0f;

    TunerReading reading;
    reading.frequencyHz = frequency;
    // Halves go to the even note, as the default rounding mode does.
    reading.midiNote = (int) std::nearbyint (note);
    reading.cents = (note - (float) reading.midiNote) * 100.0f;
    reading.confidence = std::clamp (1.0f - dn[(size_t) lag], 0.0f, 1.0f);
    reading.locked = reading.confidence >= 0.66f;
    return reading;
}
} // namespace tonegarth
