#pragma once

#include "DspMath.h"

namespace tonegarth
{
/** The rig settings of one audio block, clamped to their working ranges and
    converted to the units the sample code uses (linear gains, smoothing
    coefficients). Written by RigProcessor::updateParameters, read per sample.

    The initial values match the default settings, so a processor that has
    not yet seen a block still sounds like the default rig. */
struct ProcessedParameters
{
    float inputGain = 1.0f;

    bool gateOn = true;
    float gateThreshold = dbToLinear (-54.0f);
    float gateReleaseCoef = 0.999f;

    bool compOn = true;
    float compThresholdDb = -22.0f;
    float compRatio = 3.0f;
    float compAttackCoef = 0.99f;
    float compReleaseCoef = 0.999f;
    float compMakeupGain = 1.0f;
    float compMix = 0.72f;

    bool driveOn = false;
    float drive = 0.35f;
    float driveLevel = 0.58f;
    float driveMix = 0.85f;

    bool fuzzOn = false;
    float fuzzSustain = 0.48f;
    float fuzzLevel = 0.48f;
    float fuzzMix = 0.82f;

    bool bassCompOn = false;
    float bassCompThresholdDb = -20.0f;
    float bassCompRatio = 4.0f;
    float bassCompAttackCoef = 0.99f;
    float bassCompReleaseCoef = 0.999f;
    float bassCompMakeupGain = 1.0f;
    float bassCompMix = 0.82f;

    bool bassDriveOn = false;
    float bassDrive = 0.34f;
    float bassDriveLevel = 0.62f;
    float bassDriveBlend = 0.68f;

    int ampModel = 0;
    float ampGain = 0.29f;
    float ampVolume = 0.69f;

    bool cabOn = true;
    int cabModel = 0;

    bool chorusOn = true;
    float chorusRateHz = 0.72f;
    float chorusDepth = 0.32f;
    float chorusMix = 0.18f;

    bool phaserOn = false;
    float phaserRateHz = 0.34f;
    float phaserDepth = 0.55f;
    float phaserFeedback = 0.18f;
    float phaserMix = 0.3f;

    bool tremoloOn = false;
    float tremoloRateHz = 4.2f;
    float tremoloDepth = 0.45f;

    bool delayOn = false;
    float delayTimeMs = 360.0f;
    float delayFeedback = 0.28f;
    float delayMix = 0.18f;

    bool reverbOn = true;
    float reverbSize = 0.38f;
    float reverbDamping = 0.55f;
    float reverbMix = 0.13f;

    bool limiterOn = true;
    float limiterCeiling = dbToLinear (-1.0f);
    float masterGain = dbToLinear (-12.0f);
};
} // namespace tonegarth
