#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tonegarth
{
/** The main window's content: it owns the main screen, which owns the audio
    engine, and keeps it filling the window. */
class MainComponent : public juce::Component
{
public:
    MainComponent();
    ~MainComponent() override;

    void resized() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
} // namespace tonegarth
