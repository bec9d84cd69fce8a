/*
 * Paints the face of the selected amp model: a dark rounded case, a framed inner face, the model's
 * photograph (or a fallback text), a name plate, and a knob strip with captions, screws, a hint
 * line and a pilot light. A per-model style table supplies the texts, colours and the strip's
 * preferred height, and setAmpModel clamps the model so paint and the geometry can index that
 * table and the photograph array directly. knobStripBounds and knobBounds derive the strip and the
 * six knob squares from the component size and model alone, so the painted captions and any knob
 * controls laid over the face use the same numbers.
 */
#include "AmpHero.h"

#include "look/Palette.h"
#include "look/StudioLookAndFeel.h"

#include <BinaryData.h>

namespace tonegarth
{
namespace
{
// What differs between amp models on the face; all colours are ARGB values.
struct AmpFaceStyle
{
    const char* name;
    const char* voicing;
    const char* character;
    float stripRatio; // preferred strip top as a proportion of the inner height
    juce::uint32 accent;
    juce::uint32 stripTop;
    juce::uint32 stripBottom;
    juce::uint32 captionColour;
};

// Caption colours for the knob strip, chosen per model for contrast with the strip gradient.
constexpr juce::uint32 darkCaption = 0xff1b1309;
constexpr juce::uint32 lightCaption = 0xffeee8dc;

// Indexed by AmpModel. The light strips (copper, brit, ivory) take dark captions.
constexpr AmpFaceStyle faceStyles[numAmpModels] = {
    { "VELVET CLEAN",     "WIDE AMERICAN CLEAN", "GLASSY HEADROOM  /  OPEN 2x12",   0.33f, 0xff8a7658, 0xf023292c, 0xf0060809, lightCaption },
    { "COPPER '65",       "TWEED EDGE + BLOOM",  "TOUCH SENSITIVE  /  VINTAGE SAG", 0.5f,  0xffb18545, 0xf0b57d32, 0xf04d2f16, darkCaption },
    { "BRIT STACK",       "BRITISH CRUNCH",      "MID FORWARD  /  CLASSIC 4x12",    0.48f, 0xffc6a25d, 0xf0b99a51, 0xf0483719, darkCaption },
    { "NIGHT LEAD",       "MODERN HIGH GAIN",    "TIGHT LOW END  /  MODERN 4x12",   0.44f, 0xff9b9ea0, 0xf0383b3c, 0xf0090a0a, lightCaption },
    { "IVORY CLASS A",    "BOUTIQUE CLASS A",    "CHIME + BLOOM  /  BOUTIQUE 1x12", 0.34f, 0xffd6c19a, 0xf0c1a36d, 0xf0543f24, darkCaption },
    { "DEEP TUBE 800",    "VINTAGE BASS TUBE",   "WARM FUNDAMENTALS  /  BASS 8x10", 0.42f, 0xff90877b, 0xf071685d, 0xf00b0b0b, lightCaption },
    { "BLUE CURRENT 410", "MODERN BASS PUNCH",   "FAST TRANSIENTS  /  BASS 4x10",   0.39f, 0xff56758c, 0xf03a5363, 0xf0081118, lightCaption },
};

// Left-to-right knob order; paint indexes this with every k below numKnobs, so numKnobs must not
// exceed its length.
constexpr const char* knobCaptions[] = { "GAIN", "BASS", "MID", "TREBLE", "PRESENCE", "VOLUME" };
constexpr int numKnobs = 6;
} // namespace

// The embedded photographs are listed in AmpModel order, because the array is indexed by model
// number.
AmpHero::AmpHero()
    : AmpHero ({ loadImage (BinaryData::clean_twin_product_png, BinaryData::clean_twin_product_pngSize),
                 loadImage (BinaryData::vintage_deluxe_product_png, BinaryData::vintage_deluxe_product_pngSize),
                 loadImage (BinaryData::british_stack_product_jpg, BinaryData::british_stack_product_jpgSize),
                 loadImage (BinaryData::modern_rectifier_product_jpg, BinaryData::modern_rectifier_product_jpgSize),
                 loadImage (BinaryData::boutique_class_a_png, BinaryData::boutique_class_a_pngSize),
                 loadImage (BinaryData::bass_vintage_stack_png, BinaryData::bass_vintage_stack_pngSize),
                 loadImage (BinaryData::bass_modern_rig_png, BinaryData::bass_modern_rig_pngSize) })
{
}

// An invalid image in any slot makes paint show a text instead of that model's photograph.
AmpHero::AmpHero (const std::array<juce::Image, numAmpModels>& photographs)
    : ampImages (photographs)
{
    // The knobs laid over the face must get the mouse, not the face.
    setInterceptsMouseClicks (false, false);
}

AmpHero::~AmpHero() = default;

// Out-of-range models are pulled to the nearest one, e.g. 9 becomes 6 and -1 becomes 0; nothing is
// repainted when the model does not change.
void AmpHero::setAmpModel (int model)
{
    const auto clamped = juce::jlimit (0, numAmpModels - 1, model);

    if (clamped != ampModel)
    {
        ampModel = clamped;
        repaint();
    }
}

// Strip height is 45% of the inner height, held between 86 and 112 px. For a 800 x 400 face and
// model 0: inner height 386, strip height 112, preferred top 7 + 386 * 0.33 = 134.4, bottom limit
// 7 + 386 - 112 - 7 = 274, so the strip is {17, 134.4, 766, 112}. At height 150 with model 1:
// preferred top 75, bottom limit 50, so the top is 50.
juce::Rectangle<float> AmpHero::knobStripBounds() const
{
    // The case leaves a 7 px border on each side around the inner face.
    const auto innerWidth = (float) juce::jmax (getWidth() - 14, 0);
    const auto innerHeight = (float) juce::jmax (getHeight() - 14, 0);

    const auto stripHeight = juce::jlimit (86.0f, 112.0f, innerHeight * 0.45f);
    const auto preferredTop = 7.0f + innerHeight * faceStyles[ampModel].stripRatio;

    // The floor is tested first, so on a very low face the bottom limit wins
    // and the strip may start above 61 px.
    const auto top = preferredTop < 61.0f ? 61.0f
                                          : juce::jmin (preferredTop, (7.0f + innerHeight) - stripHeight - 7.0f);

    // Starting at x 17 with width innerWidth - 20 puts the strip 10 px inside both side edges of
    // the inner face.
    return { 17.0f, top, innerWidth - 20.0f, stripHeight };
}

// With the strip {17, 134.4, 766, 112}: area {35, 141, 730, 98}, row starts at 160 and is 79 high,
// columns are 121 px with the last one 125, side is 62, so knob 0 is {64, 168, 62, 62}.
// Out-of-range indices are clamped like models.
juce::Rectangle<int> AmpHero::knobBounds (int knobIndex) const
{
    const auto index = juce::jlimit (0, numKnobs - 1, knobIndex);
    const auto strip = knobStripBounds();

    const auto areaX = juce::roundToInt (strip.getX()) + 18;
    const auto areaWidth = juce::jmax (juce::roundToInt (strip.getWidth()) - 36, 0);
    const auto areaY = juce::roundToInt (strip.getY()) + 7;
    const auto areaHeight = juce::jmax (juce::roundToInt (strip.getHeight()) - 14, 0);

    // The top band of up to 19 px is left for the caption paint draws 8 px below the strip top.
    const auto captionBand = juce::jmin (19, areaHeight);
    const auto rowY = areaY + captionBand;
    const auto rowHeight = areaHeight - captionBand;

    // The last column takes whatever the integer division left over.
    const auto columnWidth = juce::jmax (areaWidth / numKnobs, 1);
    const auto columnX = areaX + index * columnWidth;
    const auto thisColumnWidth = index == numKnobs - 1 ? areaWidth - (numKnobs - 1) * columnWidth : columnWidth;

    // Squares are one pixel shorter than the row and 8 px narrower than the column, kept between
    // 38 and 62 px.
    const auto side = juce::jlimit (38, 62, juce::jmin (rowHeight - 1, thisColumnWidth - 8));

    return { columnX + (thisColumnWidth - side) / 2, rowY + (rowHeight - side) / 2, side, side };
}

void AmpHero::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    // A zero-sized component paints nothing, which also keeps the later width and height
    // arithmetic non-negative.
    if (width <= 0 || height <= 0)
        return;

