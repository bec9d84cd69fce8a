#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tonegarth::test
{
/** Paints the component with its children into a new image of its size, over
    the given background (transparent by default). */
inline juce::Image render (juce::Component& component, juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, false);
    return image;
}

inline juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

/** True when every channel is within `tolerance` of the expected colour. */
inline bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs ((int) actual.getAlpha() - (int) expected.getAlpha()) <= tolerance
        && std::abs ((int) actual.getRed() - (int) expected.getRed()) <= tolerance
        && std::abs ((int) actual.getGreen() - (int) expected.getGreen()) <= tolerance
        && std::abs ((int) actual.getBlue() - (int) expected.getBlue()) <= tolerance;
}

/** Counts the pixels of an area within `tolerance` of a colour. */
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 0)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isNear (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}

/** Records the repaint requests of the component it is attached to, in the
    component's coordinates (a whole-component request as its bounds). The
    component takes ownership, and must be visible for requests to arrive:
    attaching shows it. */
struct RepaintCounter : juce::CachedComponentImage
{
    static RepaintCounter& attachTo (juce::Component& component)
    {
        auto* counter = new RepaintCounter (component);
        component.setVisible (true);
        component.setCachedComponentImage (counter);
        counter->clear();
        return *counter;
    }

    explicit RepaintCounter (juce::Component& c) : component (c) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.push_back (component.getLocalBounds()); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
    void releaseResources() override {}

    int count() const { return (int) areas.size(); }

    /** The requests for exactly this area. */
    int countOf (juce::Rectangle<int> area) const { return (int) std::count (areas.begin(), areas.end(), area); }

    void clear() { areas.clear(); }

    juce::Component& component;
    std::vector<juce::Rectangle<int>> areas;
};

/** A plain left-button mouse event on `component` at `position`, pressed at `downPosition`. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now, 1, false);
}

inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position)
{
    return mouseEvent (component, position, position);
}

/** Presses and releases the mouse at the component's centre, as a click. */
inline void click (juce::Component& component)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    component.mouseDown (mouseEvent (component, centre));
    component.mouseUp (mouseEvent (component, centre));
}
} // namespace tonegarth::test
