#pragma once

#include <juce_graphics/juce_graphics.h>

namespace QM
{
    // The area a line covers when drawn at a thickness with rounded joints and ends,
    // as a shape to fill: how the kit's artwork is built from simple lines.
    juce::Path strokedPath (const juce::Path& line, float thickness);

    // The shape scaled to fit the box with its proportions kept, centred in it.
    juce::Path fittedPath (juce::Path shape, juce::Rectangle<float> box);
}
