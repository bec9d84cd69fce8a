/*
 * Checks Biquad's coefficient design and its per-sample processing. A parameterised test evaluates
 * each designed section's digital transfer function on the unit circle and compares it with an
 * analog prototype magnitude computed separately at the prewarped frequency. Further tests fix how
 * the design frequency is limited, that zero gain gives the identity, that a new section passes
 * input through, that process follows the difference equation, and that redesign keeps the delay
 * state while reset clears it. Every test builds sections through design(), so each case reaches
 * exactly the maker its Design value names.
 */
#include "Biquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>

namespace tonegarth
{
namespace
{
using Complex = std::complex<double>;

enum class Design { highPass, lowPass, peak, lowShelf, highShelf };

struct DesignCase
{
    // Shelf makers take no Q and the high- and low-pass makers take no gain, so cases pass 0 for
    // the field their design ignores.
    Design design;
    double sampleRate;
    float frequency, q, gainDb;
};

void design (Biquad& b, const DesignCase& c)
{
    switch (c.design)
    {
        case Design::highPass:  b.makeHighPass (c.sampleRate, c.frequency, c.q); break;
        case Design::lowPass:   b.makeLowPass (c.sampleRate, c.frequency, c.q); break;
        case Design::peak:      b.makePeak (c.sampleRate, c.frequency, c.q, c.gainDb); break;
        case Design::lowShelf:  b.makeLowShelf (c.sampleRate, c.frequency, c.gainDb); break;
        case Design::highShelf: b.makeHighShelf (c.sampleRate, c.frequency, c.gainDb); break;
    }
}

/** |H| of the analog prototype at the frequency that the bilinear transform
    (prewarped at the design frequency) maps to f. Shelves use slope 1, i.e.
    Q = 1 / sqrt 2. Independent of how the digital coefficients are formed. */
double analogMagnitude (const DesignCase& c, double f)
{
    const double pi = 3.14159265358979323846;
    // Bilinear prewarp normalised so the design frequency maps to w = 1 and 0 Hz to w = 0; the
    // analog formulas below are then written for a unit cutoff.
    const double w = std::tan (pi * f / c.sampleRate) / std::tan (pi * c.frequency / c.sampleRate);
    const Complex s (0.0, w);
    // A is the square root of the linear gain: at s = j the peak ratio is A squared, so gainDb =
    // -12 gives A ≈ 0.501 and a centre magnitude of about 0.251.
    const double A = std::pow (10.0, c.gainDb / 40.0);
    const double q = c.q;
    const double shelfQ = 1.0 / std::sqrt (2.0);

    switch (c.design)
    {
        case Design::highPass:  return std::abs (s * s / (s * s + s / q + 1.0));
        case Design::lowPass:   return std::abs (1.0 / (s * s + s / q + 1.0));
        case Design::peak:      return std::abs ((s * s + s * (A / q) + 1.0) / (s * s + s / (A * q) + 1.0));
        // At s = 0 the low shelf gives A squared and tends to 1 as s grows; the high shelf is the
        // mirror, 1 at s = 0 and A squared at high frequency.
        case Design::lowShelf:
            return std::abs (A * (s * s + std::sqrt (A) / shelfQ * s + A) / (A * s * s + std::sqrt (A) / shelfQ * s + 1.0));
        case Design::highShelf:
            return std::abs (A * (A * s * s + std::sqrt (A) / shelfQ * s + 1.0) / (s * s + std::sqrt (A) / shelfQ * s + A));
    }

    // Reached only for a Design value outside the enumerators.
    return 0.0;
}

double digitalMagnitude (const Biquad& b, double f, double sampleRate)
{
    const double pi = 3.14159265358979323846;
    // z^-1 on the unit circle, e^(-j 2 pi f / fs); the denominator starts at 1 because the stored
    // coefficients are already divided by a0.
    const Complex zInv = std::polar (1.0, -2.0 * pi * f / sampleRate);
    // Float coefficients are widened before evaluation so only their own rounding, not the
    // arithmetic here, shows in the comparison.
    const Complex num = (double) b.b0 + (double) b.b1 * zInv + (double) b.b2 * zInv * zInv;
    const Complex den = 1.0 + (double) b.a1 * zInv + (double) b.a2 * zInv * zInv;
    return std::abs (num / den);
}

class BiquadResponse : public ::testing::TestWithParam<DesignCase> {};

TEST_P (BiquadResponse, MatchesTheAnalogPrototypeThroughTheBilinearTransform)
{
    const auto& c = GetParam();
    Biquad b;
    design (b, c);

    for (double f : { 40.0, 135.0, 500.0, 1150.0, 2800.0, 5200.0, 9000.0, 15000.0 })
    {
        // Skips probes near Nyquist, where tan grows without bound: for the 22050 Hz case the
        // cut-off is 10584 Hz, so 15000 Hz is skipped and 9000 Hz kept.
        if (f >= 0.48 * c.sampleRate)
            continue;

        // Single-precision coefficients put low sections about 3e-4 off.
        const double expected = analogMagnitude (c, f);
        // Absolute 1e-4 plus 0.1 % of the expected value; an expected magnitude of 2 allows
        // 0.0021.
        EXPECT_NEAR (digitalMagnitude (b, f, c.sampleRate), expected, 1e-4 + 1e-3 * expected) << "at " << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Designs, BiquadResponse, ::testing::Values (
    DesignCase { Design::highPass, 48000.0, 62.0f, 0.72f, 0.0f },
    DesignCase { Design::highPass, 44100.0, 1000.0f, 0.7071f, 0.0f },
    DesignCase { Design::lowPass, 48000.0, 6800.0f, 0.66f, 0.0f },
    DesignCase { Design::lowPass, 96000.0, 1500.0f, 2.0f, 0.0f },
    DesignCase { Design::peak, 48000.0, 1150.0f, 0.85f, 1.8f },
    DesignCase { Design::peak, 44100.0, 620.0f, 0.72f, -12.0f },
    DesignCase { Design::peak, 22050.0, 3550.0f, 0.95f, 9.0f },
    DesignCase { Design::lowShelf, 48000.0, 135.0f, 0.0f, 11.0f },
    DesignCase { Design::lowShelf, 44100.0, 400.0f, 0.0f, -7.5f },
    DesignCase { Design::highShelf, 48000.0, 2800.0f, 0.0f, -11.0f },
    DesignCase { Design::highShelf, 96000.0, 5200.0f, 0.0f, 8.0f }));

bool sameCoefficients (const Biquad& x, const Biquad& y)
{
    // Exact equality: a limited request must yield bit-identical coefficients, not merely close
    // ones.
    return x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 && x.a2 == y.a2;
}

// Expected limits are 0.45 fs (0.45 × 8000 = 3600, 0.45 × 44100 = 19845) and a 15 Hz floor for 5
// Hz and for a negative frequency; a NaN request ends at 0.45 × 48000 = 21600.
TEST (Biquad, DesignFrequencyIsLimitedTo045FsThenTo15Hz)
{
    struct Case { DesignCase asked; float effective; };
    const float nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto& c : { Case { { Design::lowPass, 8000.0, 5200.0f, 0.7f, 0.0f }, 3600.0f },
                           Case { { Design::highShelf, 8000.0, 9000.0f, 0.0f, 6.0f }, 3600.0f },
                           Case { { Design::peak, 44100.0, 30000.0f, 1.0f, 3.0f }, 19845.0f },
                           Case { { Design::highPass, 48000.0, 5.0f, 0.7071f, 0.0f }, 15.0f },
                           Case { { Design::lowShelf, 48000.0, -40.0f, 0.0f, 4.0f }, 15.0f },
                           Case { { Design::highPass, 48000.0, nan, 0.7071f, 0.0f }, 21600.0f } })
    {
        Biquad asked, expected;
        design (asked, c.asked);
        // The reference section is designed directly at the frequency the limit should produce.
        auto limited = c.asked;
        limited.frequency = c.effective;
        design (expected, limited);
        EXPECT_TRUE (sameCoefficients (asked, expected)) << c.asked.frequency << " Hz at " << c.asked.sampleRate;
    }
}

TEST (Biquad, ZeroGainPeakAndShelvesAreTheIdentity)
{
    for (auto d : { Design::peak, Design::lowShelf, Design::highShelf })
    {
        Biquad b;
        // With gain 0, A = 1 makes numerator and denominator equal, so b0 is exactly 1 and b1, b2
        // match a1, a2.
        design (b, { d, 48000.0, 1234.0f, 0.8f, 0.0f });
        EXPECT_EQ (b.b0, 1.0f);
        EXPECT_EQ (b.b1, b.a1);
        EXPECT_EQ (b.b2, b.a2);
    }
}

TEST (Biquad, NewSectionPassesItsInputUnchanged)
{
    Biquad b;

    // A default-constructed section must return each input exactly, zero included.
    for (float x : { 0.5f, -0.25f, 1.0f, 0.0f })
        EXPECT_EQ (b.process (x), x);
}

TEST (Biquad, ProcessIsTheSecondOrderDifferenceEquation)
{
    Biquad b;
    // Arguments run b0, b1, b2, a0, a1, a2; dividing by a0 = 2 gives b0 = 0.4 / 2 = 0.2 and a2 =
    // 0.35 / 2 = 0.175.
    b.setCoefficients (0.4f, -0.3f, 0.2f, 2.0f, -0.9f, 0.35f); // normalised by a0 = 2
    EXPECT_FLOAT_EQ (b.b0, 0.2f);
    EXPECT_FLOAT_EQ (b.a2, 0.175f);

    // Fixed seed so the 200 samples are the same on every run.
    std::mt19937 rng (7);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    // Double-precision history of a direct-form reference; 1e-5 leaves room for process's float
    // rounding.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    for (int n = 0; n < 200; ++n)
    {
        const double x = dist (rng);
        const double y = (double) b.b0 * x + (double) b.b1 * x1 + (double) b.b2 * x2
                       - (double) b.a1 * y1 - (double) b.a2 * y2;
        ASSERT_NEAR (b.process ((float) x), y, 1e-5) << "sample " << n;
        // History shifts only after the comparison, so each sample is checked against the previous
        // two.
        x2 = x1; x1 = x; y2 = y1; y1 = y;
    }
}

TEST (Biquad, RedesignKeepsTheStateAndResetClearsIt)
{
    Biquad b;
    b.makeLowPass (48000.0, 500.0f, 0.7071f);
    b.process (1.0f);
    b.process (0.5f);
    const float z1 = b.z1, z2 = b.z2;
    // Non-zero state is required, or the equality checks after redesign and reset would prove
    // nothing.
    ASSERT_NE (z1, 0.0f);

    // Switching to another design must not touch z1 and z2, while reset below zeroes them and
    // leaves coefficients as they were.
    b.makeHighShelf (48000.0, 3000.0f, 6.0f);
    EXPECT_EQ (b.z1, z1);
    EXPECT_EQ (b.z2, z2);

    const float b0 = b.b0;
    b.reset();
    EXPECT_EQ (b.z1, 0.0f);
    EXPECT_EQ (b.z2, 0.0f);
    EXPECT_EQ (b.b0, b0);
}
} // namespace
} // namespace tonegarth
