/*
 * Tests RigProcessor's preparation and parameter handling. They check buffer lengths per sample
 * rate, how NaN and out-of-range settings are clamped, and how filter designs are limited at low
 * rates. They also check that updateParameters resets the gain-reduction reading and keeps filter
 * state across model changes, and that a second prepare gives the same output as a new processor.
 * Each test builds RigSettings, calls prepare (where needed) and then updateParameters, and reads
 * the result back through the processor's getters or processSample.
 */
#include "RigFields.h"
#include "RigProcessor.h"
#include "RigSwitches.h"

#include "TestAudioEngine.h"
#include "GuitarSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tonegarth
{
namespace
{
// Stored into every float field to check which bound each setting falls to.
const float nan = std::numeric_limits<float>::quiet_NaN();

// askedRate is passed to prepare; usedRate is the rate getSampleRate should report. The lengths
// are the expected delay-line and reverb buffer sizes at that rate.
struct BufferSizes
{
    double askedRate, usedRate;
    int combs[4], allpasses[2], chorus, echo;
};

class RigProcessorBuffers : public ::testing::TestWithParam<BufferSizes> {};

TEST_P (RigProcessorBuffers, AreSizedForTheSampleRate)
{
    const auto& c = GetParam();
    RigProcessor processor;
    processor.prepare (c.askedRate);

    EXPECT_EQ (processor.getSampleRate(), c.usedRate);
    EXPECT_EQ (processor.getChorusLine().getLength(), c.chorus);
    EXPECT_EQ (processor.getDelayLine().getLength(), c.echo);

    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (processor.getCombs()[i].getLength(), c.combs[i]) << "comb " << i;

    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ (processor.getAllpasses()[i].getLength(), c.allpasses[i]) << "allpass " << i;
}

// Expected lengths at 48 kHz, matching ReferenceRig::prepare. Example: comb round (1116 * 48000 /
// 44100) = round (1214.7) = 1215, chorus ceil (48000 * 0.06) + 8 = 2888, echo ceil (48000 * 2.1) +
// 8 = 100808. askedRate is filled in per case by at48kAskedFor.
const BufferSizes at48k { 0, 48000, { 1215, 1293, 1390, 1476 }, { 605, 480 }, 2888, 100808 };

BufferSizes at48kAskedFor (double rate)
{
    auto sizes = at48k;
    sizes.askedRate = rate;
    return sizes;
}

// Rates of 0, 1000, -44100 and NaN all fail the rate > 1000 test, so they fall back to the 48 kHz
// sizes. At 22050 the allpass length 441 * 0.5 = 220.5 rounds away from zero to 221, and the echo
// length is 46305 + 8 = 46313.
INSTANTIATE_TEST_SUITE_P (Rates, RigProcessorBuffers, ::testing::Values (
    BufferSizes { 44100, 44100, { 1116, 1188, 1277, 1356 }, { 556, 441 }, 2654, 92618 },
    at48kAskedFor (48000),
    BufferSizes { 22050, 22050, { 558, 594, 639, 678 }, { 278, 221 }, 1331, 46313 },
    at48kAskedFor (0),
    at48kAskedFor (1000),
    at48kAskedFor (-44100),
    at48kAskedFor (std::numeric_limits<double>::quiet_NaN())));

// Every float field is NaN, and each derived parameter must equal the value it gets at the top of
// that setting's range.
TEST (RigProcessor, NotANumberSettingsTakeTheirUpperBound)
{
    RigSettings s;

    for (const auto& field : test::floatFields)
        (s.*field.member).store (nan);

    RigProcessor processor;
    processor.prepare (48000.0);
    processor.updateParameters (s);
    const auto& p = processor.getParameters();
    const double fs = 48000.0;

    EXPECT_EQ (p.inputGain, dbToLinear (24.0f));
    EXPECT_EQ (p.gateThreshold, dbToLinear (-10.0f));
    EXPECT_EQ (p.gateReleaseCoef, msToCoefficient (1000.0f, fs));
    EXPECT_EQ (p.compThresholdDb, 0.0f);
    EXPECT_EQ (p.compRatio, 20.0f);
    EXPECT_EQ (p.compAttackCoef, msToCoefficient (200.0f, fs));
    EXPECT_EQ (p.compReleaseCoef, msToCoefficient (2000.0f, fs));
    EXPECT_EQ (p.compMakeupGain, dbToLinear (24.0f));
    EXPECT_EQ (p.bassCompThresholdDb, 0.0f);
    EXPECT_EQ (p.bassCompRatio, 20.0f);
    EXPECT_EQ (p.bassCompAttackCoef, msToCoefficient (250.0f, fs));
    EXPECT_EQ (p.bassCompReleaseCoef, msToCoefficient (2500.0f, fs));
    EXPECT_EQ (p.bassCompMakeupGain, dbToLinear (24.0f));
    EXPECT_EQ (p.chorusRateHz, 8.0f);
    EXPECT_EQ (p.phaserRateHz, 10.0f);
    EXPECT_EQ (p.phaserFeedback, 0.85f);
    EXPECT_EQ (p.tremoloRateHz, 16.0f);
    EXPECT_EQ (p.delayTimeMs, 1800.0f);
    EXPECT_EQ (p.delayFeedback, 0.92f);
    EXPECT_EQ (p.reverbMix, 0.65f);
    EXPECT_EQ (p.limiterCeiling, 1.0f);
    EXPECT_EQ (p.masterGain, dbToLinear (12.0f));

    // All of these come from settings clamped to 0..1, so NaN gives 1.
    for (float v : { p.compMix, p.drive, p.driveLevel, p.driveMix, p.fuzzSustain, p.fuzzLevel, p.fuzzMix,
                     p.bassCompMix, p.bassDrive, p.bassDriveLevel, p.bassDriveBlend, p.ampGain, p.ampVolume,
                     p.chorusDepth, p.chorusMix, p.phaserDepth, p.phaserMix, p.tremoloDepth, p.delayMix,
                     p.reverbSize, p.reverbDamping })
        EXPECT_EQ (v, 1.0f);

    // Tone settings only reach the filters: a NaN tone sets the top cutoff.
    OnePole top;
    // A drive tone of 1 gives the top cutoff, 800 + 8200 * 1 = 9000 Hz.
    top.setCutoff (fs, 9000.0f);
    EXPECT_EQ (processor.getDriveToneFilter().coefficient, top.coefficient);
}

// Each case changes one field of fresh default settings, so only that parameter is affected.
// Infinities clamp like any other out-of-range value.
TEST (RigProcessor, OutOfRangeSettingsAreClamped)
{
    struct Case
    {
        std::atomic<float> RigSettings::* field;
        float value;
        float ProcessedParameters::* parameter;
        float expected;
    };

    const Case cases[] {
        { &RigSettings::reverbMix, 1.0f, &ProcessedParameters::reverbMix, 0.65f },
        { &RigSettings::delayFeedback, 1.0f, &ProcessedParameters::delayFeedback, 0.92f },
        { &RigSettings::masterDb, 20.0f, &ProcessedParameters::masterGain, dbToLinear (12.0f) },
        { &RigSettings::masterDb, -90.0f, &ProcessedParameters::masterGain, dbToLinear (-60.0f) },
        { &RigSettings::inputGainDb, -30.0f, &ProcessedParameters::inputGain, dbToLinear (-24.0f) },
        { &RigSettings::compRatio, 0.5f, &ProcessedParameters::compRatio, 1.0f },
        { &RigSettings::phaserFeedback, -2.0f, &ProcessedParameters::phaserFeedback, -0.85f },
        { &RigSettings::chorusRateHz, 0.0f, &ProcessedParameters::chorusRateHz, 0.05f },
        { &RigSettings::delayTimeMs, 5.0f, &ProcessedParameters::delayTimeMs, 20.0f },
        { &RigSettings::tremoloRateHz, std::numeric_limits<float>::infinity(), &ProcessedParameters::tremoloRateHz, 16.0f },
        { &RigSettings::driveMix, -std::numeric_limits<float>::infinity(), &ProcessedParameters::driveMix, 0.0f },
        { &RigSettings::limiterCeilingDb, -20.0f, &ProcessedParameters::limiterCeiling, dbToLinear (-12.0f) },
        { &RigSettings::compAttackMs, 0.0f, &ProcessedParameters::compAttackCoef, msToCoefficient (0.1f, 48000.0) },
    };

    for (const auto& c : cases)
    {
        RigSettings s;
        (s.*c.field).store (c.value);
        // No prepare here, so the compAttackMs case expects a coefficient computed at 48 kHz, the
        // rate an unprepared processor is expected to use.
        RigProcessor processor;
        processor.updateParameters (s);
        EXPECT_EQ (processor.getParameters().*c.parameter, c.expected) << "setting " << c.value;
    }
}

// Amp models are clamped to 0..6 and cab models to 0..4. The int extremes check that clamping
// works without any arithmetic that could overflow.
TEST (RigProcessor, ModelNumbersAreClampedToTheirLists)
{
    struct Case { int amp, cab, expectedAmp, expectedCab; };

    for (const auto& c : { Case { 9, 7, 6, 4 }, Case { -1, -3, 0, 0 }, Case { 3, 2, 3, 2 },
                           Case { std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 6, 0 } })
    {
        RigSettings s;
        s.ampModel = c.amp;
        s.cabModel = c.cab;
        RigProcessor processor;
        processor.updateParameters (s);
        EXPECT_EQ (processor.getParameters().ampModel, c.expectedAmp);
        EXPECT_EQ (processor.getParameters().cabModel, c.expectedCab);
    }
}

// At 8 kHz the presence shelf (5200 Hz) and the drive tone's top cutoff (9000 Hz) lie above the 4
// kHz Nyquist limit. Both are expected to be designed at 3600 Hz, which is 0.45 * 8000. The
// presence gain is (0.8 - 0.5) * 16 = 4.8 dB.
TEST (RigProcessor, DesignsAreLimitedAtLowSampleRates)
{
    RigSettings s;
    s.ampPresence = 0.8f;
    s.driveTone = 1.0f;

    RigProcessor processor;
    processor.prepare (8000.0);
    processor.updateParameters (s);

    Biquad presenceAt3600;
    presenceAt3600.makeHighShelf (8000.0, 3600.0f, (0.8f - 0.5f) * 16.0f);
    const auto& presence = processor.getAmpPresenceShelf();
    EXPECT_EQ (presence.b0, presenceAt3600.b0);
    EXPECT_EQ (presence.b1, presenceAt3600.b1);
    EXPECT_EQ (presence.a1, presenceAt3600.a1);

    OnePole toneAt3600;
    toneAt3600.setCutoff (8000.0, 3600.0f);
    EXPECT_EQ (processor.getDriveToneFilter().coefficient, toneAt3600.coefficient);
}

TEST (RigProcessor, UpdateParametersRestartsTheGainReductionReading)
{
    RigSettings s;
    // A -40 dB threshold makes the compressor reduce the guitar signal well above 1 dB within 4800
    // samples (0.1 s at 48 kHz).
    s.compThresholdDb = -40.0f;
    RigProcessor processor;
    processor.prepare (48000.0);
    processor.updateParameters (s);

    GuitarSignal guitar (48000.0, 3);

    for (int i = 0; i < 4800; ++i)
        processor.processSample (guitar.next());

    ASSERT_GT (processor.gainReductionDb, 1.0f);

    // The reading is a peak held between updates, so a second update with the same settings must
    // still clear it.
    processor.updateParameters (s);
    EXPECT_EQ (processor.gainReductionDb, 0.0f);
}

// Switching amp and cab models redesigns the coefficients but must carry the z1 and z2 state over
// unchanged.
TEST (RigProcessor, ModelChangesKeepTheFilterState)
{
    RigSettings s;
    RigProcessor processor;
    processor.prepare (48000.0);
    processor.updateParameters (s);

    GuitarSignal guitar (48000.0, 4);

    for (int i = 0; i < 1000; ++i)
        processor.processSample (guitar.next());

    const Biquad presence = processor.getAmpPresenceShelf();
    const Biquad cab = processor.getCabHighPass();
    // The state must be nonzero, or the equality checks below would pass trivially.
    ASSERT_NE (cab.z1, 0.0f);

    s.ampModel = 5;
    s.cabModel = 3;
    processor.updateParameters (s);

    // Cab 3 has a different high-pass design from the default cab, so b0 must change.
    EXPECT_NE (processor.getCabHighPass().b0, cab.b0);
    EXPECT_EQ (processor.getCabHighPass().z1, cab.z1);
    EXPECT_EQ (processor.getCabHighPass().z2, cab.z2);
    EXPECT_EQ (processor.getAmpPresenceShelf().z1, presence.z1);
    EXPECT_EQ (processor.getAmpPresenceShelf().z2, presence.z2);
}

// The used processor runs one second with every effect switched on, so every filter, line and LFO
// holds state. It is then re-prepared at a different rate. Its output must equal a new processor's
// output at every sample.
TEST (RigProcessor, PrepareStartsFromTheSameStateAsANewProcessor)
{
    TestAudioEngine engine;
    engine.applyPreset (4);
    auto& s = engine.settings;

    test::setEverySwitch (s, true);

    RigProcessor used, fresh;
    used.prepare (44100.0);
    used.updateParameters (s);

    GuitarSignal first (48000.0, 5);

    for (int i = 0; i < 48000; ++i)
        used.processSample (first.next());

    used.prepare (48000.0);
    fresh.prepare (48000.0);
    used.updateParameters (s);
    fresh.updateParameters (s);

    GuitarSignal second (48000.0, 6);

    for (int i = 0; i < 48000; ++i)
    {
        const float x = second.next();
        ASSERT_EQ (used.processSample (x), fresh.processSample (x)) << "sample " << i;
    }
}
} // namespace
} // namespace tonegarth
