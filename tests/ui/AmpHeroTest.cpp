/*
 * Tests the AmpHero amplifier face: where the knob strip and each knob square fall across sizes
 * and models, how setAmpModel clamps and repaints, that the face ignores the mouse, and what it
 * renders with and without a photograph. Each test builds a face through makeFace, which gives
 * every model the same photograph. It then either compares bounds or counts pixels in a render
 * made with the shared widget testing helpers.
 */
#include "widgets/AmpHero.h"
#include "WidgetTesting.h"

#include <gtest/gtest.h>

namespace tonegarth
{
using namespace test;

namespace
{
std::unique_ptr<AmpHero> makeFace (int width, int height, int model, juce::Image photograph = {})
{
    // Every model gets the same image, so a test's photograph shows for whichever model is set,
    // and an empty default image leaves every model without one.
    std::array<juce::Image, numAmpModels> photographs;
    photographs.fill (photograph);

    auto face = std::make_unique<AmpHero> (photographs);
    face->setSize (width, height);
    face->setAmpModel (model);
    return face;
}
} // namespace

TEST (AmpHero, KnobStripKeepsItsFloorAndItsBottomMargin)
{
    struct Case
    {
        int width, height, model;
        juce::Rectangle<float> strip;
    };

    // Expected strips follow the face's arithmetic: at 600 x 300 the inner height is 286 and the
    // top sits 0.33 of it below 7, about 101.4. The width is always the face width less 34, so 600
    // gives 566 and a 30 px face gives -4.
    const Case cases[] {
        { 600, 300, 0, { 17.0f, 7.0f + 286.0f * 0.33f, 566.0f, 112.0f } }, // preferred top
        { 600, 150, 0, { 17.0f, 61.0f, 566.0f, 86.0f } },                  // preferred top below 61
        { 600, 180, 1, { 17.0f, 80.0f, 566.0f, 86.0f } },                  // held 7 px above the inner bottom
        { 600, 150, 1, { 17.0f, 50.0f, 566.0f, 86.0f } },                  // low face: the bottom limit wins
        { 500, 500, 2, { 17.0f, 7.0f + 486.0f * 0.48f, 466.0f, 112.0f } },
        { 30, 300, 0, { 17.0f, 7.0f + 286.0f * 0.33f, -4.0f, 112.0f } },   // narrower than 34 px
    };

    for (const auto& c : cases)
    {
        const auto strip = makeFace (c.width, c.height, c.model)->knobStripBounds();
        // Streaming the size into each failure message tells the cases apart, as the loop gives
        // them no other label.
        EXPECT_FLOAT_EQ (strip.getX(), c.strip.getX()) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (strip.getY(), c.strip.getY()) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (strip.getWidth(), c.strip.getWidth()) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ (strip.getHeight(), c.strip.getHeight()) << c.width << " x " << c.height;
    }
}

TEST (AmpHero, KnobSquaresSitInSixColumnsUnderTheCaptions)
{
    struct Case
    {
        int width, height, model, knob;
        juce::Rectangle<int> square;
    };

    // 600 x 300: strip (17, 101, 566, 112), knob area x 35, width 530, row 127..206.
    // 270 x 300: knob area 200 wide, columns of 33 and a last one of 35.
    const Case cases[] {
        { 600, 300, 0, 0, { 48, 135, 62, 62 } },
        { 600, 300, 0, 2, { 224, 135, 62, 62 } },
        { 600, 300, 0, 5, { 489, 135, 62, 62 } },
        { 600, 300, 0, 7, { 489, 135, 62, 62 } },  // clamped to 5
        { 600, 300, 0, -1, { 48, 135, 62, 62 } },  // clamped to 0
        { 270, 300, 0, 0, { 33, 147, 38, 38 } },   // never below 38, centred with a negative offset
        { 270, 300, 0, 4, { 165, 147, 38, 38 } },
        { 270, 300, 0, 5, { 199, 147, 38, 38 } },
        { 600, 150, 0, 3, { 317, 87, 52, 52 } },   // knob row of 53 px
    };

    // Columns step by a sixth of the knob area: 530 / 6 is about 88, so knob 2 sits at 224, two
    // columns right of knob 0 at 48, and knob 5 sits at 489.
    for (const auto& c : cases)
        EXPECT_EQ (makeFace (c.width, c.height, c.model)->knobBounds (c.knob), c.square)
            << c.width << " x " << c.height << ", knob " << c.knob;
}

TEST (AmpHero, SetAmpModelClampsAndRepaintsOnlyOnChange)
{
    const auto face = makeFace (600, 300, 0);
    auto& repaints = RepaintCounter::attachTo (*face);

    // Each tuple is the requested model, the model then reported and the running repaint count. -3
    // clamps to 0 and 9 to 6; asking for the model already shown adds no repaint.
    const std::tuple<int, int, int> steps[] { { -3, 0, 0 }, { 0, 0, 0 }, { 9, 6, 1 }, { 6, 6, 1 }, { 2, 2, 2 } };

    for (const auto& [model, shown, expectedRepaints] : steps)
    {
        face->setAmpModel (model);
        EXPECT_EQ (face->getAmpModel(), shown) << model;
        EXPECT_EQ (repaints.count(), expectedRepaints) << model;
    }
}

TEST (AmpHero, NeverTakesTheMouse)
{
    const auto face = makeFace (600, 300, 0);
    // Both flags start true so the test fails unless getInterceptsMouseClicks writes false into
    // each.
    bool self = true, children = true;
    face->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST (AmpHero, MissingPhotographShowsTheFallbackText)
{
    // At 600 x 800 the photo area's centre row (400) lies below the knob strip.
    const juce::Colour muted (0xffaaa092);
    // The band straddles the centre row across the inner width, where the fallback text is
    // expected in the muted colour.
    const juce::Rectangle<int> textBand (15, 390, 570, 20);

    const auto fallback = render (*makeFace (600, 800, 0));
    // More than 20 pixels within 20 of the muted colour show the text was drawn; none may appear
    // once a photograph is given.
    EXPECT_GT (countNear (fallback, textBand, muted, 20), 20);

    // A solid blue 100 x 100 image, which at its own size and centred covers the point (300, 400).
    juce::Image photograph (juce::Image::ARGB, 100, 100, false);
    photograph.clear (photograph.getBounds(), juce::Colour (0xff2040c0));
    const auto withPhotograph = render (*makeFace (600, 800, 0, photograph));
    EXPECT_EQ (countNear (withPhotograph, textBand, muted, 20), 0);
    // Drawn at its own size, centred, and composited at the floor shadow's
    // opacity, which is still the context's colour when the image is drawn.
    const auto photoPixel = withPhotograph.getPixelAt (300, 400);
    // Blue well above red shows the photograph reached the centre pixel, and blue below 0xc0 shows
    // it was blended rather than copied at full strength.
    EXPECT_GT (photoPixel.getBlue(), photoPixel.getRed() + 40);
    EXPECT_LT (photoPixel.getBlue(), 0xc0);
    EXPECT_LT (fallback.getPixelAt (300, 400).getBlue(), fallback.getPixelAt (300, 400).getRed() + 10);

    // Everything else is drawn either way: name plate, strip and pilot light.
    for (const auto* image : { &fallback, &withPhotograph })
    {
        // At least one near-cream pixel in the name plate area, and the exact pilot-light colour,
        // in both renders.
        EXPECT_GT (countNear (*image, { 29, 21, 190, 23 }, juce::Colour (0xfff4eee4)), 0) << "name";
        EXPECT_EQ (argbAt (*image, 565, 278), 0xffff5c65u) << "pilot light";
    }
}

TEST (AmpHero, ShowsTheEmbeddedPhotographOfEachModel)
{
    // Constructed without images, this face is expected to show the embedded photographs, unlike
    // makeFace's faces, whose empty images leave the photo area without one.
    AmpHero face;
    face.setSize (600, 800);
    const auto fallbackFace = makeFace (600, 800, 0);
    const juce::Rectangle<int> photoArea (27, 14, 552, 772);

    for (int model = 0; model < numAmpModels; ++model)
    {
        face.setAmpModel (model);
        fallbackFace->setAmpModel (model);
        const auto withPhotograph = render (face);
        const auto without = render (*fallbackFace);

        int differing = 0;

        // Sampling every fourth pixel of the 552 x 772 area gives 138 x 193, about 26600 samples,
        // so more than 2000 differing means the photograph covers a real share of it.
        for (int y = photoArea.getY(); y < photoArea.getBottom(); y += 4)
            for (int x = photoArea.getX(); x < photoArea.getRight(); x += 4)
                if (withPhotograph.getPixelAt (x, y) != without.getPixelAt (x, y))
                    ++differing;

        EXPECT_GT (differing, 2000) << model;
    }
}

TEST (AmpHero, LightStripsTakeDarkCaptions)
{
    const auto countBrightness = [] (const juce::Image& image, juce::Rectangle<int> area, float from, float to)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto b = image.getPixelAt (x, y).getBrightness(); b >= from && b <= to)
                    ++count;

        return count;
    };

