#pragma once

#include <juce_graphics/juce_graphics.h>

// The band lock's icon: a chain link, two rounded links joined by a bar, about
// 50 by 17 units, filled with non-zero winding.
juce::Path makeChainLinkIcon();
