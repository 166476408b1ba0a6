#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The 56 parameters that presets store and apply, in file order: the crossovers
// and master controls, then each band stem for bands 1 to 4, then the switches.
// "bypassAll" is left out, so presets neither store nor change it.
std::vector<juce::String> makePresetParameterIds();
