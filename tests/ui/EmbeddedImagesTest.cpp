/*
 * Checks the images compiled into BinaryData against a hand-kept table of each block's resource
 * name, file name, data pointer, size, format and role. The table tests compare it row by row with
 * BinaryData's generated lists and cap the total size. The parameterised tests then run once per
 * row, named after its resource, and decode each image to check its format, alpha, dimensions for
 * its role, opaque centre and background corners. Two further tests check the icon's colours at
 * header size and that the pedals' average colours differ.
 */
#include <BinaryData.h>

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Where an image is shown, which picks the size limits that SizeSuitsWhereItIsShown applies.
enum class Role
{
    icon,
    amplifier,
    pedal
};

// One row per embedded block; jpeg selects the expected format, alpha and corner checks.
struct EmbeddedImage
{
    const char* resourceName;
    const char* fileName;
    const char* data;
    int size;
    bool jpeg;
    Role role;
};

const std::vector<EmbeddedImage>& embeddedImages()
{
    // The order must match BinaryData::namedResourceList, as the first table test compares by
    // index. The icon must stay first, as the icon test takes front(), and the ten pedal rows are
    // the count EveryPedalHasItsOwnColour asserts.
    static const std::vector<EmbeddedImage> images {
        { "tonegarthicon_png", "tonegarth-icon.png", BinaryData::tonegarthicon_png, BinaryData::tonegarthicon_pngSize, false, Role::icon },
        { "clean_twin_product_png", "clean_twin_product.png", BinaryData::clean_twin_product_png, BinaryData::clean_twin_product_pngSize, false, Role::amplifier },
        { "vintage_deluxe_product_png", "vintage_deluxe_product.png", BinaryData::vintage_deluxe_product_png, BinaryData::vintage_deluxe_product_pngSize, false, Role::amplifier },
        { "british_stack_product_jpg", "british_stack_product.jpg", BinaryData::british_stack_product_jpg, BinaryData::british_stack_product_jpgSize, true, Role::amplifier },
        { "modern_rectifier_product_jpg", "modern_rectifier_product.jpg", BinaryData::modern_rectifier_product_jpg, BinaryData::modern_rectifier_product_jpgSize, true, Role::amplifier },
        { "boutique_class_a_png", "boutique_class_a.png", BinaryData::boutique_class_a_png, BinaryData::boutique_class_a_pngSize, false, Role::amplifier },
        { "bass_vintage_stack_png", "bass_vintage_stack.png", BinaryData::bass_vintage_stack_png, BinaryData::bass_vintage_stack_pngSize, false, Role::amplifier },
        { "bass_modern_rig_png", "bass_modern_rig.png", BinaryData::bass_modern_rig_png, BinaryData::bass_modern_rig_pngSize, false, Role::amplifier },
        { "comp_png", "comp.png", BinaryData::comp_png, BinaryData::comp_pngSize, false, Role::pedal },
        { "drive_png", "drive.png", BinaryData::drive_png, BinaryData::drive_pngSize, false, Role::pedal },
        { "fuzz_png", "fuzz.png", BinaryData::fuzz_png, BinaryData::fuzz_pngSize, false, Role::pedal },
        { "chorus_png", "chorus.png", BinaryData::chorus_png, BinaryData::chorus_pngSize, false, Role::pedal },
        { "phaser_png", "phaser.png", BinaryData::phaser_png, BinaryData::phaser_pngSize, false, Role::pedal },
        { "tremolo_png", "tremolo.png", BinaryData::tremolo_png, BinaryData::tremolo_pngSize, false, Role::pedal },
        { "delay_png", "delay.png", BinaryData::delay_png, BinaryData::delay_pngSize, false, Role::pedal },
        { "reverb_png", "reverb.png", BinaryData::reverb_png, BinaryData::reverb_pngSize, false, Role::pedal },
        { "bass_comp_png", "bass_comp.png", BinaryData::bass_comp_png, BinaryData::bass_comp_pngSize, false, Role::pedal },
        { "bass_drive_png", "bass_drive.png", BinaryData::bass_drive_png, BinaryData::bass_drive_pngSize, false, Role::pedal },
    };
    return images;
}

juce::Image decode (const EmbeddedImage& image)
{
    // Data that fails to decode comes back as an invalid image, which each caller asserts against
    // before reading pixels.
    return juce::ImageCache::getFromMemory (image.data, image.size);
}

