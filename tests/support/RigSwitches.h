#pragma once

#include "PedalType.h"
#include "RigFields.h"
#include "RigSettings.h"

namespace tonegarth::test
{
/** Calls fn with every on/off switch of the rig: the pedals' flags in
    PedalType order, then the others (noise gate, cabinet, limiter) in the
    order RigSettings declares them. */
template <typename Function>
void forEachSwitch (RigSettings& s, Function&& fn)
{
    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
        fn (*s.pedalEnableFlag (pedal));

    const auto isPedalFlag = [&s] (const std::atomic<bool>& flag)
    {
        for (int pedal = 0; pedal < numPedalTypes; ++pedal)
            if (s.pedalEnableFlag (pedal) == &flag)
                return true;

        return false;
    };

    for (const auto& field : switchFields)
        if (! isPedalFlag (s.*field.member))
            fn (s.*field.member);
}

/** Switches every stage of the chain on or off. */
inline void setEverySwitch (RigSettings& s, bool on)
{
    forEachSwitch (s, [on] (std::atomic<bool>& flag) { flag.store (on); });
}
} // namespace tonegarth::test
