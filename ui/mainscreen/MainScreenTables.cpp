/*
 * Holds the constant tables the main screen reads: the combo-box lists, the bindings of the ten
 * rig dials, one pedal editor page per PedalType, and the pedals' names, descriptions and
 * photographs. Each binding pairs a caption with a RigSettings member pointer, a slider range, a
 * suffix and a scale, where field = slider value × scale. The rig controls bind rigDialBindings[i]
 * to the i-th rig dial. rebuildPedalEditor reads editorPages[selectedPedal] and binds only its
 * first numDials entries, sending percent entries through bindPercentDial. In every list an item's
 * id is its model value + 1, and id 0 marks a separator.
 */
#include "MainScreenTables.h"

#include "BinaryData.h"
#include "look/StudioLookAndFeel.h"

namespace tonegarth::mainscreen
{
namespace
{
using S = RigSettings;

// Leaves percent false, so rebuildPedalEditor binds the entry with exactly these values.
// Percent-like fields with another range must use this helper, such as reverb MIX at 0 to 65
// (field 0 to 0.65) or phaser FEEDBACK at -85 to 85 (field -0.85 to 0.85).
constexpr DialBinding dial (const char* caption, std::atomic<float> S::*field, double minimum, double maximum,
                            double interval, const char* suffix, float scale)
{
    return { caption, field, minimum, maximum, interval, suffix, scale, false };
}

// Sets percent, so rebuildPedalEditor passes only the caption and field to bindPercentDial, which
// applies its own 0 to 100, step 1, "%", 0.01 values; a slider at 40 stores 0.4.
constexpr DialBinding percentDial (const char* caption, std::atomic<float> S::*field)
{
    return { caption, field, 0.0, 100.0, 1.0, "%", 0.01f, true };
}

// Fills a page's slots past numDials, which rebuildPedalEditor never reads because its loop stops
// at numDials.
constexpr DialBinding none {};
} // namespace

// Ids 1 to 5 stand for presets 0 to 4.
const std::array<ListItem, 5> presetItems { {
    { 1, "Studio Clean" },
    { 2, "Edge of Breakup" },
    { 3, "British Crunch" },
    { 4, "Night Lead" },
    { 5, "Ambient Glass" },
} };

const std::array<ListItem, 2> inputItems { {
    { 1, "Input 1 / Mic" },
    { 2, "Input 2 / Guitar" },
} };

// The separator takes no id, so ids continue from 5 to 6. An ampModel of 5 is selected as id 6,
// the first bass amplifier.
const std::array<ListItem, 8> ampItems { {
    { 1, "Velvet Clean" },
    { 2, "Copper '65" },
    { 3, "Brit Stack" },
    { 4, "Night Lead" },
    { 5, "Ivory Class A" },
    { 0, nullptr },
    { 6, "Deep Tube 800  [BASS]" },
    { 7, "Blue Current 410  [BASS]" },
} };

// Same scheme: cabModel 3 selects id 4, "Bass 8x10", after the separator.
const std::array<ListItem, 6> cabinetItems { {
    { 1, "Open Back 2x12" },
    { 2, "Vintage 4x12" },
    { 3, "Modern 4x12" },
    { 0, nullptr },
    { 4, "Bass 8x10" },
    { 5, "Bass 4x10" },
} };

// Bound once and never unbound; setUpRigDials gives GAIN to VOLUME the amplifier-knob look.
const std::array<DialBinding, 10> rigDialBindings { {
    dial ("INPUT", &S::inputGainDb, -24.0, 24.0, 0.5, " dB", 1.0f),
    dial ("THRESHOLD", &S::gateThresholdDb, -80.0, -20.0, 1.0, " dB", 1.0f),
    dial ("RELEASE", &S::gateReleaseMs, 20.0, 700.0, 1.0, " ms", 1.0f),
    dial ("GAIN", &S::ampGain, 0.0, 100.0, 1.0, "%", 0.01f),
    dial ("BASS", &S::ampBass, 0.0, 100.0, 1.0, "%", 0.01f),
    dial ("MID", &S::ampMid, 0.0, 100.0, 1.0, "%", 0.01f),
    dial ("TREBLE", &S::ampTreble, 0.0, 100.0, 1.0, "%", 0.01f),
    dial ("PRESENCE", &S::ampPresence, 0.0, 100.0, 1.0, "%", 0.01f),
    dial ("VOLUME", &S::ampVolume, 0.0, 100.0, 1.0, "%", 0.01f),
    dial ("MASTER", &S::masterDb, -60.0, 3.0, 0.5, " dB", 1.0f),
} };

// compReleaseMs, bassCompReleaseMs and limiterCeilingDb have no dial: only
// presets set them.
const std::array<EditorPage, numPedalTypes> editorPages { {
    { "Studio Comp  |  sustain, control and pick consistency", 5, { {
          dial ("THRESHOLD", &S::compThresholdDb, -52.0, -6.0, 1.0, " dB", 1.0f),
          dial ("RATIO", &S::compRatio, 1.0, 12.0, 0.5, ":1", 1.0f),
          dial ("ATTACK", &S::compAttackMs, 2.0, 80.0, 1.0, " ms", 1.0f),
          dial ("MAKEUP", &S::compMakeupDb, 0.0, 16.0, 0.5, " dB", 1.0f),
          percentDial ("MIX", &S::compMix),
      } } },
    { "Amber Drive  |  warm asymmetric push before the amp", 4, { {
          percentDial ("DRIVE", &S::drive),
          percentDial ("TONE", &S::driveTone),
          percentDial ("LEVEL", &S::driveLevel),
          percentDial ("MIX", &S::driveMix),
          none,
      } } },
    { "Velvet Fuzz  |  dense sustain with a controlled top end", 4, { {
          percentDial ("SUSTAIN", &S::fuzzSustain),
          percentDial ("TONE", &S::fuzzTone),
          percentDial ("LEVEL", &S::fuzzLevel),
          percentDial ("MIX", &S::fuzzMix),
          none,
      } } },
    { "Prism Chorus  |  low-latency modulated double", 3, { {
          dial ("RATE", &S::chorusRateHz, 0.08, 6.0, 0.01, " Hz", 1.0f),
          percentDial ("DEPTH", &S::chorusDepth),
          percentDial ("MIX", &S::chorusMix),
          none,
          none,
      } } },
    { "Orbit Phaser  |  four-stage vintage movement", 4, { {
          dial ("RATE", &S::phaserRateHz, 0.05, 5.0, 0.01, " Hz", 1.0f),
          percentDial ("DEPTH", &S::phaserDepth),
          dial ("FEEDBACK", &S::phaserFeedback, -85.0, 85.0, 1.0, "%", 0.01f),
          percentDial ("MIX", &S::phaserMix),
          none,
      } } },
    { "Pulse Tremolo  |  classic amplitude movement", 2, { {
          dial ("RATE", &S::tremoloRateHz, 0.2, 12.0, 0.1, " Hz", 1.0f),
          percentDial ("DEPTH", &S::tremoloDepth),
          none,
          none,
          none,
      } } },
    { "Tape Echo  |  warm repeats with filtered feedback", 4, { {
          dial ("TIME", &S::delayTimeMs, 45.0, 900.0, 1.0, " ms", 1.0f),
          percentDial ("FEEDBACK", &S::delayFeedback),
          percentDial ("TONE", &S::delayTone),
          percentDial ("MIX", &S::delayMix),
          none,
      } } },
    { "Studio Space  |  smooth algorithmic room ambience", 3, { {
          percentDial ("SIZE", &S::reverbSize),
          percentDial ("DAMPING", &S::reverbDamping),
          dial ("MIX", &S::reverbMix, 0.0, 65.0, 1.0, "%", 0.01f),
          none,
          none,
      } } },
    { "Low Tide  |  slow, low-end-safe bass compression", 5, { {
          dial ("THRESHOLD", &S::bassCompThresholdDb, -52.0, -6.0, 1.0, " dB", 1.0f),
          dial ("RATIO", &S::bassCompRatio, 1.0, 12.0, 0.5, ":1", 1.0f),
          dial ("ATTACK", &S::bassCompAttackMs, 4.0, 120.0, 1.0, " ms", 1.0f),
          dial ("MAKEUP", &S::bassCompMakeupDb, 0.0, 16.0, 0.5, " dB", 1.0f),
          percentDial ("MIX", &S::bassCompMix),
      } } },
    { "Bottom Drive  |  distorted mids with clean fundamentals", 4, { {
          percentDial ("DRIVE", &S::bassDrive),
          percentDial ("TONE", &S::bassDriveTone),
          percentDial ("LEVEL", &S::bassDriveLevel),
          percentDial ("BLEND", &S::bassDriveBlend),
          none,
      } } },
} };

// Index order must follow PedalType, as editorPages and pedalPhotographs do, because all three are
// indexed by the same pedal number.
std::array<juce::String, numPedalTypes> pedalNames()
{
    return { "COMP", "DRIVE", "FUZZ", "CHORUS", "PHASER", "TREMOLO", "DELAY", "REVERB", "BASS COMP", "BASS DRIVE" };
}

std::array<juce::String, numPedalTypes> pedalDescriptions()
{
    // One entry per PedalType, in the same order as pedalNames.
    return { "BOSS CS-3 Compression Sustainer",
             "BOSS SD-1 Super OverDrive",
             "BOSS FZ-1W Fuzz",
             "BOSS CE-2W Chorus",
             "BOSS PH-3 Phase Shifter",
             "BOSS TR-2 Tremolo",
             "BOSS DD-8 Digital Delay",
             "BOSS RV-6 Reverb",
             "Tonegarth Low Tide Bass Compressor",
             "Tonegarth Bottom Drive Bass Blend" };
}

// Decodes all ten images again on each call, so a caller should keep the returned array rather
// than call this repeatedly.
std::array<juce::Image, numPedalTypes> pedalPhotographs()
{
    using namespace BinaryData;

    return { loadImage (comp_png, comp_pngSize),
             loadImage (drive_png, drive_pngSize),
             loadImage (fuzz_png, fuzz_pngSize),
             loadImage (chorus_png, chorus_pngSize),
             loadImage (phaser_png, phaser_pngSize),
             loadImage (tremolo_png, tremolo_pngSize),
             loadImage (delay_png, delay_pngSize),
             loadImage (reverb_png, reverb_pngSize),
             loadImage (bass_comp_png, bass_comp_pngSize),
             loadImage (bass_drive_png, bass_drive_pngSize) };
}

// Shown in the strip's place while the board has no pedals.
const char* const emptyBoardText = "PEDALBOARD EMPTY  |  OPEN PEDALS TO ADD AN EFFECT";
} // namespace tonegarth::mainscreen
