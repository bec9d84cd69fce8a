#pragma once

#include "AmpModel.h"
#include "CabinetModel.h"
#include "RigSettings.h"

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace tonegarth::test
{
/** A number setting of the rig: its name, its member, its start-up value
    and the range the processor holds it to. */
template <typename T>
struct NumberField
{
    const char* name;
    std::atomic<T> RigSettings::* member;
    T defaultValue, lower, upper;
};

using FloatField = NumberField<float>;
using IntField = NumberField<int>;

/** An on/off switch of the rig: its name, its member, its start-up value. */
struct SwitchField
{
    const char* name;
    std::atomic<bool> RigSettings::* member;
    bool defaultValue;
};

#define TONEGARTH_FIELD(n) #n, &RigSettings::n

/** Every float setting, in the order RigSettings declares them. */
inline constexpr FloatField floatFields[] {
    { TONEGARTH_FIELD (inputGainDb), 0.0f, -24.0f, 24.0f },
    { TONEGARTH_FIELD (gateThresholdDb), -54.0f, -90.0f, -10.0f },
    { TONEGARTH_FIELD (gateReleaseMs), 110.0f, 10.0f, 1000.0f },
    { TONEGARTH_FIELD (compThresholdDb), -22.0f, -60.0f, 0.0f },
    { TONEGARTH_FIELD (compRatio), 3.0f, 1.0f, 20.0f },
    { TONEGARTH_FIELD (compAttackMs), 10.0f, 0.1f, 200.0f },
    { TONEGARTH_FIELD (compReleaseMs), 120.0f, 5.0f, 2000.0f },
    { TONEGARTH_FIELD (compMakeupDb), 2.0f, -12.0f, 24.0f },
    { TONEGARTH_FIELD (compMix), 0.72f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (drive), 0.35f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (driveTone), 0.58f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (driveLevel), 0.58f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (driveMix), 0.85f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (fuzzSustain), 0.48f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (fuzzTone), 0.52f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (fuzzLevel), 0.48f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (fuzzMix), 0.82f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (bassCompThresholdDb), -20.0f, -60.0f, 0.0f },
    { TONEGARTH_FIELD (bassCompRatio), 4.0f, 1.0f, 20.0f },
    { TONEGARTH_FIELD (bassCompAttackMs), 24.0f, 1.0f, 250.0f },
    { TONEGARTH_FIELD (bassCompReleaseMs), 180.0f, 10.0f, 2500.0f },
    { TONEGARTH_FIELD (bassCompMakeupDb), 2.0f, -12.0f, 24.0f },
    { TONEGARTH_FIELD (bassCompMix), 0.82f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (bassDrive), 0.34f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (bassDriveTone), 0.46f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (bassDriveLevel), 0.62f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (bassDriveBlend), 0.68f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (ampGain), 0.29f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (ampBass), 0.51f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (ampMid), 0.47f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (ampTreble), 0.61f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (ampPresence), 0.55f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (ampVolume), 0.69f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (chorusRateHz), 0.72f, 0.05f, 8.0f },
    { TONEGARTH_FIELD (chorusDepth), 0.32f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (chorusMix), 0.18f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (phaserRateHz), 0.34f, 0.03f, 10.0f },
    { TONEGARTH_FIELD (phaserDepth), 0.55f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (phaserFeedback), 0.18f, -0.85f, 0.85f },
    { TONEGARTH_FIELD (phaserMix), 0.3f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (tremoloRateHz), 4.2f, 0.1f, 16.0f },
    { TONEGARTH_FIELD (tremoloDepth), 0.45f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (delayTimeMs), 360.0f, 20.0f, 1800.0f },
    { TONEGARTH_FIELD (delayFeedback), 0.28f, 0.0f, 0.92f },
    { TONEGARTH_FIELD (delayTone), 0.48f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (delayMix), 0.18f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (reverbSize), 0.38f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (reverbDamping), 0.55f, 0.0f, 1.0f },
    { TONEGARTH_FIELD (reverbMix), 0.13f, 0.0f, 0.65f },
    { TONEGARTH_FIELD (limiterCeilingDb), -1.0f, -12.0f, 0.0f },
    { TONEGARTH_FIELD (masterDb), -12.0f, -60.0f, 12.0f },
};

/** Every int setting (the model numbers), in the order RigSettings declares them. */
inline constexpr IntField intFields[] {
    { TONEGARTH_FIELD (ampModel), 0, 0, numAmpModels - 1 },
    { TONEGARTH_FIELD (cabModel), 0, 0, numCabinetModels - 1 },
};

/** Every switch, in the order RigSettings declares them. */
inline constexpr SwitchField switchFields[] {
    { TONEGARTH_FIELD (gateOn), true },
    { TONEGARTH_FIELD (compOn), true },
    { TONEGARTH_FIELD (driveOn), false },
    { TONEGARTH_FIELD (fuzzOn), false },
    { TONEGARTH_FIELD (bassCompOn), false },
    { TONEGARTH_FIELD (bassDriveOn), false },
    { TONEGARTH_FIELD (cabOn), true },
    { TONEGARTH_FIELD (chorusOn), true },
    { TONEGARTH_FIELD (phaserOn), false },
    { TONEGARTH_FIELD (tremoloOn), false },
    { TONEGARTH_FIELD (delayOn), false },
    { TONEGARTH_FIELD (reverbOn), true },
    { TONEGARTH_FIELD (limiterOn), true },
};

#undef TONEGARTH_FIELD

/** Calls fn with every field of the three tables, in the order RigSettings
    declares them. */
template <typename Function>
void forEachField (Function&& fn)
{
    const RigSettings layout;
    const auto* start = reinterpret_cast<const char*> (&layout);

    // Where the table's next field lies; past the end for none.
    const auto offsetOf = [&] (const auto& fields, size_t index)
    {
        return index < std::size (fields) ? reinterpret_cast<const char*> (&(layout.*fields[index].member)) - start
                                          : (std::ptrdiff_t) sizeof (RigSettings);
    };

    const auto total = std::size (floatFields) + std::size (intFields) + std::size (switchFields);

    for (size_t f = 0, i = 0, s = 0; f + i + s < total;)
    {
        const auto nextFloat = offsetOf (floatFields, f), nextInt = offsetOf (intFields, i),
                   nextSwitch = offsetOf (switchFields, s);

        if (nextFloat < nextInt && nextFloat < nextSwitch)
            fn (floatFields[f++]);
        else if (nextInt < nextSwitch)
            fn (intFields[i++]);
        else
            fn (switchFields[s++]);
    }
}

namespace detail
{
/** Stands for an initialiser of any member; only named where nothing is
    evaluated. */
struct AnyMember
{
    template <typename T>
    operator T() const;
};

template <size_t>
using AnyMemberFor = AnyMember;

template <typename T, typename Indices, typename = void>
struct TakesInitialisers : std::false_type
{
};

template <typename T, size_t... index>
struct TakesInitialisers<T, std::index_sequence<index...>, std::void_t<decltype (T { AnyMemberFor<index> {}... })>>
    : std::true_type
{
};

/** How many members the aggregate T has: the most initialisers it takes. */
template <typename T, size_t count = 0>
constexpr size_t countMembers()
{
    if constexpr (TakesInitialisers<T, std::make_index_sequence<count + 1>>::value)
        return countMembers<T, count + 1>();
    else
        return count;
}

template <typename Field, size_t size>
constexpr bool membersDiffer (const Field (&fields)[size])
{
    for (size_t i = 0; i < size; ++i)
        for (size_t j = i + 1; j < size; ++j)
            if (fields[i].member == fields[j].member)
                return false;

    return true;
}
} // namespace detail

// A field added to RigSettings but not here would go untested by every
// test that walks these tables.
static_assert (detail::countMembers<RigSettings>()
                       == std::size (floatFields) + std::size (intFields) + std::size (switchFields)
                   && detail::membersDiffer (floatFields) && detail::membersDiffer (intFields)
                   && detail::membersDiffer (switchFields),
               "The tables must list every field of RigSettings once");
} // namespace tonegarth::test
