#include "editor/DynamicsIcons.h"

namespace
{
    constexpr float width = 34.0f, height = 40.0f, thickness = 6.0f;

    // The outline of a stroked shaft and a chevron head, both with round ends. The two
    // strokes run the same way round, so their overlap fills under non-zero winding.
    juce::Path makeUpwardArrow()
    {
        const auto inset = thickness / 2.0f;
        const auto centreX = width / 2.0f;
        const auto wingY = height * 0.5f;

        juce::Path strokes;
        strokes.startNewSubPath (centreX, height - inset);
        strokes.lineTo (centreX, inset);
        strokes.startNewSubPath (inset, wingY);
        strokes.lineTo (centreX, inset);
        strokes.lineTo (width - inset, wingY);

        juce::Path outline;
        juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (outline, strokes);
        outline.setUsingNonZeroWinding (true);
        return outline;
    }
}

juce::Path makeAttackOnlyIcon()
{
    return makeUpwardArrow();
}

juce::Path makeReleaseOnlyIcon()
{
    auto arrow = makeUpwardArrow();
    arrow.applyTransform (juce::AffineTransform::verticalFlip (height));
    return arrow;
}
