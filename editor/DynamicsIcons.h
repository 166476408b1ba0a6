#pragma once

#include <juce_graphics/juce_graphics.h>

// The band panel's attack-only and release-only icons: a round-ended arrow about
// 34 by 40 units, pointing up or down, filled with non-zero winding.
juce::Path makeAttackOnlyIcon();
juce::Path makeReleaseOnlyIcon();
