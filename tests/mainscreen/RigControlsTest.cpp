/*
 * Checks that the main screen's dials and pedal editor write the engine's settings. Each dial is
 * driven through its juce::Slider with synchronous notifications, then the bound
 * std::atomic<float> field is read back. Expected bindings come from two tables: one for the fixed
 * rig dials and one for each pedal's editor page. The editor tests add pedals to one shared
 * screen, so each addition selects that pedal and rebinds the same editorDials slots. Other tests
 * cover double-click resets, mirroring engine state into controls without firing handlers, the
 * empty editor and the range check of isPedalEnabled.
 */
#include "MainScreenTesting.h"

#include <gtest/gtest.h>

namespace tonegarth
{
using namespace test;

namespace
{
using S = RigSettings;

/** What a dial should be bound to. */
struct Expected
{
    const char* caption;
    // Pointer to member, so one table row can name any RigSettings field; checkDial reads it back
    // as settings.*field.
    std::atomic<float> S::*field;
    // Range and step the dial's slider must report; all three are compared with exact equality.
    double minimum, maximum, interval;
    const char* suffix;
    // Factor from slider value to stored value: 1 where the field holds the shown unit, 0.01 where
    // a 0 to 100 % dial stores a 0 to 1 fraction.
    float scale;
};

/** Checks the dial's binding, then turns it to both ends of its range and
    checks the field it writes (slider value x scale, in single precision). */
void checkDial (Dial& dial, const Expected& e, RigSettings& settings, const juce::String& where)
{
    // Tags every failure below with the caller's context and the caption, since this function runs
    // for dozens of dials.
    SCOPED_TRACE (where + " " + e.caption);
    auto& slider = dial.getSlider();

    EXPECT_TRUE (dial.isBound());
    EXPECT_TRUE (dial.isVisible());
    EXPECT_EQ (dial.getCaption().getText(), e.caption);
    EXPECT_EQ (slider.getMinimum(), e.minimum);
    EXPECT_EQ (slider.getMaximum(), e.maximum);
    EXPECT_EQ (slider.getInterval(), e.interval);
    EXPECT_EQ (slider.getTextValueSuffix(), e.suffix);

    // Maximum first, then minimum, so both ends are written and the field is left at the minimum;
    // e.g. GAIN at 100 must store (float) 100 * 0.01f.
    for (const auto value : { e.maximum, e.minimum })
    {
        // Synchronous notification makes the dial's listener run before setValue returns, so the
        // field can be read on the next line.
        slider.setValue (value, juce::sendNotificationSync);
        // EXPECT_EQ rather than a tolerance: the stored float must equal the single-precision
        // product exactly.
        EXPECT_EQ ((settings.*e.field).load(), (float) value * e.scale) << "at " << value;
    }
}

Dial& rigDial (Screen& s, int index)
{
    // Same order as the rigDials table below; index must be 0 to 9, as nothing checks it.
    Dial* dials[] { &s.inputDial, &s.thresholdDial, &s.releaseDial, &s.gainDial, &s.bassDial,
                    &s.midDial,   &s.trebleDial,    &s.presenceDial, &s.volumeDial, &s.masterDial };
    return *dials[index];
}

// Row i describes rigDial (i); the ten rows and the ten dials in rigDial must stay in the same
// order.
const Expected rigDials[] {
    { "INPUT", &S::inputGainDb, -24, 24, 0.5, " dB", 1.0f },
    { "THRESHOLD", &S::gateThresholdDb, -80, -20, 1, " dB", 1.0f },
    { "RELEASE", &S::gateReleaseMs, 20, 700, 1, " ms", 1.0f },
    { "GAIN", &S::ampGain, 0, 100, 1, "%", 0.01f },
    { "BASS", &S::ampBass, 0, 100, 1, "%", 0.01f },
    { "MID", &S::ampMid, 0, 100, 1, "%", 0.01f },
    { "TREBLE", &S::ampTreble, 0, 100, 1, "%", 0.01f },
    { "PRESENCE", &S::ampPresence, 0, 100, 1, "%", 0.01f },
    { "VOLUME", &S::ampVolume, 0, 100, 1, "%", 0.01f },
    { "MASTER", &S::masterDb, -60, 3, 0.5, " dB", 1.0f },
};

// Shorthand for the common 0 to 100 % dial that stores a fraction; a slider at 40 must write 0.4f.
constexpr Expected percent (const char* caption, std::atomic<float> S::*field)
{
    return { caption, field, 0, 100, 1, "%", 0.01f };
}

struct EditorPage
{
    // Pedal number passed to addPedalToBoard; title and dials describe the editor page shown once
    // that pedal is selected.
    int pedal;
    const char* title;
    // Dials in editor slot order; any slot past the end must be unbound and hidden.
    std::vector<Expected> dials;
};

// One page per pedal; the test adds them in this order to a single screen, so the board grows as
// it goes.
const std::vector<EditorPage> editorPages {
    { comp, "Studio Comp  |  sustain, control and pick consistency",
      { { "THRESHOLD", &S::compThresholdDb, -52, -6, 1, " dB", 1.0f }, { "RATIO", &S::compRatio, 1, 12, 0.5, ":1", 1.0f },
        { "ATTACK", &S::compAttackMs, 2, 80, 1, " ms", 1.0f }, { "MAKEUP", &S::compMakeupDb, 0, 16, 0.5, " dB", 1.0f },
        percent ("MIX", &S::compMix) } },
    { drive, "Amber Drive  |  warm asymmetric push before the amp",
      { percent ("DRIVE", &S::drive), percent ("TONE", &S::driveTone), percent ("LEVEL", &S::driveLevel),
        percent ("MIX", &S::driveMix) } },
    { fuzz, "Velvet Fuzz  |  dense sustain with a controlled top end",
      { percent ("SUSTAIN", &S::fuzzSustain), percent ("TONE", &S::fuzzTone), percent ("LEVEL", &S::fuzzLevel),
        percent ("MIX", &S::fuzzMix) } },
    { chorus, "Prism Chorus  |  low-latency modulated double",
      { { "RATE", &S::chorusRateHz, 0.08, 6, 0.01, " Hz", 1.0f }, percent ("DEPTH", &S::chorusDepth),
        percent ("MIX", &S::chorusMix) } },
    { phaser, "Orbit Phaser  |  four-stage vintage movement",
      { { "RATE", &S::phaserRateHz, 0.05, 5, 0.01, " Hz", 1.0f }, percent ("DEPTH", &S::phaserDepth),
        { "FEEDBACK", &S::phaserFeedback, -85, 85, 1, "%", 0.01f }, percent ("MIX", &S::phaserMix) } },
    { tremolo, "Pulse Tremolo  |  classic amplitude movement",
      { { "RATE", &S::tremoloRateHz, 0.2, 12, 0.1, " Hz", 1.0f }, percent ("DEPTH", &S::tremoloDepth) } },
    { delay, "Tape Echo  |  warm repeats with filtered feedback",
      { { "TIME", &S::delayTimeMs, 45, 900, 1, " ms", 1.0f }, percent ("FEEDBACK", &S::delayFeedback),
        percent ("TONE", &S::delayTone), percent ("MIX", &S::delayMix) } },
    { reverb, "Studio Space  |  smooth algorithmic room ambience",
      { percent ("SIZE", &S::reverbSize), percent ("DAMPING", &S::reverbDamping),
        { "MIX", &S::reverbMix, 0, 65, 1, "%", 0.01f } } },
    { bassComp, "Low Tide  |  slow, low-end-safe bass compression",
      { { "THRESHOLD", &S::bassCompThresholdDb, -52, -6, 1, " dB", 1.0f },
        { "RATIO", &S::bassCompRatio, 1, 12, 0.5, ":1", 1.0f }, { "ATTACK", &S::bassCompAttackMs, 4, 120, 1, " ms", 1.0f },
        { "MAKEUP", &S::bassCompMakeupDb, 0, 16, 0.5, " dB", 1.0f }, percent ("MIX", &S::bassCompMix) } },
    { bassDrive, "Bottom Drive  |  distorted mids with clean fundamentals",
      { percent ("DRIVE", &S::bassDrive), percent ("TONE", &S::bassDriveTone), percent ("LEVEL", &S::bassDriveLevel),
        percent ("BLEND", &S::bassDriveBlend) } },
};

/** A double-click on the dial's knob, as the player gives it. */
void doubleClick (Dial& dial)
{
    auto& slider = dial.getSlider();
    // Gives the slider a size so that the point (40, 40) lies inside it, at its centre.
    slider.setBounds (0, 0, 80, 80);
    // Calls the slider's handler directly with an event built by the mouseEvent helper, not
    // through a real mouse.
    slider.mouseDoubleClick (mouseEvent (slider, { 40.0f, 40.0f }));
}
} // namespace

TEST (MainScreenRigControls, RigDialsWriteTheirFieldsScaled)
{
    auto screen = makeScreen();

    // Ten is the length of both rigDials and the array in rigDial.
    for (int i = 0; i < 10; ++i)
        checkDial (rigDial (*screen, i), rigDials[i], screen->engine.settings, "rig dial");
}

TEST (MainScreenRigControls, EditorBindsTheSelectedPedalsDialsAndHidesTheRest)
{
    auto screen = makeScreen();
    auto& s = *screen;

    for (const auto& page : editorPages)
    {
        // Adding a pedal must select it; the ASSERT ends this test otherwise, since every later
        // check would read the wrong page.
        s.addPedalToBoard (page.pedal);
        ASSERT_EQ (s.selectedPedal, page.pedal);
        EXPECT_EQ (s.pedalTitleLabel.getText(), page.title);
        // Compares addresses: the editor must hold the very flag the settings keep for this pedal.
        EXPECT_EQ (s.selectedEnableFlag, s.engine.settings.pedalEnableFlag (page.pedal));

        for (size_t k = 0; k < page.dials.size(); ++k)
            checkDial (s.editorDials[k], page.dials[k], s.engine.settings, page.title);

        // Slots after the page's dials must not stay bound to fields of the previously selected
        // pedal.
        for (size_t k = page.dials.size(); k < s.editorDials.size(); ++k)
        {
            EXPECT_FALSE (s.editorDials[k].isBound()) << page.title << " dial " << k;
            EXPECT_FALSE (s.editorDials[k].isVisible()) << page.title << " dial " << k;
        }
    }
}

TEST (MainScreenRigControls, EditorDialsClampAndStepTheirFields)
{
    auto screen = makeScreen();
    auto& s = *screen;
    auto& settings = s.engine.settings;

    // On the phaser page slot 2 is FEEDBACK, spanning -85 to 85 %; with scale 0.01 its ends store
    // -0.85 and 0.85, checked within float tolerance.
    s.addPedalToBoard (phaser);
    s.editorDials[2].getSlider().setValue (-85.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (settings.phaserFeedback.load(), -0.85f);
    s.editorDials[2].getSlider().setValue (85.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (settings.phaserFeedback.load(), 0.85f);

    s.addPedalToBoard (reverb);
    // Slot 2 is now the reverb MIX, whose slider tops out at 65, so 100 is clamped before anything
    // is written.
    s.editorDials[2].getSlider().setValue (100.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (settings.reverbMix.load(), 0.65f) << "the reverb mix stops at 65 %";

    s.addPedalToBoard (chorus);
    // 0 lies below the chorus RATE minimum of 0.08, so the slider clamps it up to that minimum.
    s.editorDials[0].getSlider().setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (settings.chorusRateHz.load(), 0.08f);
    // 1.234 snaps to the 0.01 step, so the field must equal the slider's rounded value, about
    // 1.23.
    s.editorDials[0].getSlider().setValue (1.234, juce::sendNotificationSync);
    EXPECT_EQ (settings.chorusRateHz.load(), (float) s.editorDials[0].getSlider().getValue());
    EXPECT_NEAR (settings.chorusRateHz.load(), 1.23f, 1.0e-6f) << "steps of 0.01 Hz";
}

TEST (MainScreenRigControls, DoubleClickReturnsRigDialsToTheEnginesDefaults)
{
    auto screen = makeScreen();
    auto& s = *screen;

    // Loads a preset so both dials start away from the values a double-click should restore.
    choose (s.presetBox, 4); // "Night Lead": gain 0.78, master -14 dB
    ASSERT_EQ (s.engine.settings.masterDb.load(), -14.0f);
    ASSERT_EQ (s.masterDial.getSlider().getValue(), -14.0);

    // Double-clicking MASTER and GAIN must write -12 dB and 29 % (0.29f) into the settings,
    // whatever the preset had set.
    doubleClick (s.masterDial);
    doubleClick (s.gainDial);

    EXPECT_EQ (s.engine.settings.masterDb.load(), -12.0f);
    EXPECT_EQ (s.engine.settings.ampGain.load(), 29.0f * 0.01f);
}

TEST (MainScreenRigControls, DoubleClickReturnsEditorDialsToTheValueAtTheLastSelection)
{
    auto screen = makeScreen();
    auto& s = *screen;
    auto& depth = s.engine.settings.chorusDepth;
    auto& depthDial = s.editorDials[1];

    // Selecting the chorus records its depth at that moment as the reset target: 32 % on a fresh
    // screen.
    s.addPedalToBoard (chorus);
    depthDial.getSlider().setValue (80.0, juce::sendNotificationSync);
    doubleClick (depthDial);
    EXPECT_EQ (depth.load(), 32.0f * 0.01f) << "the value when the chorus was selected";

    depthDial.getSlider().setValue (50.0, juce::sendNotificationSync);
    // Selecting drive rebinds the same dial slot; selecting chorus again records the 50 % set just
    // before as the new target.
    s.addPedalToBoard (drive);
    s.selectPedal (chorus);
    depthDial.getSlider().setValue (90.0, juce::sendNotificationSync);
    doubleClick (depthDial);
    EXPECT_EQ (depth.load(), 50.0f * 0.01f) << "selecting again takes the value of that moment";
}

TEST (MainScreenRigControls, SyncMirrorsTheEngineWithoutRunningHandlers)
{
    auto screen = makeScreen();
    auto& s = *screen;
    auto& settings = s.engine.settings;

    int handlerRuns = 0;
    // Replaces the controls' handlers with counters, so any notification raised during the sync
    // shows up in handlerRuns.
    for (juce::Button* button : { (juce::Button*) &s.monitorButton, (juce::Button*) &s.muteOutputButton,
                                  (juce::Button*) &s.noiseGateToggle, (juce::Button*) &s.cabinetToggle,
                                  (juce::Button*) &s.limiterToggle })
        button->onClick = [&] { ++handlerRuns; };
    for (auto* box : { &s.inputBox, &s.ampBox, &s.cabinetBox })
        box->onChange = [&] { ++handlerRuns; };

    // Changes engine state directly, without going through the controls, so only
    // syncControlsFromEngine can bring them in line.
    s.engine.setOutputEnabled (false);
    s.engine.inputChannel = 0;
    settings.ampModel = 5;
    settings.cabModel = 3;
    settings.gateOn = false;
    settings.cabOn = false;
    settings.limiterOn = false;
    settings.inputGainDb = 6.5f;
    settings.ampVolume = 0.25f;

    s.syncControlsFromEngine();

    EXPECT_FALSE (s.monitorButton.getToggleState());
    // Output off must show as MONITOR off, MUTE OUTPUT on and the output stage of the signal chain
    // inactive.
    EXPECT_TRUE (s.muteOutputButton.getToggleState());
    EXPECT_FALSE (s.signalChain.isStageActive ((int) ChainStage::output));
    EXPECT_EQ (s.inputBox.getText(), "Input 1 / Mic");
    // Combo box ids start at 1, so amp model 5 is id 6.
    EXPECT_EQ (s.ampBox.getSelectedId(), 6);
    EXPECT_EQ (s.ampBox.getText(), "Deep Tube 800  [BASS]");
    EXPECT_EQ (s.ampHero.getAmpModel(), 5);
    EXPECT_EQ (s.cabinetBox.getText(), "Bass 8x10");
    EXPECT_FALSE (s.noiseGateToggle.getToggleState());
    EXPECT_FALSE (s.cabinetToggle.getToggleState());
    EXPECT_FALSE (s.limiterToggle.getToggleState());
    EXPECT_EQ (s.inputDial.getSlider().getValue(), 6.5);
    // The dial shows the stored 0.25 fraction as 25 %, the inverse of its 0.01 scale.
    EXPECT_EQ (s.volumeDial.getSlider().getValue(), 25.0);
    EXPECT_EQ (handlerRuns, 0);
    // Had the sync let the slider notify, the dial's listener would have written its value back
    // into the field.
    EXPECT_EQ (settings.inputGainDb.load(), 6.5f) << "syncing writes no field";
}

TEST (MainScreenRigControls, WithoutSelectionTheEditorIsEmptyAndKeepsItsLastTitle)
{
    auto screen = makeScreen();
    auto& s = *screen;

    s.addPedalToBoard (tremolo);
    EXPECT_TRUE (s.effectOnToggle.getToggleState());
    // Removes the selected tremolo, leaving no pedal selected.
    s.onRemoveClicked();

    EXPECT_EQ (s.selectedEnableFlag, nullptr);
    EXPECT_FALSE (s.effectOnToggle.getToggleState());
    // The title text is kept as it was; only the label's visibility changes.
    EXPECT_EQ (s.pedalTitleLabel.getText(), "Pulse Tremolo  |  classic amplitude movement");
    EXPECT_FALSE (s.pedalTitleLabel.isVisible());

    for (auto& dial : s.editorDials)
    {
        EXPECT_FALSE (dial.isBound());
        EXPECT_FALSE (dial.isVisible());
    }
}

TEST (MainScreenRigControls, IsPedalEnabledReadsTheFlagAndRefusesOtherValues)
{
    auto screen = makeScreen();
    auto& s = *screen;

    s.engine.settings.reverbOn = true;
    EXPECT_TRUE (s.isPedalEnabled (reverb));
    // Only the reverb flag was set, so delay must read false on a fresh screen.
    EXPECT_FALSE (s.isPedalEnabled (delay));
    // Numbers outside the range of pedal numbers must read as disabled.
    EXPECT_FALSE (s.isPedalEnabled (10));
    EXPECT_FALSE (s.isPedalEnabled (-1));
}
} // namespace tonegarth