    const auto& style = faceStyles[ampModel];
    const auto accent = juce::Colour (style.accent);
    const auto innerWidth = juce::jmax (width - 14, 0);
    const auto innerHeight = juce::jmax (height - 14, 0);

    // Drop shadow, the full size of the component but 4 px lower.
    g.setColour (juce::Colour (0xdb000000));
    g.fillRoundedRectangle (0.0f, 4.0f, (float) width, (float) height, 10.0f);

    const auto body = juce::Rectangle<int> (1, 1, juce::jmax (width - 2, 0), juce::jmax (height - 2, 0)).toFloat();
    juce::ColourGradient bodyGradient (accent, body.getX(), body.getY(),
                                       juce::Colour (Palette::panelDeep), body.getRight(), body.getBottom(), false);
    bodyGradient.addColour (0.32, juce::Colour (0xff29251f));
    g.setGradientFill (bodyGradient);
    g.fillRoundedRectangle (body, 10.0f);

    g.setColour (accent.brighter (0.1f));
    g.drawRoundedRectangle (body, 10.0f, 1.2f);

    const auto inner = juce::Rectangle<int> (7, 7, innerWidth, innerHeight).toFloat();
    // The copper model gets a warmer inner gradient than the shared grey one.
    const auto copper = ampModel == (int) AmpModel::copper65;
    juce::ColourGradient innerGradient (juce::Colour (copper ? 0xff5d4227 : 0xff24231f), inner.getX(), inner.getY(),
                                        juce::Colour (0xff070707), inner.getRight(), inner.getBottom(), false);
    innerGradient.addColour (0.46, juce::Colour (copper ? 0xff8e683c : 0xff45423b));
    g.setGradientFill (innerGradient);
    g.fillRoundedRectangle (inner, 6.0f);

