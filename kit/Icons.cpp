/*
 * Builds the icons as closed outlines of straight edges joined by cubic curves that round the
 * corners, returning a new path on each call.
 */
#include "kit/Icons.h"

namespace QM
{
    juce::Path makeUpDownMarkIcon()
    {
        juce::Path downward;
        downward.startNewSubPath (10.8f, 8.9f);
        downward.lineTo (6.1f, 12.3f);
        downward.cubicTo (5.8f, 12.5f, 5.4f, 12.5f, 5.1f, 12.3f);
        downward.lineTo (0.4f, 8.9f);
        downward.cubicTo (-0.3f, 8.4f, 0.0f, 7.3f, 0.9f, 7.3f);
        downward.lineTo (10.4f, 7.3f);
        downward.cubicTo (11.2f, 7.3f, 11.5f, 8.4f, 10.8f, 8.9f);
        downward.closeSubPath();

        // The upper triangle is the lower one mirrored about the mark's middle.
        juce::Path mark (downward);
        // The flip maps y to 12.5 - y, so the flat edge at 7.3 lands at 5.2 and a gap of 2.1
        // separates the triangles.
        mark.addPath (downward, juce::AffineTransform::verticalFlip (12.5f));
        return mark;
    }

    juce::Path makeRightArrowIcon()
    {
        juce::Path arrow;
        arrow.startNewSubPath (0.0f, 7.6f);
        arrow.lineTo (0.0f, 0.6f);
        arrow.cubicTo (0.0f, 0.0f, 1.1f, -0.2f, 1.6f, 0.3f);
        arrow.lineTo (5.0f, 3.7f);
        arrow.cubicTo (5.2f, 4.0f, 5.2f, 4.3f, 5.0f, 4.5f);
        arrow.lineTo (1.6f, 8.0f);
        arrow.cubicTo (1.1f, 8.5f, 0.0f, 8.2f, 0.0f, 7.6f);
        arrow.closeSubPath();
        return arrow;
    }
}
