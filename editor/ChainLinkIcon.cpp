/*
 * Computes the icon from centre lines that are then thickened by stroking.
 */
#include "editor/ChainLinkIcon.h"

juce::Path makeChainLinkIcon()
{
    constexpr float width = 50.0f, height = 17.0f, thickness = 3.4f;
    // Half the stroke falls outside a centre line, so this inset puts the outer edges at 0 and at
    // the full width and height. The links' lines span 1.7 to 23.7 and 26.3 to 48.3.
    constexpr float inset = thickness / 2.0f;
    constexpr float linkWidth = 22.0f;
    constexpr float linkHeight = height - thickness;
    constexpr float middle = height / 2.0f;

    // The centre lines of the two links and the bar; stroked into one filled outline.
    juce::Path lines;
    lines.addRoundedRectangle (inset, inset, linkWidth, linkHeight, linkHeight / 2.0f);
    lines.addRoundedRectangle (width - inset - linkWidth, inset, linkWidth, linkHeight, linkHeight / 2.0f);
    lines.startNewSubPath (inset + linkWidth * 0.5f, middle);
    lines.lineTo (width - inset - linkWidth * 0.5f, middle);

    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, lines);
    outline.setUsingNonZeroWinding (true);
    return outline;
}
