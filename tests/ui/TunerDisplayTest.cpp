/*
 * Checks TunerDisplay, which turns TunerReading values into smoothed cents, note names, status
 * texts and a needle drawing. Time comes from an injected clock function that reads a shared
 * counter, so hold periods can be stepped exactly. Each Tuner fixture builds a display with that
 * clock and resets the counter to 1000 ms. The smoothing, the 550 ms hold, the in-tune band and
 * the power switch all work through setReading and setTunerEnabled, followed by the getters or
 * render.
 */
#include "widgets/TunerDisplay.h"
#include "WidgetTesting.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tonegarth
{
using namespace test;

namespace
{
// The time that every Tuner fixture's display reads. Tests move it forward to simulate gaps
// between readings.
double fakeNowMs = 0.0;

double fakeClock()
{
    return fakeNowMs;
}

// Fields are frequency, cents, confidence 0.9, MIDI note and the locked flag. The held confidence
// checked later is this 0.9.
TunerReading locked (int note, float cents, float frequency = 440.0f)
{
    return { frequency, cents, 0.9f, note, true };
}

// A default reading, which the display treats as no lock.
const TunerReading unlocked {};

struct Tuner
{
    // Each fixture starts the shared clock at the same 1000 ms, so its cases do not depend on the
    // ones before.
    Tuner() { fakeNowMs = 1000.0; }

    TunerDisplay display { &fakeClock };
};
} // namespace

TEST (TunerDisplay, SmoothsTheSameNoteAndJumpsToAnother)
{
    Tuner tuner;
    auto& display = tuner.display;

    display.setReading (locked (69, 10.0f));
    EXPECT_FLOAT_EQ (display.getCents(), 10.0f) << "first reading unsmoothed";

    display.setReading (locked (69, 0.0f));
    // The new reading moves the value by 0.32 of the difference: 10 + (0 − 10) × 0.32 = 6.8.
    EXPECT_FLOAT_EQ (display.getCents(), 6.8f);

    display.setReading (locked (70, -20.0f));
    // A different note skips smoothing and takes the new cents at once.
    EXPECT_FLOAT_EQ (display.getCents(), -20.0f);
    EXPECT_EQ (display.getNoteText(), "A#4");
}

TEST (TunerDisplay, HoldsThroughUnlockedReadingsFor550Ms)
{
    struct Case
    {
        double gapMs;
        bool stillShown;
    };

    // A reading stays shown through gaps of up to 550 ms inclusive and is cleared at 551.
    const Case cases[] { { 0.0, true }, { 550.0, true }, { 551.0, false }, { 5000.0, false } };

    for (const auto& c : cases)
    {
        Tuner tuner;
        auto& display = tuner.display;
        display.setReading (locked (64, 4.0f, 329.6f));

        fakeNowMs += c.gapMs;
        display.setReading (unlocked);

        EXPECT_EQ (display.isShowingReading(), c.stillShown) << c.gapMs;
        // While held, the last confidence stays. Once cleared, it reads 0.
        EXPECT_FLOAT_EQ (display.getConfidence(), c.stillShown ? 0.9f : 0.0f) << c.gapMs;
        EXPECT_EQ (display.getNoteText(), c.stillShown ? "E4" : "--") << c.gapMs;
    }
}

TEST (TunerDisplay, FirstReadingAfterClearingIsNotSmoothed)
{
    Tuner tuner;
    auto& display = tuner.display;
    display.setReading (locked (69, 10.0f));

    fakeNowMs += 600.0;
    display.setReading (unlocked);
    // After the 600 ms gap cleared the reading, the next one starts without smoothing.
    display.setReading (locked (69, 0.0f));
    EXPECT_FLOAT_EQ (display.getCents(), 0.0f);

    display.setTunerEnabled (false);
    // Switching the tuner off and on also resets smoothing.
    display.setTunerEnabled (true);
    display.setReading (locked (69, 20.0f));
    EXPECT_FLOAT_EQ (display.getCents(), 20.0f);
}

TEST (TunerDisplay, InTuneWithinThreeCentsInclusive)
{
    const std::pair<float, bool> cases[] { { 0.0f, true }, { 3.0f, true }, { -3.0f, true }, { 3.1f, false }, { -3.1f, false } };

    for (const auto& [cents, inTune] : cases)
    {
        Tuner tuner;
        tuner.display.setReading (locked (57, cents));
        EXPECT_EQ (tuner.display.isInTune(), inTune) << cents;
        // Readings up to 3 cents off either way, inclusive, count as in tune. Any other value
        // shows the chromatic status.
        EXPECT_EQ (tuner.display.getStatusText(), inTune ? "IN TUNE" : "CHROMATIC  /  A = 440 Hz") << cents;
    }
}

TEST (TunerDisplay, NamesNotesWithSharpsAndOctaves)
{
    // The octave is note / 12 − 1: 0 gives C-1, 60 gives C4, and 127 = 10 × 12 + 7 gives G9. A
    // negative note shows "--".
    const std::pair<int, const char*> cases[] { { 0, "C-1" }, { 11, "B-1" }, { 12, "C0" }, { 40, "E2" }, { 60, "C4" },
                                                { 61, "C#4" }, { 69, "A4" }, { 127, "G9" }, { -1, "--" } };

    for (const auto& [note, name] : cases)
    {
        Tuner tuner;
        tuner.display.setReading (locked (note, 0.0f));
        EXPECT_EQ (tuner.display.getNoteText(), name) << note;
    }
}

TEST (TunerDisplay, TextsOfEachState)
{
    struct Case
    {
        const char* state;
        bool enabled;
        // NaN cases skip setReading entirely.
        float cents; // NaN for no reading
        const char *note, *status, *centsText, *frequency;
    };

    const auto none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] {
        { "waiting", true, none, "--", "CHROMATIC  /  A = 440 Hz", "PLAY NOTE", "" },
        { "off", false, none, "OFF", "TUNER BYPASSED", "STANDBY", "" },
        { "off after a reading", false, 1.0f, "OFF", "TUNER BYPASSED", "STANDBY", "" },
        { "sharp", true, 2.5f, "A4", "IN TUNE", "+2.5 ct", "440.0 Hz" },
        { "flat", true, -12.0f, "A4", "CHROMATIC  /  A = 440 Hz", "-12.0 ct", "440.0 Hz" },
        { "zero", true, 0.0f, "A4", "IN TUNE", "+0.0 ct", "440.0 Hz" },
        { "beyond the scale", true, 70.0f, "A4", "CHROMATIC  /  A = 440 Hz", "+70.0 ct", "440.0 Hz" },
    };

    for (const auto& c : cases)
    {
        Tuner tuner;
        auto& display = tuner.display;

        if (! std::isnan (c.cents))
            display.setReading (locked (69, c.cents, 440.04f));

        // Switching off after a reading still shows the OFF texts. The sharp case shows that 2.5
        // cents falls in the in-tune band, and the cents text always carries a sign, even for
        // zero.
        display.setTunerEnabled (c.enabled);

        EXPECT_EQ (display.getNoteText(), c.note) << c.state;
        EXPECT_EQ (display.getStatusText(), c.status) << c.state;
        EXPECT_EQ (display.getCentsText(), c.centsText) << c.state;
        EXPECT_EQ (display.getFrequencyText(), c.frequency) << c.state;
    }
}

