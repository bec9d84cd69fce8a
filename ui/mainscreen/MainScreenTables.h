#pragma once

#include "PedalType.h"
#include "RigSettings.h"
#include "ScreenLayout.h"
#include "widgets/ChainStage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

namespace tonegarth::mainscreen
{
/** One entry of a combo box: its item id and text; id 0 stands for a separator. */
struct ListItem
{
    int id;
    const char* text;
};

/** The presets offered (the engine's presets 0 to 4; the two bass rigs are
    only reached by index), the input channels and the amplifier and cabinet
    models. Item id = value + 1. */
extern const std::array<ListItem, 5> presetItems;
extern const std::array<ListItem, 2> inputItems;
extern const std::array<ListItem, 8> ampItems;
extern const std::array<ListItem, 6> cabinetItems;

/** Adds the items in order, a separator where the id is 0. */
template <size_t size>
void addItems (juce::ComboBox& box, const std::array<ListItem, size>& items)
{
    for (const auto& item : items)
    {
        if (item.id == 0)
            box.addSeparator();
        else
            box.addItem (item.text, item.id);
    }
}

//==============================================================================
/** How a dial is bound to its field: field = slider value x scale. */
struct DialBinding
{
    const char* caption;
    std::atomic<float> RigSettings::*field;
    double minimum, maximum, interval;
    const char* suffix;
    float scale;
    /** 0 to 100 in steps of 1, "%", scale 0.01: bound through bindPercentDial. */
    bool percent;
};

/** The ten rig dials in member order: INPUT, THRESHOLD, RELEASE, the six
    amplifier knobs, MASTER. */
extern const std::array<DialBinding, 10> rigDialBindings;

/** Index of the first and one past the last amplifier knob in rigDialBindings. */
constexpr int firstAmpKnob = 3, endAmpKnobs = 9;

/** What the pedal editor shows for one pedal: its title line and the dials
    bound from the left. */
struct EditorPage
{
    const char* title;
    int numDials;
    std::array<DialBinding, ScreenLayout::numEditorDials> dials;
};

/** Indexed by PedalType. */
extern const std::array<EditorPage, numPedalTypes> editorPages;

//==============================================================================
/** The pedals' short names and reference descriptions, indexed by PedalType. */
std::array<juce::String, numPedalTypes> pedalNames();
std::array<juce::String, numPedalTypes> pedalDescriptions();

/** Decodes the ten embedded pedal photographs, indexed by PedalType. */
std::array<juce::Image, numPedalTypes> pedalPhotographs();

/** Delay and reverb follow the amplifier (the strip's POST FX stage); every
    other pedal is a stomp box (STOMPS). */
constexpr bool isPostAmpEffect (int pedal)
{
    return pedal == delay || pedal == reverb;
}

/** The strip's stage that shows a pedal. */
constexpr ChainStage chainStageOf (int pedal)
{
    return isPostAmpEffect (pedal) ? ChainStage::postFx : ChainStage::stomps;
}

/** Shown while no pedal is selected. */
extern const char* const emptyBoardText;
} // namespace tonegarth::mainscreen