    for (int model = 0; model < numAmpModels; ++model)
    {
        const auto face = makeFace (600, 300, model);
        const auto image = render (*face);
        const auto knob = face->knobBounds (0);
        // A 14 px band starting 8 px below the strip's top and as wide as the first knob, where
        // that knob's caption is expected.
        const juce::Rectangle<int> captionBand (knob.getX(), juce::roundToInt (face->knobStripBounds().getY()) + 8, knob.getWidth(), 14);

        // Models 1, 2 and 4 are expected to have light strips, so their captions must show dark
        // pixels and no bright ones; the other models need only some bright caption pixels.
        if (model == 1 || model == 2 || model == 4)
        {
            EXPECT_GT (countBrightness (image, captionBand, 0.0f, 0.3f), 0) << model;
            EXPECT_EQ (countBrightness (image, captionBand, 0.85f, 1.0f), 0) << model;
        }
        else
        {
            EXPECT_GT (countBrightness (image, captionBand, 0.85f, 1.0f), 0) << model;
        }
    }
}

TEST (AmpHero, NamePlateOutlineCoversThePlatesEdgePixelsExactly)
{
    // At 900 x 500 the plate is 18..338 x 17..65. Its one-pixel outline lies
    // half a pixel inside, so the pixels just outside show only the stage and
    // the plate's edge pixels show the outline over the plate's black.
    const auto accent = juce::Colour (0xffd6c19a).withAlpha ((juce::uint8) 0xe6);
    const auto image = render (*makeFace (900, 500, 4));

    struct Case
    {
        juce::Point<int> outside, beyond, edge;
    };

    const Case cases[] { { { 17, 41 }, { 16, 41 }, { 18, 41 } }, { { 150, 16 }, { 150, 15 }, { 150, 17 } } };

    for (const auto& c : cases)
    {
        const auto stage = image.getPixelAt (c.beyond.x, c.beyond.y);
        EXPECT_TRUE (isNear (image.getPixelAt (c.outside.x, c.outside.y), stage, 2)) << c.outside.toString();
        // The plate's edge pixel should be the stage under the plate's 80 percent black, with the
        // semi-opaque accent laid over that.
        const auto expected = stage.overlaidWith (juce::Colour (0xcc000000)).overlaidWith (accent);
        EXPECT_TRUE (isNear (image.getPixelAt (c.edge.x, c.edge.y), expected, 3)) << c.edge.toString();
    }
}

TEST (AmpHero, EmptyFaceDrawsNothing)
{
    for (const auto& [width, height] : { std::pair { 0, 300 }, std::pair { 600, 0 } })
    {
        const auto face = makeFace (width, height, 0);
        // A 10 x 10 cleared image holds 100 transparent pixels, so all 100 must stay untouched
        // when the face has no width or no height.
        juce::Image image (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (image);
        face->paintEntireComponent (g, false);
        EXPECT_EQ (countNear (image, image.getBounds(), juce::Colours::transparentBlack), 100);
    }
}
} // namespace tonegarth
