#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <vector>

// One waveshaper transfer curve: y(u) sampled at u = -5 + 0.02 k for k = 0..500,
// with the output compensation that applies at drive 0 and at drive 1.
struct DistortionCurve
{
    static constexpr int lastIndex = 500;
    static constexpr float inputLimit = 5.0f;

    std::array<float, lastIndex + 1> values {};
    float lowDriveComp = 1.0f;
    float highDriveComp = 1.0f;
};

inline constexpr int distortionCurveCount = 48;

// The curves in menu order; a band's distIndex n selects entry n - 1.
// Constant data (see DistortionCurveData.cpp), safe to read from any static initialiser.
extern const std::array<DistortionCurve, distortionCurveCount> distortionCurves;

// The seven sub-menu titles and the eight name groups (group 0 is the top level).
// Built at load; read them from constructors, not from other static initialisers.
extern const juce::StringArray distortionCategories;
extern const std::vector<juce::StringArray> distortionCurveNames;

// All 48 names in curve order, flattened from the groups.
juce::StringArray allDistortionCurveNames();

// The curve for a distIndex parameter value (truncated); anything outside
// 1..distortionCurveCount, NaN included, falls back to the first curve.
inline const DistortionCurve& distortionCurveForIndex (float distIndex) noexcept
{
    if (distIndex >= 1.0f && distIndex < (float) (distortionCurveCount + 1))
        return distortionCurves[(size_t) ((int) distIndex - 1)];

    return distortionCurves[0];
}

// The one lookup rule of the audio path and the curve display: u is limited to
// [-5, 5] (NaN reads as -5), then the two neighbouring samples are blended.
inline float evaluateDistortionCurve (const DistortionCurve& curve, float u) noexcept
{
    const float limited = u > -DistortionCurve::inputLimit ? std::min (u, DistortionCurve::inputLimit)
                                                           : -DistortionCurve::inputLimit;
    const float position = (limited + 5.0f) * (float) DistortionCurve::lastIndex / 10.0f;
    const int index = (int) position;
    const float fraction = position - (float) index;
    const float below = curve.values[(size_t) std::clamp (index, 0, DistortionCurve::lastIndex)];
    const float above = curve.values[(size_t) std::clamp (index + 1, 0, DistortionCurve::lastIndex)];

    if (fraction >= 1.0f)
        return above;

    return (1.0f - fraction) * below + fraction * above;
}

// Output compensation for a drive parameter in 0..1: blends from lowDriveComp at
// drive 0 to highDriveComp at drive 1, linear in the reciprocal of the drive factor.
inline float driveCompensation (const DistortionCurve& curve, float drive) noexcept
{
    const float driveFactor = 1.0f + 4.0f * drive;
    const float t = 1.0f - (5.0f / driveFactor - 1.0f) * 0.25f;

    if (t >= 1.0f)
        return curve.highDriveComp;

    return (1.0f - t) * curve.lowDriveComp + t * curve.highDriveComp;
}
