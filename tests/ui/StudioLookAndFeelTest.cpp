/*
 * Checks what StudioLookAndFeel produces: the colour IDs it installs, the pixels of button
 * backgrounds, toggle switches and rotary knobs, and loadImage decoding PNG bytes. The drawing
 * helpers call the look and feel's draw methods straight into fresh images, so each check reads
 * back exact pixels. Component IDs pick variants: "pedalLibraryCta" on a button and "ampFaceKnob"
 * on a slider.
 */
#include "look/StudioLookAndFeel.h"
#include "WidgetTesting.h"

#include <gtest/gtest.h>

namespace tonegarth
{
using namespace test;

namespace
{
// The outline and edge colour of selected and call-to-action elements.
constexpr juce::uint32 amber = 0xffffcd70;

// The image is transparent and the size of the button. Red is passed as the background colour, but
// the expectations for the plain button show the look and feel's own colours instead.
juce::Image drawButton (StudioLookAndFeel& lookAndFeel, juce::Button& button, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
    return image;
}

// The dial is drawn over black at 200 × 200. The arc spans pi × 1.18 to pi × 2.82, so proportion
// 0.5 points straight up.
juce::Image drawKnob (StudioLookAndFeel& lookAndFeel, juce::Slider& slider, float proportion)
{
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    constexpr auto pi = juce::MathConstants<float>::pi;
    lookAndFeel.drawRotarySlider (g, 0, 0, 200, 200, proportion, pi * 1.18f, pi * 2.82f, slider);
    return image;
}
} // namespace

TEST (StudioLookAndFeel, SetsTheStudioColourScheme)
{
    const StudioLookAndFeel lookAndFeel;

    // Colour ID paired with the ARGB value the scheme must set. The two slider text-box entries
    // are fully transparent.
    const std::pair<int, juce::uint32> colours[] {
        { juce::Label::textColourId, 0xfff4eee4 },
        { juce::ComboBox::backgroundColourId, 0xff1c1d1b },
        { juce::ComboBox::outlineColourId, 0xff3d372d },
        { juce::ComboBox::textColourId, 0xfff4eee4 },
        { juce::ComboBox::arrowColourId, 0xffd79537 },
        { juce::PopupMenu::backgroundColourId, 0xff1c1d1b },
        { juce::PopupMenu::textColourId, 0xfff4eee4 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff2a3547 },
        { juce::Slider::textBoxTextColourId, 0xfff4eee4 },
        { juce::Slider::textBoxBackgroundColourId, 0x00000000 },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::TextButton::textColourOffId, 0xfff4eee4 },
        { juce::TextButton::textColourOnId, 0xff080a0e },
        { juce::ToggleButton::textColourId, 0xfff4eee4 },
    };

    // The ID is printed in hex so that a failure names the colour ID.
    for (const auto& [id, argb] : colours)
        EXPECT_EQ (lookAndFeel.findColour (id).getARGB(), argb) << std::hex << id;
}

TEST (StudioLookAndFeel, ToggledAndCallToActionButtonsAreOrange)
{
    StudioLookAndFeel lookAndFeel;
    juce::TextButton plain, toggled, callToAction;
    toggled.setToggleState (true, juce::dontSendNotification);
    // This component ID alone makes an untoggled button draw in the call-to-action style.
    callToAction.setComponentID ("pedalLibraryCta");

    for (auto* button : { &plain, &toggled, &callToAction })
        button->setSize (100, 30);

    const auto plainImage = drawButton (lookAndFeel, plain, false, false);
    const auto toggledImage = drawButton (lookAndFeel, toggled, false, false);
    const auto ctaImage = drawButton (lookAndFeel, callToAction, false, false);

    // The plain button's outline at column 0 matches the ComboBox outline colour, and its middle
    // is close to the ComboBox background.
    EXPECT_EQ (argbAt (plainImage, 0, 15), 0xff3d372du);
    EXPECT_TRUE (isNear (plainImage.getPixelAt (50, 15), juce::Colour (0xff1c1d1b), 8));

    for (const auto* image : { &toggledImage, &ctaImage })
    {
        // Both the toggled and the call-to-action buttons get amber on both edge columns and an
        // orange fill in the middle.
        EXPECT_EQ (argbAt (*image, 0, 15), amber);
        EXPECT_TRUE (isNear (image->getPixelAt (99, 15), juce::Colour (amber), 2));
        EXPECT_TRUE (isNear (image->getPixelAt (50, 15), juce::Colour (0xffd79537), 20));
    }

    // The two styles give identical fill pixels, so they share one drawing path.
    EXPECT_EQ (argbAt (toggledImage, 50, 15), argbAt (ctaImage, 50, 15));
}

