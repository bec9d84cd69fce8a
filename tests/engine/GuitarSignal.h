/*
 * Produces a repeatable guitar-like signal one sample at a time: next() sums eight decaying sine
 * partials plus small Gaussian noise. When its countdown runs out it calls pluck(), which draws a
 * new pitch, strength, decay time and gap from the seeded generator and restarts every partial at
 * phase zero.
 */
#pragma once

#include <array>
#include <cmath>
#include <random>

namespace tonegarth
{
/** A deterministic stand-in for a played guitar: plucked notes of eight
    decaying harmonics (upper ones dying faster) with a little noise, at a
    random pitch and strength every 0.3 to 1.5 seconds. */
class GuitarSignal
{
public:
    GuitarSignal (double sampleRate, unsigned seed, float loudest = 1.0f)
        : fs (sampleRate), peak (loudest), rng (seed)
    {
    }

    float next()
    {
        // The countdown starts at 0, so the very first sample triggers a pluck.
        if (samplesToNextPluck-- <= 0)
            pluck();

        double sum = 0.0;

        for (size_t k = 0; k < partials.size(); ++k)
        {
            auto& p = partials[k];
            sum += p.amplitude * std::sin (p.phase);
            p.phase += p.increment;
            p.amplitude *= p.decay;
        }

        return static_cast<float> (sum + noise (rng));
    }

private:
    struct Partial
    {
        double phase = 0, increment = 0, amplitude = 0, decay = 1;
    };

    void pluck()
    {
        const double pi = 3.14159265358979323846;
        // 41.2 Hz times 2 to the power 0 to 4, giving fundamentals from 41.2 to 659.2 Hz.
        const double fundamental = 41.2 * std::pow (2.0, std::uniform_real_distribution<double> (0.0, 4.0) (rng));
        const double strength = peak * std::uniform_real_distribution<double> (0.02, 1.0) (rng) / 2.7;
        const double decaySeconds = std::uniform_real_distribution<double> (0.8, 3.0) (rng);

        for (size_t k = 0; k < partials.size(); ++k)
        {
            const double harmonic = static_cast<double> (k + 1);
            auto& p = partials[k];
            p.phase = 0.0;
            p.increment = 2.0 * pi * fundamental * harmonic / fs;
            // A partial whose increment reaches π, at or above Nyquist, is silenced.
            p.amplitude = p.increment < pi ? strength / harmonic : 0.0;
            // Harmonic k falls to 1/e after decaySeconds/k seconds, so upper partials fade first.
            p.decay = std::exp (-harmonic / (decaySeconds * fs));
        }

        samplesToNextPluck = static_cast<int> (fs * std::uniform_real_distribution<double> (0.3, 1.5) (rng));
    }

    double fs;
    float peak;
    std::mt19937 rng;
    std::normal_distribution<double> noise { 0.0, 0.001 };
    std::array<Partial, 8> partials {};
    int samplesToNextPluck = 0;
};
} // namespace tonegarth
