/*
 * Tests that a default RigSettings holds its table defaults, that its fields are laid out in table
 * order, and that pedal flags are found by index. It also checks the engine's applyPreset against
 * two tables: values every preset writes, and values each preset writes for itself. The read and
 * write helpers reach any atomic field through its member pointer and convert through double.
 * Because forEachField walks every float, int and switch field, each test can check all of them
 * generically. The main preset test fills every field with markers, applies a preset, then expects
 * each field to hold its table value or keep its marker.
 */
#include "PedalType.h"
#include "RigFields.h"
#include "TestAudioEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tonegarth
{
namespace
{
// Loads the atomic through its member pointer and widens it to double, so float, int and bool
// fields compare as one type; a true switch reads as 1.0.
template <typename Field>
double read (const RigSettings& s, const Field& f)
{
    return (double) (s.*f.member).load();
}

template <typename Field>
void write (RigSettings& s, const Field& f, double value)
{
    using T = decltype ((s.*f.member).load());
    (s.*f.member).store (static_cast<T> (value));
}

// Decided only by the descriptor's type, at compile time; the argument exists only to deduce
// Field.
template <typename Field>
constexpr bool isSwitch (const Field&)
{
    return std::is_same_v<Field, test::SwitchField>;
}

/** What a field should hold after applying a preset: exactly the float (or
    int, or bool) nearest to the decimal in the table. */
template <typename Field>
void expectStored (const RigSettings& s, const Field& f, double expected, const std::string& context)
{
    const auto actual = read (s, f);

    // A float field holds the float nearest the decimal, and 0.72 has no exact float, so both
    // sides round to float first; int and bool fields compare exactly as doubles.
    if constexpr (std::is_same_v<Field, test::FloatField>)
        EXPECT_EQ ((float) actual, (float) expected) << f.name << " " << context;
    else
        EXPECT_EQ (actual, expected) << f.name << " " << context;
}

// `_` marks a gap, so the rows below read as a grid of presets 0 to 6.
constexpr std::nullopt_t _ = std::nullopt;
using Row = std::array<std::optional<double>, 7>;

// Values every preset stores before its own.
const std::map<std::string, double> commonPart {
    { "inputGainDb", 0 }, { "gateOn", 1 }, { "gateThresholdDb", -54 }, { "gateReleaseMs", 110 },
    { "compOn", 1 }, { "compThresholdDb", -22 }, { "compRatio", 3 }, { "compAttackMs", 10 },
    { "compReleaseMs", 120 }, { "compMakeupDb", 2 }, { "compMix", 0.72 },
    { "driveOn", 0 }, { "fuzzOn", 0 }, { "bassCompOn", 0 }, { "bassDriveOn", 0 }, { "cabOn", 1 },
    { "chorusOn", 0 }, { "phaserOn", 0 }, { "tremoloOn", 0 }, { "delayOn", 0 }, { "reverbOn", 1 },
    { "limiterOn", 1 }, { "limiterCeilingDb", -1 }, { "masterDb", -12 },
};

// Each preset's own values; _ where a preset leaves the field alone.
const std::map<std::string, Row> ownPart {
    { "ampModel", { 0, 1, 2, 3, 0, 5, 6 } },
    { "ampGain", { 0.29, 0.46, 0.64, 0.78, 0.24, 0.38, 0.52 } },
    { "ampBass", { 0.51, 0.56, 0.55, 0.58, 0.44, 0.62, 0.58 } },
    { "ampMid", { 0.47, 0.58, 0.66, 0.55, 0.42, 0.53, 0.61 } },
    { "ampTreble", { 0.61, 0.55, 0.58, 0.60, 0.69, 0.48, 0.55 } },
    { "ampPresence", { 0.55, 0.48, 0.62, 0.63, 0.65, 0.42, 0.50 } },
    { "ampVolume", { 0.69, 0.64, 0.59, 0.53, 0.62, 0.66, 0.60 } },
    { "cabModel", { 0, 0, 1, 2, 0, 3, 4 } },
    { "compOn", { _, _, _, _, _, 0, 0 } },
    { "compMix", { _, _, 0.43, _, _, _, _ } },
    { "driveOn", { _, 1, 1, 1, _, _, _ } },
    { "drive", { _, 0.18, 0.31, 0.38, _, _, _ } },
    { "driveTone", { _, 0.50, 0.57, 0.61, _, _, _ } },
    { "driveLevel", { _, 0.58, 0.54, 0.53, _, _, _ } },
    { "driveMix", { _, 0.55, 0.68, 0.74, _, _, _ } },
    { "bassCompOn", { _, _, _, _, _, 1, 1 } },
    { "bassCompThresholdDb", { _, _, _, _, _, -20, -18 } },
    { "bassCompRatio", { _, _, _, _, _, 4, 3.5 } },
    { "bassCompAttackMs", { _, _, _, _, _, 24, 30 } },
    { "bassCompReleaseMs", { _, _, _, _, _, 180, 150 } },
    { "bassCompMakeupDb", { _, _, _, _, _, 2, 1.5 } },
    { "bassCompMix", { _, _, _, _, _, 0.82, 0.70 } },
    { "bassDriveOn", { _, _, _, _, _, _, 1 } },
    { "bassDrive", { _, _, _, _, _, _, 0.42 } },
    { "bassDriveTone", { _, _, _, _, _, _, 0.46 } },
    { "bassDriveLevel", { _, _, _, _, _, _, 0.62 } },
    { "bassDriveBlend", { _, _, _, _, _, _, 0.64 } },
    { "chorusOn", { 1, _, _, _, 1, _, _ } },
    { "chorusRateHz", { 0.72, _, _, _, 0.38, _, _ } },
    { "chorusDepth", { 0.32, _, _, _, 0.58, _, _ } },
    { "chorusMix", { 0.18, _, _, _, 0.31, _, _ } },
    { "delayOn", { _, _, _, 1, 1, _, _ } },
    { "delayTimeMs", { _, _, _, 385, 520, _, _ } },
    { "delayFeedback", { _, _, _, 0.31, 0.42, _, _ } },
    { "delayTone", { _, _, _, 0.48, 0.58, _, _ } },
    { "delayMix", { _, _, _, 0.17, 0.27, _, _ } },
    { "reverbOn", { _, _, _, _, _, _, 0 } },
    { "reverbSize", { 0.38, 0.31, 0.25, 0.42, 0.79, 0.18, _ } },
    { "reverbDamping", { 0.55, _, _, _, 0.42, _, _ } },
    { "reverbMix", { 0.13, 0.10, 0.075, 0.12, 0.31, 0.055, _ } },
    { "masterDb", { _, _, _, -14, -15, _, _ } },
};

/** The value a field must hold after preset `index`, or nothing when the
    preset leaves it alone. */
std::optional<double> presetValue (const std::string& name, int index)
{
    // A preset's own value wins. A gap falls through to commonPart, so compOn yields 0 for preset
    // 5 but 1 for preset 0.
    if (auto own = ownPart.find (name); own != ownPart.end() && own->second[(size_t) index].has_value())
        return own->second[(size_t) index];

    if (auto common = commonPart.find (name); common != commonPart.end())
        return common->second;

    // In neither table, or only in ownPart with a gap at this index: drive for preset 0 lands
    // here, so the field must keep its marker.
    return std::nullopt;
}

/** The value no preset stores: 77, or for a switch the boolean marker. */
template <typename Field>
double markerFor (const Field& f, bool boolMarker)
{
    // 77 appears nowhere in the tables above. A bool has no third value, so its marker alternates
    // between runs, and only both runs together tell a written flag from an untouched one.
    return isSwitch (f) ? (boolMarker ? 1.0 : 0.0) : 77.0;
}

/** Fills every field with a value no preset stores, flipping booleans in
    two passes so "left alone" is told apart from "written". */
void fillWithMarkers (RigSettings& s, bool boolMarker)
{
    // The generic lambda is instantiated once per descriptor type, so write narrows to the right
    // storage type for each field.
    test::forEachField ([&] (const auto& f) { write (s, f, markerFor (f, boolMarker)); });
}
} // namespace

TEST (RigSettings, StartsWithItsDefaults)
{
    RigSettings s;
    // The three tables must hold 66 descriptors in total; a size change fails here instead of
    // quietly shrinking the per-field checks below.
    ASSERT_EQ (std::size (test::floatFields) + std::size (test::intFields) + std::size (test::switchFields), 66u);

    test::forEachField ([&] (const auto& f) { expectStored (s, f, (double) f.defaultValue, "default"); });
}

TEST (RigSettings, TheFieldTablesFollowTheDeclarationOrder)
{
    // forEachField takes the three tables in turn by where their fields
    // lie, which gives the declaration order only if each table is in it.
    const RigSettings s;
    const char* previous = nullptr;

    test::forEachField ([&] (const auto& f)
    {
        // Byte address of each atomic member, so members of different types can be ordered by
        // position inside the one object.
        const auto* at = reinterpret_cast<const char*> (&(s.*f.member));
        // Strictly rising addresses: a table out of order, or a field listed twice, fails here.
        EXPECT_TRUE (previous == nullptr || at > previous) << f.name;
        previous = at;
    });
}

TEST (RigSettings, PedalEnableFlagIsTheFlagNamedAfterThePedal)
{
    RigSettings s;
    // Flags in pedal-index order; entry i must be what pedalEnableFlag(i) returns.
    const std::array<std::atomic<bool> RigSettings::*, numPedalTypes> byName {
        &RigSettings::compOn, &RigSettings::driveOn, &RigSettings::fuzzOn, &RigSettings::chorusOn,
        &RigSettings::phaserOn, &RigSettings::tremoloOn, &RigSettings::delayOn, &RigSettings::reverbOn,
        &RigSettings::bassCompOn, &RigSettings::bassDriveOn,
    };

    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
    {
        EXPECT_EQ (s.pedalEnableFlag (pedal), &(s.*byName[(size_t) pedal])) << "pedal " << pedal;
        // The const overload must resolve to the same member address.
        EXPECT_EQ (std::as_const (s).pedalEnableFlag (pedal), &(s.*byName[(size_t) pedal])) << "pedal " << pedal;
    }

    // 10 is one past the ten flags listed above; every index outside 0 to 9 must give nullptr.
    for (int outside : { -1, 10, -1000, 1000 })
        EXPECT_EQ (s.pedalEnableFlag (outside), nullptr) << outside;
}

TEST (Presets, WriteTheirTableAndLeaveEveryOtherFieldAlone)
{
    for (int index = 0; index < 7; ++index)
    {
        // A written switch matches its table value in both passes, while an untouched one matches
        // the marker each time. With one pass, a written value equal to the marker would look
        // untouched.
        for (const bool boolMarker : { false, true })
        {
            TestAudioEngine engine;
            fillWithMarkers (engine.settings, boolMarker);
            engine.applyPreset (index);

            test::forEachField ([&] (const auto& f)
            {
                const auto context = "preset " + std::to_string (index);

                if (const auto expected = presetValue (f.name, index))
                    expectStored (engine.settings, f, *expected, context);
                else
                    expectStored (engine.settings, f, markerFor (f, boolMarker), context + " (left alone)");
            });
        }
    }
}

TEST (Presets, IndexIsClampedToTheSevenPresets)
{
    // Requested index paired with the preset it must act like: below zero loads preset 0, above
    // six loads preset 6, and in-range indices load themselves.
    const std::vector<std::pair<int, int>> cases { { -1, 0 }, { -1000, 0 }, { 7, 6 }, { 1000, 6 }, { 3, 3 } };

    for (const auto& [index, loaded] : cases)
    {
        TestAudioEngine viaIndex, direct;
        // Both engines start from the same markers, so untouched fields compare equal too, and the
        // check covers the whole struct.
        fillWithMarkers (viaIndex.settings, true);
        fillWithMarkers (direct.settings, true);
        viaIndex.applyPreset (index);
        direct.applyPreset (loaded);

        test::forEachField ([&] (const auto& f)
        {
            EXPECT_EQ (read (viaIndex.settings, f), read (direct.settings, f)) << f.name << " for index " << index;
        });
    }
}

TEST (Presets, FirstPresetOnAFreshEngineKeepsEveryDefault)
{
    TestAudioEngine engine;
    // Preset 0's values must coincide with every field default; changing either one alone fails
    // here.
    engine.applyPreset (0);

    test::forEachField ([&] (const auto& f)
    {
        expectStored (engine.settings, f, (double) f.defaultValue, "after preset 0");
    });
}

TEST (Presets, CarryOverWhatTheyDoNotWrite)
{
    TestAudioEngine engine;
    auto& s = engine.settings;

    // Preset 4 sets chorus and delay knobs that preset 1 leaves alone, while commonPart switches
    // chorusOn and delayOn off, so the knobs keep preset 4's values with their pedals off.
    engine.applyPreset (4); // Ambient Glass
    engine.applyPreset (1); // Edge of Breakup
    // Preset 1 has a gap for reverbDamping, so preset 4's 0.42 remains.
    EXPECT_EQ (s.reverbDamping.load(), 0.42f);
    EXPECT_EQ (s.chorusRateHz.load(), 0.38f);
    EXPECT_EQ (s.chorusDepth.load(), 0.58f);
    EXPECT_EQ (s.chorusMix.load(), 0.31f);
    EXPECT_EQ (s.delayTimeMs.load(), 520.0f);
    EXPECT_EQ (s.delayFeedback.load(), 0.42f);
    EXPECT_EQ (s.delayTone.load(), 0.58f);
    EXPECT_EQ (s.delayMix.load(), 0.27f);
    EXPECT_FALSE (s.chorusOn.load());
    EXPECT_FALSE (s.delayOn.load());

    // Only preset 6 writes the bass drive knobs. Preset 5 leaves them alone, but through
    // commonPart it switches bassDriveOn off and reverbOn back on, which preset 6 had set to 0.
    engine.applyPreset (6);
    engine.applyPreset (5);
    EXPECT_EQ (s.bassDrive.load(), 0.42f);
    EXPECT_EQ (s.bassDriveTone.load(), 0.46f);
    EXPECT_EQ (s.bassDriveLevel.load(), 0.62f);
    EXPECT_EQ (s.bassDriveBlend.load(), 0.64f);
    EXPECT_FALSE (s.bassDriveOn.load());
    EXPECT_TRUE (s.reverbOn.load());
}

TEST (Presets, NeverTouchFuzzPhaserTremoloKnobsAndSwitchTheirPedalsOff)
{
    for (int index = 0; index < 7; ++index)
    {
        TestAudioEngine engine;
        auto& s = engine.settings;
        // Values found in no preset table, so a preset writing any of these knobs would show up.
        s.fuzzSustain = 0.9f;
        s.fuzzTone = 0.1f;
        s.fuzzLevel = 0.2f;
        s.fuzzMix = 0.3f;
        s.phaserRateHz = 7.5f;
        s.phaserDepth = 0.05f;
        s.phaserFeedback = -0.6f;
        s.phaserMix = 0.95f;
        s.tremoloRateHz = 11.0f;
        s.tremoloDepth = 0.99f;
        // Chained assignment through the atomics turns all three pedals on; commonPart writes them
        // off.
        s.fuzzOn = s.phaserOn = s.tremoloOn = true;

        engine.applyPreset (index);

        EXPECT_EQ (s.fuzzSustain.load(), 0.9f);
        EXPECT_EQ (s.fuzzTone.load(), 0.1f);
        EXPECT_EQ (s.fuzzLevel.load(), 0.2f);
        EXPECT_EQ (s.fuzzMix.load(), 0.3f);
        EXPECT_EQ (s.phaserRateHz.load(), 7.5f);
        EXPECT_EQ (s.phaserDepth.load(), 0.05f);
        EXPECT_EQ (s.phaserFeedback.load(), -0.6f);
        EXPECT_EQ (s.phaserMix.load(), 0.95f);
        EXPECT_EQ (s.tremoloRateHz.load(), 11.0f);
        EXPECT_EQ (s.tremoloDepth.load(), 0.99f);
        EXPECT_FALSE (s.fuzzOn.load()) << "preset " << index;
        EXPECT_FALSE (s.phaserOn.load()) << "preset " << index;
        EXPECT_FALSE (s.tremoloOn.load()) << "preset " << index;
    }
}

TEST (Presets, LeaveOutputAndInputChoiceAlone)
{
    TestAudioEngine engine;
    // A fresh engine has output enabled and input channel 1.
    EXPECT_TRUE (engine.isOutputEnabled());
    EXPECT_EQ (engine.inputChannel.load(), 1);

    engine.setOutputEnabled (false);
    engine.inputChannel = 0;

    // -1 and 7 also take the clamped paths.
    for (int index = -1; index <= 7; ++index)
    {
        engine.applyPreset (index);
        EXPECT_FALSE (engine.isOutputEnabled());
        EXPECT_EQ (engine.inputChannel.load(), 0);
    }

    // setOutputEnabled and the outputEnabled atomic must agree.
    engine.setOutputEnabled (true);
    EXPECT_TRUE (engine.outputEnabled.load());
}
} // namespace tonegarth
