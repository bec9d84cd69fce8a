/*
 * Shows a guitar tuner's latest pitch reading as a note name, a needle on a cent scale and two
 * text lines. Readings arrive through setReading, which smooths and timestamps them with the
 * injected clock. The getters turn that held state into the texts, and paint lays those texts out
 * in three columns around the needle scale. Turning the tuner off hides whatever reading is held,
 * until setReading takes a new locked one.
 */
#include "TunerDisplay.h"

#include "look/Palette.h"

namespace tonegarth
{
namespace
{
/** Sharps-only name with octave: 69 is "A4", 0 is "C-1". */
juce::String noteName (int midiNote)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // For 61, 61 % 12 is 1 and 61 / 12 - 1 is 4, giving "C#4"; getNoteText calls this only for
    // midiNote >= 0.
    return juce::String (names[midiNote % 12]) + juce::String (midiNote / 12 - 1);
}
} // namespace

TunerDisplay::TunerDisplay (Clock clockToUse)
    : clock (clockToUse)
{
    // Clicks on the panel, and on any children, go to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

TunerDisplay::~TunerDisplay() = default;

void TunerDisplay::setReading (const TunerReading& reading)
{
    if (! tunerEnabled)
        return;

    const auto now = clock();

    if (reading.locked)
    {
        // Smooth only while the same note is held on; a new note jumps.
        cents = hasReading && midiNote == reading.midiNote ? 0.68f * cents + 0.32f * reading.cents
                                                           : reading.cents;
        frequencyHz = reading.frequencyHz;
        confidence = reading.confidence;
        midiNote = reading.midiNote;
        // Only locked readings refresh the timestamp, so the 550 ms grace period counts from the
        // last locked reading.
        lastReadingMs = now;
        hasReading = true;
    }
    else if (now - lastReadingMs > 550.0)
    {
        // An unlocked reading inside the 550 ms window changes nothing, but it still repaints.
        hasReading = false;
        confidence = 0.0f;
    }

    repaint();
}

void TunerDisplay::setTunerEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled == tunerEnabled)
        return;

    tunerEnabled = shouldBeEnabled;

    // The cents and note values are kept but hidden, so re-enabling shows "--" until a new locked
    // reading arrives.
    if (! tunerEnabled)
        hasReading = false;

    repaint();
}

bool TunerDisplay::isInTune() const noexcept
{
    // The test is inclusive: +3.0 counts as in tune, +3.1 does not.
    return isShowingReading() && std::abs (cents) <= 3.0f;
}

juce::String TunerDisplay::getNoteText() const
{
    if (isShowingReading() && midiNote >= 0)
        return noteName (midiNote);

    return tunerEnabled ? "--" : "OFF";
}

juce::String TunerDisplay::getStatusText() const
{
    if (! tunerEnabled)
        return "TUNER BYPASSED";

    return isInTune() ? "IN TUNE" : "CHROMATIC  /  A = 440 Hz";
}

juce::String TunerDisplay::getCentsText() const
{
    if (isShowingReading())
        return (cents >= 0.0f ? "+" : "") + juce::String (cents, 1) + " ct";

    return tunerEnabled ? "PLAY NOTE" : "STANDBY";
}

juce::String TunerDisplay::getFrequencyText() const
{
    // The empty string leaves the bottom-right row blank when there is no reading.
    return isShowingReading() ? juce::String (frequencyHz, 1) + " Hz" : juce::String();
}

