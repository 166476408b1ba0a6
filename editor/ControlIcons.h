#pragma once

#include <juce_graphics/juce_graphics.h>

// The icons of the top bar and the settings panel, in their own units; the path
// button looks fit them into their buttons with their proportions kept.

// A gear with a round hole: the settings and custom-theme buttons.
juce::Path makeGearIcon();

// Two curved arrows chasing each other round a circle: the randomise button.
juce::Path makeRandomiseIcon();

// A wide outline of as many adjacent pass-band arches as there are bands (1 to 4;
// any other count draws four), about 97 x 28 units.
juce::Path makeBandCountIcon (int bandCount);

// The outline of a square with rounded corners, 19 x 19 units: a tick box.
juce::Path makeTickBoxIcon();

// A check mark of about 9 x 9 units, drawn inside the tick box.
juce::Path makeTickIcon();
