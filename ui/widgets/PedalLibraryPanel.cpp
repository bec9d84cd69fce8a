/*
 * Builds numPedalTypes cards. Each card gets its PedalType as its drag index and a click handler
 * that passes that index to onAddPedal. CLOSE passes through to onClose. Card state changes only
 * through setPedalOnBoard. resized and the static cardBounds both use an 18 px margin and a header
 * of up to 50 px. cardBounds needs only a size, so other code can find where a card would sit
 * without an instance.
 */
#include "PedalLibraryPanel.h"

#include "look/Palette.h"

namespace tonegarth
{
PedalLibraryPanel::PedalLibraryPanel (const std::array<juce::String, numPedalTypes>& names,
                                      const std::array<juce::String, numPedalTypes>& descriptions,
                                      const std::array<juce::Image, numPedalTypes>& images)
{
    // Opaque is correct because paint fills the whole bounds with a gradient.
    setOpaque (true);

    closeButton.setButtonText ("CLOSE");
    closeButton.onClick = [this] { onCloseClicked(); };
    addAndMakeVisible (closeButton);

    // Library cards neither toggle on click nor form a radio group: their
    // toggle state only mirrors "on the board", set through setPedalOnBoard.
    for (int i = 0; i < numPedalTypes; ++i)
    {
        auto& card = cards[(size_t) i];
        card = makePedalCard (names[(size_t) i], descriptions[(size_t) i], images[(size_t) i]);
        card->setPedalIndex (i);
        // i is captured by value, so each card's lambda keeps its own index.
        card->onClick = [this, i] { onCardClicked (i); };
        addAndMakeVisible (*card);
    }
}

PedalLibraryPanel::~PedalLibraryPanel() = default;

void PedalLibraryPanel::setPedalOnBoard (int index, bool onBoard)
{
    // The unsigned cast also rejects negative indices: −1 becomes a very large value.
    if ((unsigned int) index >= (unsigned int) numPedalTypes)
        return;

    auto& card = *cards[(size_t) index];
    card.setLedOn (onBoard);
    // With dontSendNotification, marking a card does not fire its onClick and so never calls
    // onAddPedal.
    card.setToggleState (onBoard, juce::dontSendNotification);
}

void PedalLibraryPanel::onCloseClicked()
{
    if (onClose)
        onClose();
}

void PedalLibraryPanel::onCardClicked (int index)
{
    if (onAddPedal)
        onAddPedal (index);
}

void PedalLibraryPanel::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff292722), 0.0f, 0.0f,
                                             juce::Colour (0xff0a0a09), 0.0f, (float) height, false));
    g.fillRect (getLocalBounds());

    g.setColour (juce::Colour (0xb2000000));
    // A 5 px dark band and a 1 px amber line form the left edge.
    g.fillRect (0, 0, 5, height);
    g.setColour (juce::Colour (Palette::amber));
    g.fillRect (5, 0, 1, height);

    g.setColour (juce::Colour (Palette::cream));
    g.setFont (juce::Font (21.0f, juce::Font::bold));
    // The title area leaves 112 px on the right for the CLOSE button.
    g.drawText ("PEDAL LIBRARY", juce::Rectangle<int> (22, 17, width - 112, 28), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (Palette::mutedText));
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.drawText ("CLICK A PEDAL TO ADD IT TO THE BOARD", juce::Rectangle<int> (23, 47, width - 44, 18),
                juce::Justification::centredLeft, true);
}

void PedalLibraryPanel::resized()
{
    const auto innerWidth = juce::jmax (0, getWidth() - 36);
    const auto innerHeight = juce::jmax (0, getHeight() - 36);

    const auto headerHeight = juce::jmin (innerHeight, 50);
    const auto closeWidth = juce::jmin (innerWidth, 72);
    // The button is right-aligned in the header. For width 400: innerWidth 364, x = 18 + 364 − 72
    // = 310, height 50 − 10 = 40.
    closeButton.setBounds (18 + innerWidth - closeWidth, 23, closeWidth, juce::jmax (0, headerHeight - 10));

    for (int i = 0; i < numPedalTypes; ++i)
        cards[(size_t) i]->setBounds (cardBounds (getWidth(), getHeight(), i));
}

juce::Rectangle<int> PedalLibraryPanel::cardBounds (int width, int height, int pedal)
{
    const auto innerWidth = juce::jmax (0, width - 36);
    const auto innerHeight = juce::jmax (0, height - 36);
    const auto headerHeight = juce::jmin (innerHeight, 50);

    // The gap below the header shrinks to whatever height is left when the panel is very short.
    const auto gap = juce::jmin (innerHeight - headerHeight, 8);
    const auto rest = innerHeight - headerHeight - gap;
    const auto top = 18 + headerHeight + gap;

    // Rows never get lower than 86 px, so on a short panel the lower rows
    // run past the bottom edge and are clipped.
    const auto columnWidth = (innerWidth - 9) / 2;
    // The 36 px is four 9 px gaps between five rows. For height 700: innerHeight 664, rest 664 −
    // 50 − 8 = 606, rowHeight (606 − 36) / 5 = 114. For width 400, columnWidth (364 − 9) / 2 =
    // 177.
    const auto rowHeight = juce::jmax (86, (rest - 36) / 5);

    // Even pedals go to the left column and odd ones to the right, two per row. Pedal 3 lands in
    // column 1, row 1: x = 18 + 186 = 204, y = top + 123.
    return { 18 + (pedal % 2) * (columnWidth + 9), top + (pedal / 2) * (rowHeight + 9), columnWidth, rowHeight };
}
} // namespace tonegarth
