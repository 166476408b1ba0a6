#pragma once

#include <juce_graphics/juce_graphics.h>

namespace QM
{
    // The kit's vector icons, in their own units; callers always fit them into a box
    // with their proportions kept.

    // Two rounded triangles, one above the other: a drop-down box's up/down mark.
    juce::Path makeUpDownMarkIcon();

    // A rounded triangle pointing right: sub-menu items, preset stepping.
    juce::Path makeRightArrowIcon();
}