juce::String formatNameOf (const EmbeddedImage& image)
{
    // false makes the stream read the embedded bytes where they lie instead of copying them.
    juce::MemoryInputStream stream (image.data, (size_t) image.size, false);

    // The format is found from the stream's contents; with no match the name is empty and fails
    // the comparison against JPEG or PNG.
    if (auto* format = juce::ImageFileFormat::findImageFormatForStream (stream))
        return format->getFormatName();

    return {};
}

class EmbeddedImageTest : public ::testing::TestWithParam<size_t>
{
protected:
    // The parameter is a row index into the table, supplied by the Range in
    // INSTANTIATE_TEST_SUITE_P.
    const EmbeddedImage& image() const { return embeddedImages()[GetParam()]; }
};

TEST (EmbeddedImages, TableHoldsTheEighteenNamedBlocksInOrder)
{
    const auto& expected = embeddedImages();
    // ASSERT stops the test on a count mismatch, since indexing the generated lists by the table's
    // indices could then read past the shorter one.
    ASSERT_EQ (BinaryData::namedResourceListSize, (int) expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].resourceName);
        EXPECT_STREQ (BinaryData::namedResourceList[i], expected[i].resourceName);
        EXPECT_STREQ (BinaryData::originalFilenames[i], expected[i].fileName);

        int size = 0;
        // The lookup by name must give back the very same pointer, not merely equal bytes.
        EXPECT_EQ (BinaryData::getNamedResource (expected[i].resourceName, size), expected[i].data);
        EXPECT_EQ (size, expected[i].size);
    }
}

TEST (EmbeddedImages, TogetherStayUnderFourMegabytes)
{
    size_t total = 0;

    for (const auto& image : embeddedImages())
        total += (size_t) image.size;

    // Sums the embedded byte sizes, not decoded pixel memory.
    EXPECT_LT (total, (size_t) 4000000);
}

TEST_P (EmbeddedImageTest, IsStoredInTheFormatItsNameGives)
{
    EXPECT_EQ (formatNameOf (image()), image().jpeg ? "JPEG" : "PNG");
}

TEST_P (EmbeddedImageTest, DecodesWithAlphaWhereTheBackgroundIsTransparent)
{
    const auto decoded = decode (image());
    ASSERT_TRUE (decoded.isValid());

    if (image().jpeg)
    {
        // JPEG carries no alpha, so it decodes to RGB; PNGs are expected to decode as ARGB.
        EXPECT_EQ (decoded.getFormat(), juce::Image::RGB);
        EXPECT_FALSE (decoded.hasAlphaChannel());
    }
    else
    {
        EXPECT_EQ (decoded.getFormat(), juce::Image::ARGB);
        EXPECT_TRUE (decoded.hasAlphaChannel());
    }
}

TEST_P (EmbeddedImageTest, SizeSuitsWhereItIsShown)
{
    const auto decoded = decode (image());
    ASSERT_TRUE (decoded.isValid());
    const auto w = decoded.getWidth();
    const auto h = decoded.getHeight();

    // By role: a square icon of 128 to 512 px; amplifiers 1200 to 1600 wide and 600 to 2000 high;
    // pedals 300 to 400 high, at least 200 wide and narrower than tall.
    switch (image().role)
    {
        case Role::icon:
            EXPECT_EQ (w, h);
            EXPECT_GE (w, 128);
            EXPECT_LE (w, 512);
            break;

        case Role::amplifier:
            EXPECT_GE (w, 1200);
            EXPECT_LE (w, 1600);
            EXPECT_GE (h, 600);
            EXPECT_LE (h, 2000);
            break;

        case Role::pedal:
            EXPECT_GE (h, 300);
            EXPECT_LE (h, 400);
            EXPECT_GE (w, 200);
            EXPECT_LT (w, h);
            break;
    }
}

