#include "MainScreen.h"

namespace tonegarth
{
namespace
{
const juce::String pedalPrefix ("pedal:");

/** The cards write "pedal:" and one digit; anything much longer is no card's
    and is not parsed. */
constexpr int maxDescriptionLength = 64;

/** The description as text, or empty when it is too long to be a card's. */
juce::String descriptionText (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (! details.description.isString())
        return {};

    const auto text = details.description.toString();
    return text.length() <= maxDescriptionLength ? text : juce::String();
}
} // namespace

bool MainComponent::Impl::isInterestedInDragSource (const SourceDetails& dragSourceDetails)
{
    return descriptionText (dragSourceDetails).startsWith (pedalPrefix);
}

void MainComponent::Impl::itemDragMove (const SourceDetails& dragSourceDetails)
{
    const auto inside = dropZoneArea.contains (dragSourceDetails.localPosition);

    if (inside != dropZoneHighlighted)
    {
        dropZoneHighlighted = inside;
        repaint (dropZoneArea.expanded (5));
    }
}

void MainComponent::Impl::itemDragExit (const SourceDetails&)
{
    if (dropZoneHighlighted)
    {
        dropZoneHighlighted = false;
        repaint (dropZoneArea.expanded (5));
    }
}

// The inside test uses the position alone, whatever lies under the pointer
// there (the library panel covers part of the zone at the opening size).
void MainComponent::Impl::itemDropped (const SourceDetails& dragSourceDetails)
{
    const auto inside = dropZoneArea.contains (dragSourceDetails.localPosition);
    dropZoneHighlighted = false;

    if (inside)
        addPedalToBoard (descriptionText (dragSourceDetails).fromFirstOccurrenceOf (pedalPrefix, false, false).getIntValue());

    repaint (dropZoneArea.expanded (5));
}
} // namespace tonegarth
