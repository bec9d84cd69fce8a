#pragma once

namespace tonegarth
{
/** The ten pedals. The number indexes a pedal's name, photograph, cards,
    on/off flag and editor page, and is the payload of a pedal drag. */
enum PedalType : int
{
    comp = 0,
    drive,
    fuzz,
    chorus,
    phaser,
    tremolo,
    delay,
    reverb,
    bassComp,
    bassDrive
};

constexpr int numPedalTypes = 10;
} // namespace tonegarth
