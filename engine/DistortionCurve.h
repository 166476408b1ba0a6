#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// One waveshaper transfer curve: y(u) sampled at u = -5 + 0.02 k for k = 0..500,
// with the output compensation that applies at drive 0 and at drive 1.
struct DistortionCurve
{
    static constexpr int lastIndex = 500;

    std::array<float, lastIndex + 1> values {};
    float lowDriveComp = 1.0f;
    float highDriveComp = 1.0f;
};

// The 48 curves in menu order; a band's distIndex n selects entry n - 1.
extern const std::vector<std::reference_wrapper<const DistortionCurve>> distortionCurves;
extern const int distortionCurveCount;

// The seven sub-menu titles and the eight name groups (group 0 is the top level).
extern const juce::StringArray distortionCategories;
extern const std::vector<juce::StringArray> distortionCurveNames;

// All 48 names in curve order, flattened from the groups.
juce::StringArray allDistortionCurveNames();
