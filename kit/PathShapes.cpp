/*
 * Builds paths by value: one call widens a line into an outline to fill, the other scales a shape,
 * and the caller's path stays unchanged.
 */
#include "kit/PathShapes.h"

namespace QM
{
    juce::Path strokedPath (const juce::Path& line, float thickness)
    {
        juce::Path outline;
        juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (outline, line);
        return outline;
    }

    juce::Path fittedPath (juce::Path shape, juce::Rectangle<float> box)
    {
        shape.applyTransform (shape.getTransformToScaleToFit (box, true, juce::Justification::centred));
        return shape;
    }
}
