/*
 * Unit tests for the small DSP building blocks: the one-pole low-pass, the delay line, comb and
 * allpass filters of a given length, and the unit conversions in DspMath. Expected values are
 * computed in the test from closed-form formulas, and the cases probe edge inputs such as zero
 * length, negative or NaN values, and wrap-around.
 */
#include "AllpassFilter.h"
#include "CombFilter.h"
#include "DelayLine.h"
#include "DspMath.h"
#include "OnePole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tonegarth
{
namespace
{
// Shared quiet NaN used to check how each function handles non-numbers.
const float nan = std::numeric_limits<float>::quiet_NaN();

TEST (OnePole, CutoffSetsTheDecayCoefficient)
{
    struct Case { double fs; float asked, effective; };

    // The effective cutoff is clamped to between 20 Hz and 0.45·fs. For example, 9000 Hz at 8 kHz
    // gives 3600, and 5 or -100 Hz gives 20. A NaN cutoff lands on the upper bound, 0.45·48000 =
    // 21600, which matches clampUpperFirst's NaN case.
    for (const auto& c : { Case { 48000.0, 1000.0f, 1000.0f }, Case { 44100.0, 190.0f, 190.0f },
                           Case { 8000.0, 9000.0f, 3600.0f }, Case { 48000.0, 5.0f, 20.0f },
                           Case { 48000.0, -100.0f, 20.0f }, Case { 48000.0, nan, 21600.0f } })
    {
        OnePole f;
        f.setCutoff (c.fs, c.asked);
        EXPECT_NEAR (f.coefficient, std::exp (-2.0 * 3.14159265358979 * c.effective / c.fs), 1e-6)
            << c.asked << " Hz at " << c.fs;
    }
}

TEST (OnePole, StepResponseApproachesTheInputGeometrically)
{
    OnePole f;
    f.setCutoff (48000.0, 2000.0f);
    const double c = f.coefficient;

    // A unit step from zero state gives 1 - cⁿ after n samples, the closed form of y = c·y + (1 -
    // c)·x.
    for (int n = 1; n <= 50; ++n)
        ASSERT_NEAR (f.process (1.0f), 1.0 - std::pow (c, n), 1e-6) << "sample " << n;

    f.reset();
    EXPECT_EQ (f.state, 0.0f);
}

TEST (DelayLine, ResizeGivesAtLeastEightZeroedSamples)
{
    DelayLine line;
    EXPECT_EQ (line.getLength(), 0);

    // Requests shorter than eight samples are rounded up to eight.
    line.resize (3);
    EXPECT_EQ (line.getLength(), 8);

    line.resize (100);
    EXPECT_EQ (line.getLength(), 100);

    for (float d : { 0.0f, 1.0f, 37.5f, 99.0f })
        EXPECT_EQ (line.readFractional (d), 0.0f);
}

TEST (DelayLine, EmptyLineReadsZeroAndIgnoresWrites)
{
    DelayLine line;
    // A write to a zero-length line is dropped, and the write position stays at 0.
    line.write (1.0f);
    EXPECT_EQ (line.getWritePosition(), 0);
    EXPECT_EQ (line.readFractional (0.0f), 0.0f);
    EXPECT_EQ (line.readFractional (1.0f), 0.0f);
}

TEST (DelayLine, FractionalReadsInterpolateBetweenWrittenSamples)
{
    DelayLine line;
    line.resize (8);

    // Ten writes wrap the eight-slot line; the last eight are 3..10.
    for (int i = 1; i <= 10; ++i)
        line.write ((float) i);

    struct Case { float delay, expected; };

    // The delay is taken modulo the length: 0 and 8 both reach the oldest sample, 9 wraps to delay
    // 1 (value 10), and -1 wraps to delay 7 (value 4). A half-sample delay such as 7.5 averages
    // its neighbours 4 and 3.
    for (const auto& c : { Case { 1.0f, 10.0f },    // the newest sample
                           Case { 0.0f, 3.0f },     // the oldest, about to be overwritten
                           Case { 8.0f, 3.0f },
                           Case { 2.25f, 8.75f },   // 0.75 of two back plus 0.25 of three back
                           Case { 1.5f, 9.5f },
                           Case { 7.5f, 3.5f },
                           Case { 9.0f, 10.0f },    // wraps around the length
                           Case { -1.0f, 4.0f } })
        EXPECT_FLOAT_EQ (line.readFractional (c.delay), c.expected) << "delay " << c.delay;

    // clear zeroes the samples and rewinds the write position.
    line.clear();
    EXPECT_EQ (line.getWritePosition(), 0);
    EXPECT_EQ (line.readFractional (1.0f), 0.0f);
}

TEST (CombFilter, RecirculatesThroughTheDampedFeedback)
{
    CombFilter comb;
    // An unsized comb returns silence and reports length 0.
    EXPECT_EQ (comb.process (1.0f, 0.5f, 0.2f), 0.0f);
    EXPECT_EQ (comb.getLength(), 0);

    comb.resize (2);
    // Unlike DelayLine's eight-sample minimum, resize (2) leaves the comb four samples long.
    ASSERT_EQ (comb.getLength(), 4);

    const float g = 0.8f, d = 0.25f;
    float out[13] {};

    for (int n = 0; n < 13; ++n)
        out[n] = comb.process (n == 0 ? 1.0f : 0.0f, g, d);

    // The impulse comes back every four samples; the damping low-pass smears
    // each return into the following samples.
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (out[3], 0.0f);
    EXPECT_FLOAT_EQ (out[4], 1.0f);
    // With g = 0.8 and d = 0.25, the second return is 0.75·0.8 = 0.6 and the sample after it is
    // 0.25·0.6 = 0.15.
    EXPECT_FLOAT_EQ (out[8], (1.0f - d) * g);
    EXPECT_FLOAT_EQ (out[9], d * (1.0f - d) * g);
    EXPECT_FLOAT_EQ (out[12], ((1.0f - d) * (1.0f - d) * g + d * d * d * d * (1.0f - d)) * g);

    comb.clear();
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ (comb.process (0.0f, g, d), 0.0f);
}

TEST (AllpassFilter, ImpulseResponseIsMinusOneThenHalvingEchoes)
{
    AllpassFilter ap;
    EXPECT_EQ (ap.process (1.0f), 0.0f);

    ap.resize (2);
    ASSERT_EQ (ap.getLength(), 4);

    // The input impulse appears inverted at once, then returns every four samples, halving each
    // time.
    const float expected[] = { -1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0, 0, 0, 0.25f };

    for (int n = 0; n < 13; ++n)
        EXPECT_FLOAT_EQ (ap.process (n == 0 ? 1.0f : 0.0f), expected[n]) << "sample " << n;

    ap.clear();
    EXPECT_EQ (ap.process (0.0f), 0.0f);
}

TEST (UnitConversions, MsToCoefficientFloorsAtPointOneMs)
{
    // 0.1 ms at 48 kHz is 4.8 samples, hence exp (-1/4.8).
    const float atTenth = msToCoefficient (0.1f, 48000.0);
    EXPECT_NEAR (atTenth, std::exp (-1.0 / 4.8), 1e-7);
    // Zero, 0.05 ms and negative times all floor to the 0.1 ms coefficient.
    EXPECT_NEAR (msToCoefficient (0.0f, 48000.0), atTenth, 1e-7);
    EXPECT_NEAR (msToCoefficient (0.05f, 48000.0), atTenth, 1e-7);
    EXPECT_NEAR (msToCoefficient (-5.0f, 48000.0), atTenth, 1e-7);

    EXPECT_NEAR (msToCoefficient (10.0f, 48000.0), std::exp (-1.0 / 480.0), 1e-7);
    // 110 ms at 44.1 kHz is 4851 samples.
    EXPECT_NEAR (msToCoefficient (110.0f, 44100.0), std::exp (-1.0 / 4851.0), 1e-7);
}

TEST (UnitConversions, LinearToDbTreatsTinyAndNegativeValuesAsSilence)
{
    struct Case { float linear, dB; };

    // Anything at or under 0.00001 (-100 dB), including zero, negatives and NaN, reads -100. Just
    // above that, 0.0000101 gives -99.9136.
    for (const auto& c : { Case { 0.00001f, -100.0f }, Case { 0.0f, -100.0f }, Case { -0.5f, -100.0f },
                           Case { nan, -100.0f }, Case { 1.0f, 0.0f }, Case { 10.0f, 20.0f },
                           Case { 0.5f, -6.0206f }, Case { 0.0000101f, -99.9136f } })
        EXPECT_NEAR (linearToDb (c.linear), c.dB, 1e-4) << c.linear;
}

TEST (UnitConversions, DbToLinear)
{
    struct Case { float dB, linear; };

    // The tolerance is relative (1e-6 of the expected value), so the -100 dB case is checked as
    // strictly as the 20 dB one.
    for (const auto& c : { Case { 0.0f, 1.0f }, Case { 20.0f, 10.0f }, Case { -6.0f, 0.501187f },
                           Case { -100.0f, 0.00001f }, Case { 12.0f, 3.981072f } })
        EXPECT_NEAR (dbToLinear (c.dB), c.linear, 1e-6 * c.linear) << c.dB;
}

TEST (UnitConversions, ClampTakesTheUpperBoundFirst)
{
    // NaN yields the upper bound, which is why the bound order in the name matters.
    EXPECT_EQ (clampUpperFirst (nan, -1.0f, 1.0f), 1.0f);
    EXPECT_EQ (clampUpperFirst (3.0f, -1.0f, 1.0f), 1.0f);
    EXPECT_EQ (clampUpperFirst (-3.0f, -1.0f, 1.0f), -1.0f);
    EXPECT_EQ (clampUpperFirst (0.25f, -1.0f, 1.0f), 0.25f);
    // The same template also clamps integers.
    EXPECT_EQ (clampUpperFirst (9, 0, 6), 6);
    EXPECT_EQ (clampUpperFirst (-1, 0, 6), 0);
}
} // namespace
} // namespace tonegarth
