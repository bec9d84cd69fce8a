#include "LevelMeter.h"

#include "look/Palette.h"

namespace tonegarth
{
float levelToFraction (float levelDb)
{
    const auto fraction = (levelDb + 60.0f) / 60.0f;
    return fraction < 0.0f ? 0.0f : juce::jmin (fraction, 1.0f);
}

LevelMeter::LevelMeter() = default;

LevelMeter::~LevelMeter() = default;

void LevelMeter::setLevel (float newLevelDb)
{
    // The dead band is measured against the stored level, so a slow creep is
    // still followed, one step in every few calls.
    if (std::abs (newLevelDb - levelDb) > 0.15f)
    {
        levelDb = newLevelDb;
        repaint();
    }
}

void LevelMeter::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    const juce::Rectangle<float> well (2.0f, 2.0f, juce::jmax (width - 4.0f, 0.0f), juce::jmax (height - 4.0f, 0.0f));
    g.setColour (juce::Colour (0xff070a0f));
    g.fillRoundedRectangle (well, 5.0f);

    const juce::Rectangle<float> inner (5.0f, 5.0f,
                                        juce::jmax (well.getWidth() - 6.0f, 0.0f),
                                        juce::jmax (well.getHeight() - 6.0f, 0.0f));
    const auto fraction = levelToFraction (levelDb);
    const auto cut = juce::jmin (inner.getHeight(), inner.getHeight() * (1.0f - fraction));
    const juce::Rectangle<float> bar (5.0f, 5.0f + cut, inner.getWidth(), inner.getHeight() - cut);

    // The gradient spans the whole well, so the colour at a height is fixed
    // and only the bar's length changes with the level.
    juce::ColourGradient gradient (juce::Colour (Palette::red), 5.0f, 2.0f,
                                   juce::Colour (Palette::green), 5.0f, 2.0f + well.getHeight(), false);
    gradient.addColour (0.28, juce::Colour (Palette::amber));
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (bar, 3.0f);

    // Half a pixel inside, so the one-pixel line covers whole pixels.
    g.setColour (juce::Colour (Palette::controlOutline));
    g.drawRoundedRectangle (well.reduced (0.5f), 5.0f, 1.0f);

    for (int i = 1; i <= 5; ++i)
    {
        const auto y = juce::roundToInt (2.0f + well.getHeight() * (float) i / 6.0f);

        if (4.0f < well.getWidth())
            g.drawHorizontalLine (y, 4.0f, well.getWidth());
    }
}
} // namespace tonegarth