TEST (StudioLookAndFeel, HighlightBrightensBeforePressDarkens)
{
    StudioLookAndFeel lookAndFeel;
    juce::TextButton button;
    button.setSize (100, 30);

    // The gradient's top row shows the base brightened by 0.08.
    const auto base = juce::Colour (0xff1c1d1b);
    // The two orders of highlight and press produce different colours. The final brighter (0.08)
    // is the gradient's top-row offset.
    const auto brightenedThenDarkened = base.brighter (0.1f).darker (0.12f).brighter (0.08f);
    const auto darkenedThenBrightened = base.darker (0.12f).brighter (0.1f).brighter (0.08f);
    // This guards the test itself: unless the two orders differ by more than 2 in red, the check
    // below could not tell them apart.
    ASSERT_GT (std::abs (brightenedThenDarkened.getRed() - darkenedThenBrightened.getRed()), 2);

    // Row 1 is the gradient's top, drawn with the button both highlighted and pressed.
    const auto top = drawButton (lookAndFeel, button, true, true).getPixelAt (50, 1);
    EXPECT_TRUE (isNear (top, brightenedThenDarkened, 2)) << top.toDisplayString (true);
}

TEST (StudioLookAndFeel, ToggleSwitchKnobSlidesOntoAGreenTrack)
{
    StudioLookAndFeel lookAndFeel;
    juce::ToggleButton toggle ("NOISE GATE");
    // The toggle must use this look and feel for render to paint the switch. The look and feel is
    // reset to null at the end of the test.
    toggle.setLookAndFeel (&lookAndFeel);
    toggle.setSize (200, 24);

    // Track (0, 2, 36, 20); knob centres at x 10 (off) and 26 (on), y 12.
    constexpr juce::uint32 cream = 0xfff4eee4;
    const auto off = render (toggle);
    EXPECT_EQ (argbAt (off, 10, 12), cream);
    // When off, the cream knob sits at x 10 and the track colour shows where the knob would be
    // when on.
    EXPECT_EQ (argbAt (off, 26, 12), 0xff303949u);

    toggle.setToggleState (true, juce::dontSendNotification);
    const auto on = render (toggle);
    EXPECT_EQ (argbAt (on, 26, 12), cream);
    EXPECT_EQ (argbAt (on, 10, 12), 0xff50d890u);

    // Columns 37 to 44 are the gap between the 36-pixel track and the label. The tolerance of 60
    // also catches anti-aliased text edges.
    EXPECT_EQ (countNear (on, { 37, 0, 8, 24 }, juce::Colour (cream), 60), 0) << "text starts at x 45";
    EXPECT_GT (countNear (on, { 45, 0, 155, 24 }, juce::Colour (cream)), 0);

    toggle.setLookAndFeel (nullptr);
}

