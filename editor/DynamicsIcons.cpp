#include "editor/DynamicsIcons.h"

#include <cmath>

namespace
{
    constexpr float width = 34.0f, height = 40.0f, radius = 3.0f;

    // One closed outline around three round-ended strokes of thickness 2 * radius: a
    // shaft from the bottom centre up to the tip and two wings from the tip down to
    // half height. Traced clockwise from the top of the tip.
    juce::Path makeUpwardArrow()
    {
        const auto pi = juce::MathConstants<float>::pi;
        const juce::Point<float> tip { width / 2.0f, radius };
        const juce::Point<float> rightWingEnd { width - radius, height / 2.0f };
        const juce::Point<float> leftWingEnd { radius, height / 2.0f };
        const juce::Point<float> shaftEnd { width / 2.0f, height - radius };

        // The right wing's outer side faces this way (the framework's angles: 0 points
        // up, positive turns clockwise); the left wing mirrors it.
        const auto wing = rightWingEnd - tip;
        const auto outerAngle = std::atan2 (wing.y, wing.x);

        // Where a wing's inner side meets the shaft's side.
        const auto innerStart = rightWingEnd - juce::Point<float> (std::sin (outerAngle), -std::cos (outerAngle)) * radius;
        const auto shaftRight = shaftEnd.x + radius;
        const auto along = (shaftRight - innerStart.x) / -wing.x;
        const auto meetY = innerStart.y - wing.y * along;

        juce::Path arrow;
        arrow.startNewSubPath (tip.x, tip.y - radius);
        arrow.addCentredArc (tip.x, tip.y, radius, radius, 0.0f, 0.0f, outerAngle);
        arrow.addCentredArc (rightWingEnd.x, rightWingEnd.y, radius, radius, 0.0f, outerAngle, outerAngle + pi);
        arrow.lineTo (shaftRight, meetY);
        arrow.addCentredArc (shaftEnd.x, shaftEnd.y, radius, radius, 0.0f, 0.5f * pi, 1.5f * pi);
        arrow.lineTo (width - shaftRight, meetY);
        arrow.addCentredArc (leftWingEnd.x, leftWingEnd.y, radius, radius, 0.0f, pi - outerAngle, 2.0f * pi - outerAngle);
        arrow.addCentredArc (tip.x, tip.y, radius, radius, 0.0f, 2.0f * pi - outerAngle, 2.0f * pi);
        arrow.closeSubPath();
        arrow.setUsingNonZeroWinding (true);
        return arrow;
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
