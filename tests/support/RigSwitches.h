#pragma once

#include "PedalType.h"
#include "RigSettings.h"

namespace tonegarth::test
{
/** Calls fn with every on/off switch of the rig: the pedals' flags in
    PedalType order, then the noise gate, the cabinet and the limiter. */
template <typename Function>
void forEachSwitch (RigSettings& s, Function&& fn)
{
    for (int pedal = 0; pedal < numPedalTypes; ++pedal)
        fn (*s.pedalEnableFlag (pedal));

    fn (s.gateOn);
    fn (s.cabOn);
    fn (s.limiterOn);
}

/** Switches every stage of the chain on or off. */
inline void setEverySwitch (RigSettings& s, bool on)
{
    forEachSwitch (s, [on] (std::atomic<bool>& flag) { flag.store (on); });
}
} // namespace tonegarth::test