    // The photograph area is inset 8 px horizontally and 5 px vertically within the inner face;
    // the ellipse below is a floor shadow near its bottom.
    const auto photoWidth = juce::jmax (innerWidth - 16, 0);
    const auto photoHeight = juce::jmax (innerHeight - 10, 0);
    const auto photoW = (float) photoWidth;
    const auto photoH = (float) photoHeight;
    g.setColour (juce::Colour (0x6b000000));
    g.fillEllipse (15.0f + photoW * 0.16f,
                   12.0f + photoH - juce::jmax (photoH * 0.12f, 10.0f),
                   photoW * 0.68f,
                   juce::jmax (photoH * 0.14f, 8.0f));

    const auto& image = ampImages[(size_t) ampModel];

    if (image.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // onlyReduceInSize keeps a small photograph at its own size instead of enlarging it.
        g.drawImageWithin (image, 27, 14, juce::jmax (photoWidth - 24, 0), juce::jmax (photoHeight - 4, 0),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
    }
    else
    {
        // Still in the context's default font: nothing has set one yet.
        g.setColour (juce::Colour (Palette::mutedText));
        g.drawText ("AMP ARTWORK UNAVAILABLE", juce::Rectangle<int> (15, 12, photoWidth, photoHeight),
                    juce::Justification::centred, true);
    }

    // Darken only the lower third, where the knob strip sits.
    juce::ColourGradient shade (juce::Colour (0x00000000), inner.getCentreX(), inner.getY(),
                                juce::Colour (0x7a000000), inner.getCentreX(), inner.getBottom(), false);
    // Fully transparent until 68% of the height, then fading to the darkest tone at the bottom.
    shade.addColour (0.68, juce::Colour (0x00000000));
    g.setGradientFill (shade);
    g.fillRoundedRectangle (inner, 6.0f);

    // The name plate grows with the face (39% of the inner width) but stops at 320 px.
    const auto plateWidth = juce::jmin (320.0f, (float) innerWidth * 0.39f);
    const juce::Rectangle<float> plate (18.0f, 17.0f, plateWidth, 48.0f);
    g.setColour (juce::Colour (0xcc000000));
    g.fillRoundedRectangle (plate, 4.0f);
    // Half a pixel inside, so the one-pixel line covers whole pixels.
    g.setColour (accent.withAlpha ((juce::uint8) 0xe6));
    g.drawRoundedRectangle (plate.reduced (0.5f), 4.0f, 1.0f);

    // Text starts 11 px inside the plate and leaves 11 px at its right end.
    const auto textWidth = juce::jmax (juce::roundToInt (plateWidth) - 22, 0);
    g.setColour (juce::Colour (Palette::cream));
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText (style.name, juce::Rectangle<int> (29, 21, textWidth, 23), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (Palette::amber));
    g.setFont (juce::Font (8.0f, juce::Font::bold));
    g.drawText (juce::String (style.voicing) + "  /  " + style.character,
                juce::Rectangle<int> (29, 44, textWidth, 17), juce::Justification::centredLeft, true);

    // The same strip geometry knobBounds uses, so captions and knobs line up with what is drawn
    // here.
    const auto strip = knobStripBounds();
    const auto stripTop = juce::Colour (style.stripTop);
    juce::ColourGradient stripGradient (stripTop, strip.getX(), strip.getY(),
                                        juce::Colour (style.stripBottom), strip.getX(), strip.getBottom(), false);
    stripGradient.addColour (0.48, stripTop.darker (0.25f));
    g.setGradientFill (stripGradient);
    g.fillRoundedRectangle (strip, 5.0f);

    // Seven faint lines divide the strip into eight equal bands, alternating two faint alphas.
    for (int i = 1; i <= 7; ++i)
    {
        g.setColour (juce::Colour (i % 2 == 1 ? 0x03ffffff : 0x06ffffff));
        g.drawHorizontalLine (juce::roundToInt (strip.getY() + (float) i * strip.getHeight() / 8.0f),
                              strip.getX() + 5.0f, strip.getRight() - 5.0f);
    }

    g.setColour (accent.withAlpha ((juce::uint8) 0xe0));
    g.drawRoundedRectangle (strip, 5.0f, 1.2f);
    g.drawHorizontalLine (juce::roundToInt (strip.getY() + 3.0f), strip.getX() + 9.0f, strip.getRight() - 9.0f);

    // One screw head 9 px in from each corner of the strip.
    const juce::Point<float> screws[] = { { strip.getX() + 9.0f, strip.getY() + 9.0f },
                                          { strip.getRight() - 9.0f, strip.getY() + 9.0f },
                                          { strip.getX() + 9.0f, strip.getBottom() - 9.0f },
                                          { strip.getRight() - 9.0f, strip.getBottom() - 9.0f } };

    for (const auto& centre : screws)
    {
        const auto head = juce::Rectangle<float> (6.0f, 6.0f).withCentre (centre);
        g.setColour (juce::Colour (Palette::capBlack));
        g.fillEllipse (head);
        g.setColour (juce::Colour (0xffb3aa98));
        g.drawEllipse (head, 0.8f);
    }

    g.setColour (juce::Colour (style.captionColour));
    g.setFont (juce::Font (8.5f, juce::Font::bold));
    // Captions start one pixel into the caption band that knobBounds reserves 7 px below the strip
    // top.
    const auto captionTop = juce::roundToInt (strip.getY()) + 8;

    for (int k = 0; k < numKnobs; ++k)
    {
        const auto knob = knobBounds (k);
        // Each caption is centred over its knob square rather than its whole column.
        g.drawText (knobCaptions[k], juce::Rectangle<int> (knob.getX(), captionTop, knob.getWidth(), 14),
                    juce::Justification::centred, false);
    }

    // The hint is right-aligned and ends 7 px inside the inner face's right edge, at most 258 px
    // wide.
    const auto hintWidth = juce::jmin (272, innerWidth);
    g.setColour (juce::Colour (Palette::mutedText));
    g.setFont (juce::Font (8.0f, juce::Font::bold));
    // The literal holds UTF-8 bytes, so it is read through CharPointer_UTF8 rather than as plain
    // ASCII.
    g.drawText (juce::String (juce::CharPointer_UTF8 ("DRAG / WHEEL TO TURN  \xe2\x80\xa2  DOUBLE-CLICK TO RESET")),
                juce::Rectangle<int> (14 + innerWidth - hintWidth, 7, juce::jmax (hintWidth - 14, 0), juce::jmin (24, innerHeight)),
                juce::Justification::centredRight, true);

    // Pilot light near the strip's top right corner: a translucent 12 px red halo around a solid 5
    // px core.
    const juce::Point<float> pilot (strip.getRight() - 18.0f, strip.getY() + 12.0f);
    g.setColour (Palette::withAlpha (Palette::red, 0x3d));
    g.fillEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (pilot));
    g.setColour (juce::Colour (Palette::red));
    g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (pilot));
}
} // namespace tonegarth