void TunerDisplay::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto shown = isShowingReading();
    const auto inTune = isInTune();

    // The layout keeps 8 px margins. At 300 px wide, the left column spans 66 px and the right one
    // 73 px from x 219. The middle starts at x 77 and is 139 px wide, leaving a 3 px gap before
    // the right column. Each width is clamped at zero, so small sizes give empty areas and never
    // negative ones.
    const auto contentWidth = juce::jmax (width - 16, 0);
    const auto contentHeight = juce::jmax (height - 8, 0);
    const auto leftWidth = juce::jmin (66, contentWidth);
    const auto rightWidth = juce::jmin (73, contentWidth - leftWidth);
    const auto rightX = 8 + contentWidth - rightWidth;
    const auto middleX = leftWidth + 11;
    const auto middleWidth = juce::jmax (contentWidth - leftWidth - rightWidth - 6, 0);
    const auto titleHeight = juce::jmin (11, contentHeight);

    const juce::Rectangle<float> body (1.0f, 1.0f, (float) juce::jmax (width - 2, 0), (float) juce::jmax (height - 2, 0));
    g.setColour (juce::Colour (0xa3000000));
    // This shadow is drawn first and shifted 2 px down, so the body covers it except along the
    // bottom edge.
    g.fillRoundedRectangle (body.translated (0.0f, 2.0f), 6.0f);

    juce::ColourGradient bodyGradient (juce::Colour (0xff252520), body.getX(), body.getY(),
                                       juce::Colour (0xff0b0c0b), body.getRight(), body.getBottom(), false);
    bodyGradient.addColour (0.45, juce::Colour (0xff171815));
    g.setGradientFill (bodyGradient);
    g.fillRoundedRectangle (body, 6.0f);

    // Half a pixel inside, so the one-pixel line covers whole pixels.
    g.setColour (juce::Colour (0xff6b5a3e));
    g.drawRoundedRectangle (body.reduced (0.5f), 6.0f, 1.0f);

    g.setColour (juce::Colour (Palette::mutedText));
    g.setFont (juce::Font (8.5f, juce::Font::bold));
    g.drawText ("TUNER", juce::Rectangle<int> (8, 4, leftWidth, titleHeight).toFloat(), juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (inTune ? Palette::green : Palette::cream));
    g.setFont (juce::Font (23.0f, juce::Font::bold));
    g.drawText (getNoteText(), juce::Rectangle<int> (8, 4 + titleHeight, leftWidth, contentHeight - titleHeight).toFloat(),
                juce::Justification::centredLeft, true);

    const auto statusHeight = juce::jmin (11, contentHeight);
    g.setColour (juce::Colour (Palette::mutedText));
    g.setFont (juce::Font (8.0f, juce::Font::bold));
    g.drawText (getStatusText(), juce::Rectangle<int> (middleX, 4, middleWidth, statusHeight).toFloat(),
                juce::Justification::centred, true);

    const auto scaleLeft = middleX + 2;
    const auto scaleWidth = juce::jmax (middleWidth - 4, 0);
    const auto scaleHeight = juce::jmax (contentHeight - statusHeight - 8, 0);
    const auto scaleRight = scaleLeft + scaleWidth;
    // At 60 px high, this gives scaleHeight 33 and baseY 19 + 16.5 + 2 = 37.5, centring the scale
    // in the space below the status line.
    const auto baseY = (float) (statusHeight + 8) + (float) scaleHeight / 2.0f + 2.0f;

    g.setColour (juce::Colour (0xff565249));

    if (scaleLeft < scaleRight)
        g.drawHorizontalLine (juce::roundToInt (baseY), (float) scaleLeft, (float) scaleRight);

    // Eleven ticks for -50..+50 cents in steps of 10; the centre one is green.
    for (int k = -5; k <= 5; ++k)
    {
        // With scaleWidth 135, the tick for k = 0 sits at scaleLeft + 67.5, the midpoint of the
        // scale.
        const auto x = (float) scaleLeft + (float) ((k + 5) * scaleWidth) / 10.0f;
        const auto halfLength = k == 0 ? 9.0f : (k == -5 || k == 5 ? 7.0f : 4.0f);
        g.setColour (k == 0 ? Palette::withAlpha (Palette::green, 0xbf) : juce::Colour (0xff777168));
        g.drawVerticalLine (juce::roundToInt (x), baseY - halfLength, baseY + halfLength);
    }

    // The clamp keeps the needle on the scale for deviations past ±50 cents. With no reading, the
    // needle rests at the centre.
    const auto needleCents = shown ? juce::jlimit (-50.0f, 50.0f, cents) : 0.0f;
    // At +25 cents and scaleWidth 135, the needle sits at scaleLeft + 101.25.
    const auto needleX = (float) scaleLeft + (float) scaleWidth * (needleCents + 50.0f) / 100.0f;
    const auto needleColour = juce::Colour (inTune ? Palette::green : Palette::amber);

    // A faint halo stays behind even the idle needle, so the scale never looks empty.
    g.setColour (needleColour.withAlpha ((juce::uint8) (shown ? 0x40 : 0x14)));
    g.fillEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre ({ needleX, baseY }));
    g.setColour (shown ? needleColour : needleColour.withAlpha ((juce::uint8) 0x40));
    g.drawVerticalLine (juce::roundToInt (needleX), baseY - 11.0f, baseY + 10.0f);

    g.setColour (juce::Colour (Palette::mutedText));
    g.setFont (juce::Font (7.5f, juce::Font::bold));
    g.drawText ("INPUT PITCH", juce::Rectangle<int> (rightX, 4, rightWidth, titleHeight).toFloat(),
                juce::Justification::centredRight, false);

    const auto centsHeight = juce::jmin (16, contentHeight - titleHeight);
    g.setColour (juce::Colour (shown ? Palette::cream : Palette::mutedText));
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    g.drawText (getCentsText(), juce::Rectangle<int> (rightX, 4 + titleHeight, rightWidth, centsHeight).toFloat(),
                juce::Justification::centredRight, true);

    g.setColour (juce::Colour (Palette::mutedText));
    g.setFont (juce::Font (8.5f));
    g.drawText (getFrequencyText(),
                juce::Rectangle<int> (rightX, 4 + titleHeight + centsHeight, rightWidth,
                                      contentHeight - titleHeight - centsHeight).toFloat(),
                juce::Justification::centredRight, true);
}
} // namespace tonegarth