TEST (StudioLookAndFeel, KnobTicksLightUpToTheRoundedValue)
{
    StudioLookAndFeel lookAndFeel;
    juce::Slider slider;

    // Studio dial at 200 x 200: centre (100, 96), radius 60. Each tick is
    // sampled past the knob's shadow and the track; ticks 1 and 9 lie almost
    // wholly under the shadow and are left out.
    constexpr auto pi = juce::MathConstants<float>::pi;
    // Reports whether a tick is amber by sampling outward along the tick's angle and keeping the
    // reddest pixel found.
    const auto isLit = [] (const juce::Image& image, int tick)
    {
        // The eleven ticks, 0 to 10, are evenly spaced over the arc, so tick 5 falls at pi × 2.0,
        // straight up from the centre.
        const auto angle = pi * 1.18f + (float) tick * (pi * 2.82f - pi * 1.18f) / 10.0f;
        // Ticks 0, 5 and 10 are longer and reach 1.40 × the radius. The others reach 1.31 ×.
        const auto outer = (tick == 0 || tick == 5 || tick == 10) ? 1.40f : 1.31f;
        auto best = 0;

        // The samples start at 1.26 × the radius and go up to 0.02 short of the tick's end, in
        // steps of 0.01 × the radius.
        for (auto distance = 1.26f; distance <= outer - 0.02f; distance += 0.01f)
        {
            const auto x = 100.0f + 60.0f * distance * std::sin (angle);
            const auto y = 96.0f - 60.0f * distance * std::cos (angle);

            // Only where the shadow (radius 1.26 r around (100, 102)) is passed.
            if (juce::Point<float> (x, y).getDistanceFrom ({ 100.0f, 102.0f }) < 60.0f * 1.26f + 1.5f)
                continue;

            // Subtracting 0.5 before rounding picks the pixel whose area contains the point.
            const auto pixel = image.getPixelAt (juce::roundToInt (x - 0.5f), juce::roundToInt (y - 0.5f));
            best = juce::jmax (best, (int) pixel.getRed() - (int) pixel.getBlue());
        }

        return best > 50; // amber is far redder than blue; the unlit grey is not
    };

    const int checkedTicks[] { 0, 2, 3, 4, 5, 6, 7, 8, 10 };
    // Each pair is a proportion and the last tick expected lit. Ten ticks times 0.25 is 2.5, which
    // expects tick 2, and times 0.35 is 3.5, which expects tick 4, so halves round to even.
    const std::pair<float, int> cases[] { { 0.0f, 0 }, { 0.25f, 2 }, { 0.35f, 4 }, { 1.0f, 10 } };

    for (const auto& [proportion, lastLit] : cases)
    {
        const auto image = drawKnob (lookAndFeel, slider, proportion);

        for (auto tick : checkedTicks)
            EXPECT_EQ (isLit (image, tick), tick <= lastLit) << "proportion " << proportion << ", tick " << tick;
    }
}

TEST (StudioLookAndFeel, AmpFaceKnobIsLargerAndLower)
{
    StudioLookAndFeel lookAndFeel;
    juce::Slider studio, amp;
    // This component ID switches the slider to the larger, lower amp-face dial.
    amp.setComponentID ("ampFaceKnob");

    // The black cap sits on the centre: y 96 (0.48 of 200) or 104 (0.52).
    const auto studioImage = drawKnob (lookAndFeel, studio, 0.5f);
    const auto ampImage = drawKnob (lookAndFeel, amp, 0.5f);
    EXPECT_EQ (argbAt (studioImage, 100, 96), 0xff0b0b0au);
    EXPECT_EQ (argbAt (ampImage, 100, 104), 0xff0b0b0au);

    // Rims: radius 60 (studio) against 68 (amp) on the horizontal through the centre.
    EXPECT_TRUE (isNear (studioImage.getPixelAt (40, 96), juce::Colour (0xff85847d), 60));
    // 100 − 68 = 32, so column 32 on the centre row lies on the amp dial's rim.
    EXPECT_TRUE (isNear (ampImage.getPixelAt (32, 104), juce::Colour (0xffc0b397), 60));
    // On the studio dial the same pixel does not show the amp rim colour.
    EXPECT_FALSE (isNear (studioImage.getPixelAt (32, 104), juce::Colour (0xffc0b397), 60));
}

TEST (StudioLookAndFeel, LoadImageDecodesEmbeddedData)
{
    juce::Image source (juce::Image::ARGB, 3, 2, true);
    source.setPixelAt (1, 1, juce::Colours::red);
    juce::MemoryOutputStream png;
    // Encodes a 3 × 2 image with one red pixel to PNG in memory, as data for loadImage.
    juce::PNGImageFormat().writeImageToStream (source, png);

    const auto decoded = loadImage (png.getData(), (int) png.getDataSize());
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (decoded.getWidth(), 3);
    EXPECT_EQ (decoded.getPixelAt (1, 1), juce::Colours::red);

    const char garbage[] = "not an image";
    // sizeof includes the terminating null, so all the bytes of the text are passed, and they
    // yield an invalid image.
    EXPECT_FALSE (loadImage (garbage, (int) sizeof (garbage)).isValid());
}
} // namespace tonegarth
