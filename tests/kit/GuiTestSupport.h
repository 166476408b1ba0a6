#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Helpers for headless component tests: paint into an image, read pixels back,
// build mouse events by hand.
namespace guitest
{
    using PixelTest = std::function<bool (juce::Colour)>;

    // The component and its children, painted by the software renderer.
    inline juce::Image paint (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    // Matches fully opaque pixels of exactly this colour (antialiased edges never match).
    inline PixelTest opaque (juce::Colour colour)
    {
        return [colour] (juce::Colour pixel) { return pixel.getARGB() == colour.getARGB(); };
    }

    // Matches pixels close to this colour in every channel, alpha included.
    inline PixelTest near (juce::Colour colour, int tolerance = 3)
    {
        return [colour, tolerance] (juce::Colour pixel)
        {
            return std::abs ((int) pixel.getAlpha() - (int) colour.getAlpha()) <= tolerance
                && std::abs ((int) pixel.getRed() - (int) colour.getRed()) <= tolerance
                && std::abs ((int) pixel.getGreen() - (int) colour.getGreen()) <= tolerance
                && std::abs ((int) pixel.getBlue() - (int) colour.getBlue()) <= tolerance;
        };
    }

    inline PixelTest anyInk()
    {
        return [] (juce::Colour pixel) { return pixel.getAlpha() > 0; };
    }

    inline int countPixels (const juce::Image& image, juce::Rectangle<int> region, const PixelTest& test)
    {
        int count = 0;
        region = region.getIntersection (image.getBounds());

        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++count;

        return count;
    }

    inline int countPixels (const juce::Image& image, const PixelTest& test)
    {
        return countPixels (image, image.getBounds(), test);
    }

    // The smallest rectangle holding every matching pixel of the region; empty when none match.
    inline juce::Rectangle<int> boundsOf (const juce::Image& image, juce::Rectangle<int> region, const PixelTest& test)
    {
        juce::Rectangle<int> bounds;
        region = region.getIntersection (image.getBounds());

        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                              : bounds.getUnion ({ x, y, 1, 1 });

        return bounds;
    }

    inline juce::Rectangle<int> boundsOf (const juce::Image& image, const PixelTest& test)
    {
        return boundsOf (image, image.getBounds(), test);
    }

    inline bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    // Attached to a component (setCachedComponentImage), counts the repaints asked of
    // it; the component then paints nothing itself.
    class RepaintRecorder : public juce::CachedComponentImage
    {
    public:
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++requests; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++requests; return true; }
        void releaseResources() override {}

        int requests = 0;
    };

    // A press at a position in the component's own coordinates.
    inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks, false };
    }

    // The mouse at a position in the window of a component that is on the desktop, as
    // the window's own events would move it: the framework finds the component under it,
    // sends enters, exits, presses, drags and releases, and counts clicks by the time
    // (milliseconds) given.
    inline void moveMouseInWindow (juce::Component& windowed, juce::Point<float> position, bool buttonDown, juce::int64 time)
    {
        windowed.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                              buttonDown ? juce::ModifierKeys::leftButtonModifier : 0,
                                              juce::MouseInputSource::defaultPressure,
                                              juce::MouseInputSource::defaultOrientation, time);
    }

    // A horizontal drag in a component's window: a press, ten steps and a release, 20 ms
    // apart. It starts a second after the time given, which it advances to its end, so
    // that no two drags make a double click.
    inline void dragInWindow (juce::Component& windowed, juce::Point<float> start, float distance, juce::int64& time)
    {
        time += 1000;
        auto mouseAt = [&] (juce::Point<float> position, bool buttonDown)
        {
            time += 20;
            moveMouseInWindow (windowed, position, buttonDown, time);
        };

        mouseAt (start, false);
        mouseAt (start, true);
        for (int step = 1; step <= 10; ++step)
            mouseAt (start.translated (distance * (float) step / 10.0f, 0.0f), true);
        mouseAt (start.translated (distance, 0.0f), false);
    }
}
