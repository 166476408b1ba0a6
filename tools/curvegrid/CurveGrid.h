#pragma once

#include "engine/dsp/DistortionCurve.h"

#include <juce_graphics/juce_graphics.h>

// Paints every waveshaper curve as a small plot over u = -5 .. 5 with its menu
// number and name underneath, in menu order, row by row.
class CurveGrid
{
public:
    static constexpr int columns = 6;
    static constexpr int plotSize = 220;
    static constexpr int labelHeight = 30;
    static constexpr int margin = 12;

    juce::Image paint() const;

private:
    static void paintCell (juce::Graphics& g, juce::Rectangle<float> plot, const DistortionCurve& curve);
    static float largestMagnitude (const DistortionCurve& curve);
};