TEST_P (EmbeddedImageTest, SubjectStandsOnItsBackground)
{
    const auto decoded = decode (image());
    ASSERT_TRUE (decoded.isValid());
    const auto right = decoded.getWidth() - 1;
    const auto bottom = decoded.getHeight() - 1;

    // The centre pixel must be fully opaque, so the subject has to cover it.
    EXPECT_EQ (decoded.getPixelAt (right / 2, bottom / 2).getAlpha(), 255);

    for (auto corner : { juce::Point<int> (0, 0), { right, 0 }, { 0, bottom }, { right, bottom } })
    {
        const auto colour = decoded.getPixelAt (corner.x, corner.y);

        // JPEGs have no transparency, so their corners are checked for darkness instead of zero
        // alpha.
        if (image().jpeg)
            EXPECT_LT (colour.getBrightness(), 0.2f) << "a dark studio behind the amplifier";
        else
            EXPECT_EQ (colour.getAlpha(), 0) << "a transparent background";
    }
}

INSTANTIATE_TEST_SUITE_P (EmbeddedImages, EmbeddedImageTest,
                          ::testing::Range ((size_t) 0, embeddedImages().size()),
                          [] (const ::testing::TestParamInfo<size_t>& info)
                          {
                              // Test names come from the resource names, which in this table hold
                              // only letters, digits and underscores, as gtest needs.
                              return std::string (embeddedImages()[info.param].resourceName);
                          });

TEST (EmbeddedImages, IconReadsAsAmberOnDarkAtHeaderSize)
{
    const auto& icon = embeddedImages().front();
    // Scaled to 44 x 44 with high-quality resampling, to judge the icon as it appears at header
    // size.
    const auto small = decode (icon).rescaled (44, 44, juce::Graphics::highResamplingQuality);

    int opaque = 0, amber = 0, dark = 0;

    for (int y = 0; y < small.getHeight(); ++y)
    {
        for (int x = 0; x < small.getWidth(); ++x)
        {
            const auto c = small.getPixelAt (x, y);

            // Pixels below alpha 250 are edges or background and are left out of every count.
            if (c.getAlpha() < 250)
                continue;

            ++opaque;
            // getHue gives 0 to 1, so times 360 gives degrees; amber here means a hue between 20
            // and 50 degrees that is also fairly saturated and bright.
            const auto hueDegrees = c.getHue() * 360.0f;

            if (hueDegrees > 20.0f && hueDegrees < 50.0f && c.getSaturation() > 0.45f && c.getBrightness() > 0.55f)
                ++amber;
            else if (c.getBrightness() < 0.25f)
                ++dark;
        }
    }

    // More than half of the 1936 pixels must be opaque, so that the shares tested below rest on a
    // real sample.
    ASSERT_GT (opaque, 44 * 44 / 2);
    // Over a quarter of the opaque pixels must be amber and over a fifth dark; the else-if counts
    // each pixel as one of these at most.
    EXPECT_GT (amber, opaque / 4);
    EXPECT_GT (dark, opaque / 5);
}

TEST (EmbeddedImages, EveryPedalHasItsOwnColour)
{
    std::vector<juce::Colour> averages;

    for (const auto& image : embeddedImages())
    {
        if (image.role != Role::pedal)
            continue;

        const auto decoded = decode (image);
        ASSERT_TRUE (decoded.isValid());
        double r = 0, g = 0, b = 0;
        int count = 0;

        for (int y = 0; y < decoded.getHeight(); ++y)
        {
            for (int x = 0; x < decoded.getWidth(); ++x)
            {
                const auto c = decoded.getPixelAt (x, y);

                // Only fully opaque pixels are averaged, so the transparent background and blended
                // edges cannot pull every pedal toward the same colour.
                if (c.getAlpha() == 255)
                {
                    r += c.getRed();
                    g += c.getGreen();
                    b += c.getBlue();
                    ++count;
                }
            }
        }

        ASSERT_GT (count, 0);
        averages.push_back (juce::Colour ((juce::uint8) (r / count), (juce::uint8) (g / count), (juce::uint8) (b / count)));
    }

    ASSERT_EQ (averages.size(), (size_t) 10);

    for (size_t i = 0; i < averages.size(); ++i)
    {
        for (size_t j = i + 1; j < averages.size(); ++j)
        {
            // The components are bytes promoted to int, so the differences may be negative; their
            // squares sum to the squared distance, which must exceed 900, a distance over 30.
            const auto dr = averages[i].getRed() - averages[j].getRed();
            const auto dg = averages[i].getGreen() - averages[j].getGreen();
            const auto db = averages[i].getBlue() - averages[j].getBlue();
            EXPECT_GT (dr * dr + dg * dg + db * db, 30 * 30) << "pedals " << i << " and " << j;
        }
    }
}
} // namespace
