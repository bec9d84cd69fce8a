/*
 * Deletes the modal component at index 0, over and over, until the manager counts none.
 */
#include "ModalWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonegarth
{
void closeModalWindows()
{
    auto& modal = *juce::ModalComponentManager::getInstance();

    while (modal.getNumModalComponents() > 0)
        delete modal.getModalComponent (0);
}
} // namespace tonegarth