TEST (TunerDisplay, PowerSwitchRepaintsOnceAndOffIgnoresReadings)
{
    Tuner tuner;
    auto& display = tuner.display;
    auto& repaints = RepaintCounter::attachTo (display);

    display.setReading (locked (69, 1.0f));
    display.setReading (unlocked);
    // Unlocked readings repaint as well, so this counts two.
    EXPECT_EQ (repaints.count(), 2) << "every reading repaints while on";

    display.setTunerEnabled (false);
    display.setTunerEnabled (false);
    // A second switch-off with no change does not repaint.
    EXPECT_EQ (repaints.count(), 3);

    display.setReading (locked (60, 1.0f));
    // While off, readings are dropped without a repaint.
    EXPECT_EQ (repaints.count(), 3);
    EXPECT_FALSE (display.isShowingReading());

    display.setTunerEnabled (true);
    EXPECT_EQ (repaints.count(), 4);
    // Switching back on starts empty: neither the ignored reading nor the one before it returns.
    EXPECT_EQ (display.getNoteText(), "--") << "nothing held after switching on again";
}

TEST (TunerDisplay, NeedleStandsAtTheCentsOnTheScale)
{
    // At 400 x 60 the scale runs from x 79 to 314 with its base line at y 37.5;
    // row 28 is above every tick but the centre one, below the needle's top.
    struct Case
    {
        float cents;
        int column;
        juce::uint32 colour;
    };

    // The scale is 235 pixels wide for ±50 cents, so 2.35 pixels per cent. Centre 196.5 + 20 ×
    // 2.35 = 243.5, and 70 cents clamps to the end at 314.
    const Case cases[] {
        { 70.0f, 314, 0xffffcd70 },  // clamped to the right end, amber
        { -50.0f, 79, 0xffffcd70 },
        { 0.0f, 196, 0xff50d890 },   // 196.5 rounds to even; green in tune
        { 20.0f, 244, 0xffffcd70 },  // 243.5 rounds to even
    };

    for (const auto& c : cases)
    {
        Tuner tuner;
        tuner.display.setSize (400, 60);
        tuner.display.setReading (locked (69, c.cents));
        const auto image = render (tuner.display);
        EXPECT_EQ (argbAt (image, c.column, 28), c.colour) << c.cents;
        // Three columns over, the colour differs, so the needle is narrower than that.
        EXPECT_NE (argbAt (image, c.column + 3, 28), c.colour) << c.cents;
    }

    Tuner waiting;
    waiting.display.setSize (400, 60);
    const auto faint = render (waiting.display).getPixelAt (196, 28);
    // With no reading, the needle stands at the centre column but is drawn dim.
    EXPECT_LT (faint.getBrightness(), 0.5f) << "without a reading the centred needle is faint";
}

TEST (TunerDisplay, BodyOutlineCoversTheBodysEdgePixelsExactly)
{
    // At 300 x 80 the body is 1..299 x 1..79 and its shadow 1..299 x 3..81;
    // the one-pixel outline lies half a pixel inside the body.
    Tuner tuner;
    tuner.display.setSize (300, 80);
    const auto image = render (tuner.display);

    // Columns 0 and 299 and row 0 are outside the body. Row 79 is outside it too and shows only
    // the shadow's translucent black.
    const std::tuple<int, int, juce::uint32> cases[] { { 0, 40, 0x00000000 }, { 1, 40, 0xff6b5a3e },
                                                       { 298, 40, 0xff6b5a3e }, { 299, 40, 0x00000000 },
                                                       { 150, 0, 0x00000000 }, { 150, 1, 0xff6b5a3e },
                                                       { 150, 78, 0xff6b5a3e }, { 150, 79, 0xa3000000 } };

    for (const auto& [x, y, colour] : cases)
        EXPECT_EQ (argbAt (image, x, y), colour) << x << ", " << y;
}

TEST (TunerDisplay, NeverTakesTheMouse)
{
    Tuner tuner;
    bool self = true, children = true;
    // Both flags start true, so reading false back shows that the display disables them.
    tuner.display.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
} // namespace tonegarth
