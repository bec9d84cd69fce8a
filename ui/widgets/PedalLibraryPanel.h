#pragma once

#include "PedalCard.h"

#include "PedalType.h"

#include <array>
#include <functional>
#include <memory>

namespace tonegarth
{
/** The side panel that offers all ten pedals as cards.

    A click on a card reports that pedal through onAddPedal; CLOSE reports
    through onClose. The panel keeps no pedal state of its own: the owner marks
    the cards of pedals on the board with setPedalOnBoard.
*/
class PedalLibraryPanel : public juce::Component
{
public:
    /** The three arrays are indexed by PedalType. */
    PedalLibraryPanel (const std::array<juce::String, numPedalTypes>& names,
                       const std::array<juce::String, numPedalTypes>& descriptions,
                       const std::array<juce::Image, numPedalTypes>& images);
    ~PedalLibraryPanel() override;

    /** Lights the card's LED and sets its toggle state without sending a click;
        an index outside 0..9 is ignored. */
    void setPedalOnBoard (int index, bool onBoard);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Where a panel of this size puts a pedal's card: two columns, five
        rows under the header. */
    static juce::Rectangle<int> cardBounds (int width, int height, int pedal);

    /** Called with the PedalType of a clicked card. */
    std::function<void (int)> onAddPedal;
    /** Called by the CLOSE button. */
    std::function<void()> onClose;

private:
    void onCloseClicked();
    void onCardClicked (int index);

    juce::TextButton closeButton;
    std::array<std::unique_ptr<PedalCard>, numPedalTypes> cards;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PedalLibraryPanel)
};
} // namespace tonegarth
