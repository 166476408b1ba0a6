/*
 * Holds the curve menu's titles and grouped names, and flattens the groups into one list.
 */
#include "engine/dsp/DistortionCurve.h"

const juce::StringArray distortionCategories {
    "Aggressive", "Asymmetric", "Clean", "Experimental", "Rectify", "Saturation", "Utility"
};

// Order matters: group g sits under category g - 1, and a name's flattened position is its curve's
// entry, so "Fat", after two top-level names, is entry 2.
const std::vector<juce::StringArray> distortionCurveNames {
    { "Linear", "Invert" },
    { "Fat", "Shy", "Circle", "Stressed", "Slide", "Fresh", "Sabertooth", "Brickwall" },
    { "Crisp", "Loose", "Ripple", "Dented", "Lifted", "Stinger", "Abrupt", "Rough" },
    { "Amp", "Razor", "Neat Fold", "Bumpy", "Wavy", "Hook" },
    { "Wobbly", "Pixelated", "Mountains", "Comb", "Winding", "Zig Zag", "Bars" },
    { "Triangle-", "Triangle+", "Samurai", "Horns", "Manta", "Gorge", "Spring" },
    { "Pinch", "Cultured", "Plain", "Sharp", "Worn", "Dome" },
    { "Gate", "Rev Gate", "Hard Clip", "Soft Clip" },
};

juce::StringArray allDistortionCurveNames()
{
    juce::StringArray names;
    for (const auto& group : distortionCurveNames)
        names.addArray (group);
    return names;
}
