/*
 * Checks the distortion curve tables against their stated shapes, then the code that reads them.
 * The expectations are largely data: arrays of points, crossings, extremes, symmetries, shapes and
 * rules refer to a curve by name, and one test loops over each array. Names are resolved to a
 * position in the name list, which then indexes distortionCurves, so both must keep the same
 * order; the name tests pin it. Inputs run from -5 to 5, and inputAt and indexAt convert between
 * an input and its table index. The later tests cover interpolation, input limits, drive
 * compensation and lookup by menu item ID.
 */
#include "engine/dsp/DistortionCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr int lastIndex = DistortionCurve::lastIndex;
// Distance in u between neighbouring samples. It is the inverse of the 50 samples per unit written
// into inputAt and indexAt, so the three have to change together.
constexpr float step = 0.02f;

float inputAt (int k) { return (float) (k - lastIndex / 2) / 50.0f; }
// Undoes inputAt as long as the middle index is 250, which is what 5.0 * 50.0 assumes. Rounding
// matters because a product such as (0.58 + 5) * 50 can land just under 279, and truncation would
// then pick the sample before. Inputs off the grid go to the nearest sample: 0.964 becomes 298.2,
// so index 298, which is u = 0.96.
int indexAt (double u) { return (int) std::lround ((u + 5.0) * 50.0); }

// A name that is not in the list has index -1. That is reported as a failure, and the index is
// then raised to 0 so that callers still get a valid table position; further failures for the same
// name therefore describe curve 0.
int curveIndex (const char* name)
{
    const auto index = allDistortionCurveNames().indexOf (name);
    EXPECT_GE (index, 0) << name;
    return juce::jmax (0, index);
}

const DistortionCurve& curveNamed (const char* name) { return distortionCurves[(size_t) curveIndex (name)]; }

// Goes through the evaluator instead of reading a sample, so it also accepts inputs between
// samples, such as the 1.45 and 1.49 tested around a crossing at 1.47.
float valueAt (const char* name, double u) { return evaluateDistortionCurve (curveNamed (name), (float) u); }

// Values the curve designs promise, as (curve, u, y, decimals); y is met to the rounding of its decimals.
struct StatedValue
{
    const char* curve;
    double u;
    double y;
    int decimals;
};

// Curves that also stand in symmetricCurves are listed here for positive inputs only, since the
// symmetry test ties their other half to this one. The curves without that symmetry, such as
// Crisp, Loose or Spring, have entries on both sides of 0.
const StatedValue statedValues[] = {
    { "Fat", 0.2, 0.841, 3 }, { "Fat", 0.5, 0.934, 3 }, { "Fat", 1, 0.978, 3 }, { "Fat", 2, 0.996, 3 }, { "Fat", 3, 0.998, 3 }, { "Fat", 5, 1, 3 },
    { "Shy", 0.2, 0.602, 3 }, { "Shy", 0.58, 0.808, 3 }, { "Shy", 1.12, 0.781, 3 }, { "Shy", 2, 0.804, 3 }, { "Shy", 3, 0.858, 3 }, { "Shy", 5, 1, 3 },
    { "Stressed", 0.2, 0.892, 3 }, { "Stressed", 0.5, 0.938, 3 }, { "Stressed", 1, 0.958, 3 }, { "Stressed", 2, 0.971, 3 }, { "Stressed", 3, 0.982, 3 }, { "Stressed", 5, 1, 3 },
    { "Slide", 0.2, 0.896, 3 }, { "Slide", 0.32, 1, 3 }, { "Slide", 0.5, 0.933, 3 }, { "Slide", 1, 0.382, 3 }, { "Slide", 2, -0.306, 3 }, { "Slide", 3, -0.676, 3 }, { "Slide", 5, -1, 3 },
    { "Fresh", 0.2, 0.878, 3 }, { "Fresh", 0.36, 1, 3 }, { "Fresh", 0.9, 0.2, 3 }, { "Fresh", 1.62, 1, 3 }, { "Fresh", 2, 0.867, 3 }, { "Fresh", 3, 0.114, 3 }, { "Fresh", 3.4, 0, 3 }, { "Fresh", 5, 1, 3 },
    { "Sabertooth", 0.2, 0.605, 3 }, { "Sabertooth", 0.38, 0.362, 3 }, { "Sabertooth", 1, 0.624, 3 }, { "Sabertooth", 2, 0.812, 3 }, { "Sabertooth", 3, 0.913, 3 }, { "Sabertooth", 5, 1, 3 },
    { "Crisp", -0.2, -0.122, 3 }, { "Crisp", -0.5, -0.306, 3 }, { "Crisp", -1, -0.465, 3 }, { "Crisp", -2, -0.606, 3 }, { "Crisp", -3, -0.737, 3 }, { "Crisp", -5, -1, 3 },
    { "Crisp", 0.2, 0.197, 3 }, { "Crisp", 0.5, 0.491, 3 }, { "Crisp", 1, 0.871, 3 }, { "Crisp", 2, 0.930, 3 }, { "Crisp", 3, 0.962, 3 }, { "Crisp", 5, 1, 3 },
    { "Loose", 0.2, 0.073, 3 }, { "Loose", 0.5, 0.363, 3 }, { "Loose", 1, 0.670, 3 }, { "Loose", 2, 0.763, 3 }, { "Loose", 3, 0.845, 3 }, { "Loose", 5, 1, 3 },
    { "Loose", -0.2, -0.064, 3 }, { "Loose", -1, -0.417, 3 }, { "Loose", -2, -0.791, 3 }, { "Loose", -2.4, -0.847, 3 }, { "Loose", -5, -0.465, 3 },
    { "Ripple", 0.2, 0.378, 3 }, { "Ripple", 0.5, 0.740, 3 }, { "Ripple", 1, 0.913, 3 }, { "Ripple", 2, 0.945, 3 }, { "Ripple", 5, 1, 3 },
    { "Ripple", -0.3, -0.712, 3 }, { "Ripple", -0.46, -0.399, 3 }, { "Ripple", -1, -0.861, 3 }, { "Ripple", -2, -0.940, 3 }, { "Ripple", -5, -1, 3 },
    { "Dented", -0.2, -0.863, 3 }, { "Dented", -0.5, -0.974, 3 }, { "Dented", -1, -1, 3 }, { "Dented", -5, -1, 3 },
    { "Dented", 0.2, 0.735, 3 }, { "Dented", 0.56, 0.922, 3 }, { "Dented", 1, 0.841, 3 }, { "Dented", 2, 0.631, 3 }, { "Dented", 3, 0.507, 3 }, { "Dented", 5, 0.442, 3 },
    { "Lifted", -0.2, -0.305, 3 }, { "Lifted", -1, -0.338, 3 }, { "Lifted", -2, -0.354, 3 }, { "Lifted", -5, -0.375, 3 },
    { "Lifted", 0.2, 0.405, 3 }, { "Lifted", 0.5, 0.755, 3 }, { "Lifted", 1, 0.924, 3 }, { "Lifted", 2, 0.959, 3 }, { "Lifted", 5, 1, 3 },
    { "Stinger", 0.2, 0.169, 3 }, { "Stinger", 0.58, 0.495, 3 }, { "Stinger", 0.76, 0.460, 3 }, { "Stinger", 1, 0.477, 3 }, { "Stinger", 2, 0.780, 3 }, { "Stinger", 3, 0.897, 3 }, { "Stinger", 5, 1, 3 },
    { "Stinger", -0.58, -1, 3 }, { "Stinger", -2, -0.621, 3 }, { "Stinger", -5, 1, 3 },
    { "Abrupt", 0.2, 0.114, 3 }, { "Abrupt", 0.5, 0.212, 3 }, { "Abrupt", 1, 0.325, 3 }, { "Abrupt", 2, 0.932, 3 }, { "Abrupt", 3, 0.968, 3 }, { "Abrupt", 5, 1, 3 },
    { "Abrupt", -0.54, -1, 3 }, { "Abrupt", -1.38, 0.408, 3 }, { "Abrupt", -2.18, -0.354, 3 }, { "Abrupt", -2.96, 0.410, 3 }, { "Abrupt", -5, -1, 3 },
    { "Amp", 0.2, 0.253, 3 }, { "Amp", 0.5, 0.515, 3 }, { "Amp", 1, 0.779, 3 }, { "Amp", 2, 0.933, 3 }, { "Amp", 3, 0.972, 3 }, { "Amp", 5, 1, 3 },
    { "Razor", 0.2, 0.422, 3 }, { "Razor", 0.5, 0.816, 3 }, { "Razor", 1, 0.920, 3 }, { "Razor", 5, 1, 3 },
    { "Neat Fold", 0.2, 0.765, 3 }, { "Neat Fold", 0.4, 1.360, 3 }, { "Neat Fold", 0.6, 1.742, 3 }, { "Neat Fold", 0.8, 1.942, 3 },
    { "Neat Fold", 1, 2, 3 }, { "Neat Fold", 2, 0, 3 }, { "Neat Fold", 3, -2, 3 }, { "Neat Fold", 4, 0, 3 }, { "Neat Fold", 5, 2, 3 },
    { "Bumpy", 0.2, 0.422, 3 }, { "Bumpy", 0.5, 0.764, 3 }, { "Bumpy", 1, 0.974, 3 }, { "Bumpy", 1.34, 1, 3 }, { "Bumpy", 3, 0.803, 3 }, { "Bumpy", 5, -1, 3 },
    { "Wavy", 0.2, 0.086, 3 }, { "Wavy", 0.4, 0.133, 3 }, { "Wavy", 0.5, 0.150, 3 }, { "Wavy", 1, 0.199, 3 }, { "Wavy", 1.6, 0.266, 3 }, { "Wavy", 2, 0.399, 3 }, { "Wavy", 5, 1, 3 },
    { "Hook", 0.2, 0.361, 3 }, { "Hook", 0.38, 0.492, 3 }, { "Hook", 0.5, 0.389, 3 }, { "Hook", 1, -0.646, 3 }, { "Hook", 2.22, -0.930, 3 }, { "Hook", 3, -0.846, 3 }, { "Hook", 5, 1, 3 },
    { "Wobbly", 0.2, 0.103, 3 }, { "Wobbly", 0.4, 0.023, 3 }, { "Wobbly", 1, 0.221, 3 }, { "Wobbly", 2, 0.280, 3 }, { "Wobbly", 3, 0.732, 3 }, { "Wobbly", 5, 1, 3 },
    { "Comb", 0.5, 1, 3 }, { "Comb", 1, 0.115, 3 }, { "Comb", 1.5, 1, 3 }, { "Comb", 2, 0.099, 3 }, { "Comb", 2.5, 1, 3 }, { "Comb", 3, 0.081, 3 },
    { "Comb", 3.5, 1, 3 }, { "Comb", 4, 0.058, 3 }, { "Comb", 4.5, 1, 3 }, { "Comb", 5, 0, 3 },
    { "Winding", 0.2, -0.376, 3 }, { "Winding", 0.5, -0.604, 3 }, { "Winding", 0.9, 1, 3 }, { "Winding", 1.6, 0.044, 3 }, { "Winding", 2.28, 0.889, 3 },
    { "Winding", 2.9, -0.752, 3 }, { "Winding", 3.38, 0.378, 3 }, { "Winding", 4.16, -0.524, 3 }, { "Winding", 5, 1, 3 },
    { "Samurai", 0.2, -0.027, 3 }, { "Samurai", 0.5, -0.172, 3 }, { "Samurai", 1, -0.658, 3 }, { "Samurai", 2, -0.874, 3 }, { "Samurai", 3, -0.938, 3 }, { "Samurai", 5, -1, 3 },
    { "Horns", 0.2, 0.572, 3 }, { "Horns", 0.7, 0.789, 3 }, { "Horns", 2.78, 0.640, 3 }, { "Horns", 5, 1, 3 },
    { "Manta", 0.2, -0.064, 3 }, { "Manta", 0.6, -0.871, 3 }, { "Manta", 0.82, -0.489, 3 }, { "Manta", 1, -0.543, 3 }, { "Manta", 2, -0.794, 3 }, { "Manta", 3, -0.903, 3 }, { "Manta", 5, -1, 3 },
    { "Gorge", -0.5, 0.046, 3 }, { "Gorge", -1, 0.092, 3 }, { "Gorge", -1.7, 0.148, 3 }, { "Gorge", -5, 0.148, 3 },
    { "Gorge", 0.2, 0.054, 3 }, { "Gorge", 0.5, 0.091, 3 }, { "Gorge", 1, 0.235, 3 }, { "Gorge", 1.4, 0.262, 3 }, { "Gorge", 1.6, 0.399, 3 }, { "Gorge", 2, 0.435, 3 },
    { "Gorge", 3, 0.525, 3 }, { "Gorge", 3.2, 0.549, 3 }, { "Gorge", 3.6, 0.838, 3 }, { "Gorge", 5, 1, 3 },
    { "Spring", -0.2, -0.272, 3 }, { "Spring", -0.5, -0.569, 3 }, { "Spring", -1, -0.803, 3 }, { "Spring", -2, -0.875, 3 }, { "Spring", -3, -0.923, 3 }, { "Spring", -5, -1, 3 },
    { "Spring", 0.56, -1, 3 }, { "Spring", 1.12, 0, 3 }, { "Spring", 1.66, -1, 3 }, { "Spring", 2.22, 0, 3 }, { "Spring", 2.78, -1, 3 }, { "Spring", 3.34, 0, 3 },
    { "Spring", 3.88, -1, 3 }, { "Spring", 4.44, 0, 3 }, { "Spring", 5, -1, 3 },
    { "Pinch", 0.2, 0.108, 3 }, { "Pinch", 0.5, 0.250, 3 }, { "Pinch", 1, 0.453, 3 }, { "Pinch", 2, 0.639, 3 }, { "Pinch", 3, 0.760, 3 }, { "Pinch", 5, 1, 3 },
    { "Cultured", 0.2, 0.071, 3 }, { "Cultured", 0.5, 0.158, 3 }, { "Cultured", 1, 0.280, 3 }, { "Cultured", 2, 0.489, 3 }, { "Cultured", 3, 0.673, 3 }, { "Cultured", 5, 1, 3 },
    { "Plain", 0.2, 0.310, 3 }, { "Plain", 0.5, 0.678, 3 }, { "Plain", 1, 0.890, 3 }, { "Plain", 2, 0.973, 3 }, { "Plain", 3, 0.988, 3 }, { "Plain", 5, 1, 3 },
    { "Sharp", 0.2, 0.333, 3 }, { "Sharp", 0.5, 0.832, 3 }, { "Sharp", 0.62, 0.999, 3 }, { "Sharp", 1, 0.969, 3 }, { "Sharp", 2, 0.870, 3 }, { "Sharp", 3, 0.764, 3 }, { "Sharp", 5, 0.548, 3 },
    { "Worn", 0.2, 0.033, 3 }, { "Worn", 0.5, 0.101, 3 }, { "Worn", 1, 0.201, 3 }, { "Worn", 2, 0.400, 3 }, { "Worn", 3, 0.594, 3 }, { "Worn", 5, 1, 3 },
    { "Gate", 0.26, 0, 6 }, { "Gate", 0.3, 0.000306, 6 }, { "Gate", 0.4, 0.006287, 6 },
    { "Gate", 0.5, 0.023, 3 }, { "Gate", 1, 0.132, 3 }, { "Gate", 2, 0.349, 3 }, { "Gate", 3, 0.566, 3 }, { "Gate", 5, 1, 3 },
    { "Rev Gate", 0.34, 0.292, 3 }, { "Rev Gate", 0.5, 0.162, 3 }, { "Rev Gate", 0.6, 0.044, 3 }, { "Rev Gate", 0.7, 0.012, 3 }, { "Rev Gate", 0.88, 0, 3 },
    { "Soft Clip", 0.72, 0.720, 3 }, { "Soft Clip", 0.8, 0.772, 3 }, { "Soft Clip", 1, 0.847, 3 }, { "Soft Clip", 1.4, 0.929, 3 },
    { "Soft Clip", 1.8, 0.974, 3 }, { "Soft Clip", 2, 0.988, 3 }, { "Soft Clip", 2.5, 1, 3 },
};

// Places where a curve changes sign, found within one sample step either side.
struct ZeroCrossing
{
    const char* curve;
    double u;
};

// Each position has an odd hundredth, so it lies between two samples: 1.47 is between those at
// 1.46 and 1.48. For the odd curves only the positive crossings are given.
const ZeroCrossing zeroCrossings[] = {
    { "Slide", 1.47 }, { "Hook", 0.67 }, { "Hook", 4.37 }, { "Bumpy", 3.51 }, { "Stinger", -3.19 },
    { "Abrupt", -1.01 }, { "Abrupt", -1.77 }, { "Abrupt", -2.55 }, { "Abrupt", -3.33 },
    { "Winding", 0.67 }, { "Winding", 2.61 }, { "Winding", 3.21 }, { "Winding", 3.71 }, { "Winding", 4.67 },
};

// A stated peak or dip: the extreme of the curve over [from, to] lies within one step of u.
struct Extreme
{
    const char* curve;
    // The window has to shut out other parts of the curve that go further. Hook peaks at 0.38 with
    // 0.492 but reaches 1 at u = 5, so its window ends at 0.67, where the curve crosses zero.
    double u, from, to;
    bool isMaximum;
};

const Extreme extremes[] = {
    { "Shy", 0.58, 0.2, 1, true }, { "Shy", 1.12, 0.58, 2, false },
    { "Slide", 0.32, 0, 1, true },
    { "Fresh", 0.36, 0, 0.9, true }, { "Fresh", 0.9, 0.36, 1.62, false }, { "Fresh", 1.62, 0.9, 3.4, true }, { "Fresh", 3.4, 1.62, 5, false },
    { "Sabertooth", 0.2, 0, 0.38, true }, { "Sabertooth", 0.38, 0.2, 1, false },
    { "Loose", -2.4, -5, 0, false },
    { "Ripple", -0.3, -0.46, 0, false }, { "Ripple", -0.46, -1, -0.3, true },
    { "Dented", 0.56, 0, 5, true },
    { "Stinger", -0.58, -1, 0, false }, { "Stinger", 0.58, 0.2, 0.76, true }, { "Stinger", 0.76, 0.58, 1, false },
    { "Abrupt", -0.54, -1.01, 0, false }, { "Abrupt", -1.38, -1.77, -1.01, true }, { "Abrupt", -2.18, -2.55, -1.77, false }, { "Abrupt", -2.96, -3.33, -2.55, true },
    { "Bumpy", 1.34, 0, 3, true },
    { "Hook", 0.38, 0, 0.67, true }, { "Hook", 2.22, 0.67, 4.37, false },
    { "Wobbly", 0.2, 0, 0.4, true }, { "Wobbly", 0.4, 0.2, 1, false },
    { "Comb", 1, 0.5, 1.5, false }, { "Comb", 2, 1.5, 2.5, false }, { "Comb", 3, 2.5, 3.5, false }, { "Comb", 4, 3.5, 4.5, false },
    { "Winding", 0.9, 0.67, 1.6, true }, { "Winding", 2.28, 1.6, 2.61, true },
    { "Horns", 0.7, 0, 2.78, true }, { "Horns", 2.78, 0.7, 5, false },
    { "Manta", 0.6, 0.2, 0.82, false }, { "Manta", 0.82, 0.6, 1, true },
    { "Sharp", 0.62, 0, 5, true },
    { "Rev Gate", 0.34, 0, 0.88, true },
};

// Odd means f(-u) = -f(u), even means f(-u) = f(u). The rectifying curves in the list are the even
// ones.
enum class Symmetry { odd, even };

struct SymmetricCurve
{
    const char* curve;
    Symmetry symmetry;
    // Largest difference allowed between a sample and its mirrored partner. At 1e-7 that leaves
    // room for little more than float rounding; Neat Fold alone is given 0.003.
    float tolerance;
};

const SymmetricCurve symmetricCurves[] = {
    { "Linear", Symmetry::odd, 1e-7f }, { "Invert", Symmetry::odd, 1e-7f }, { "Fat", Symmetry::odd, 1e-7f }, { "Shy", Symmetry::odd, 1e-7f },
    { "Circle", Symmetry::odd, 1e-7f }, { "Stressed", Symmetry::odd, 1e-7f }, { "Slide", Symmetry::odd, 1e-7f }, { "Fresh", Symmetry::odd, 1e-7f },
    { "Sabertooth", Symmetry::odd, 1e-7f }, { "Brickwall", Symmetry::odd, 1e-7f }, { "Amp", Symmetry::odd, 1e-7f }, { "Razor", Symmetry::odd, 1e-7f },
    { "Neat Fold", Symmetry::odd, 0.003f }, { "Bumpy", Symmetry::odd, 1e-7f }, { "Wavy", Symmetry::odd, 1e-7f }, { "Hook", Symmetry::odd, 1e-7f },
    { "Wobbly", Symmetry::odd, 1e-7f }, { "Pixelated", Symmetry::odd, 1e-7f }, { "Mountains", Symmetry::odd, 1e-7f }, { "Comb", Symmetry::odd, 1e-7f },
    { "Winding", Symmetry::odd, 1e-7f }, { "Zig Zag", Symmetry::odd, 1e-7f }, { "Bars", Symmetry::odd, 1e-7f }, { "Triangle-", Symmetry::even, 1e-7f },
    { "Triangle+", Symmetry::even, 1e-7f }, { "Samurai", Symmetry::even, 1e-7f }, { "Horns", Symmetry::even, 1e-7f }, { "Manta", Symmetry::even, 1e-7f },
    { "Pinch", Symmetry::odd, 1e-7f }, { "Cultured", Symmetry::odd, 1e-7f }, { "Plain", Symmetry::odd, 1e-7f }, { "Sharp", Symmetry::odd, 1e-7f },
    { "Worn", Symmetry::odd, 1e-7f }, { "Dome", Symmetry::odd, 1e-7f }, { "Gate", Symmetry::odd, 1e-7f }, { "Rev Gate", Symmetry::odd, 1e-7f },
    { "Hard Clip", Symmetry::odd, 1e-7f }, { "Soft Clip", Symmetry::odd, 1e-7f },
};

// Curves with a bound on their sign: "rising" curves never fall, rectifiers keep to one side of 0.
enum class Shape { rising, falling, neverBelowZero, neverAboveZero };

struct ShapedRange
{
    const char* curve;
    Shape shape;
    double from, to;
};

// A curve may appear more than once with different ranges. Gorge rises only from 0 upwards,
// because it comes down from 0.148 to 0 on the negative side, yet it stays at or above zero over
// the whole range.
const ShapedRange shapedRanges[] = {
    { "Linear", Shape::rising, -5, 5 }, { "Fat", Shape::rising, -5, 5 }, { "Circle", Shape::rising, -5, 5 }, { "Stressed", Shape::rising, -5, 5 },
    { "Brickwall", Shape::rising, -5, 5 }, { "Crisp", Shape::rising, -5, 5 }, { "Lifted", Shape::rising, -5, 5 }, { "Amp", Shape::rising, -5, 5 },
    { "Wavy", Shape::rising, -5, 5 }, { "Pixelated", Shape::rising, -5, 5 }, { "Pinch", Shape::rising, -5, 5 }, { "Cultured", Shape::rising, -5, 5 },
    { "Plain", Shape::rising, -5, 5 }, { "Worn", Shape::rising, -5, 5 }, { "Dome", Shape::rising, -5, 5 }, { "Gate", Shape::rising, -5, 5 },
    { "Hard Clip", Shape::rising, -5, 5 }, { "Soft Clip", Shape::rising, -5, 5 },
    { "Samurai", Shape::rising, -5, 0 }, { "Stinger", Shape::falling, -5, -1.06 }, { "Gorge", Shape::rising, 0, 5 }, { "Gorge", Shape::neverBelowZero, -5, 5 },
    { "Fresh", Shape::neverBelowZero, 0, 5 }, { "Horns", Shape::neverBelowZero, -5, 5 }, { "Triangle+", Shape::neverBelowZero, -5, 5 },
    { "Samurai", Shape::neverAboveZero, -5, 5 }, { "Manta", Shape::neverAboveZero, -5, 5 }, { "Spring", Shape::neverAboveZero, -5, 5 },
    { "Triangle-", Shape::neverAboveZero, -5, 5 }, { "Rev Gate", Shape::neverBelowZero, 0, 5 },
};

// Curves given by a rule, checked at every sample: rule(u) and the allowed error.
struct RuleCurve
{
    const char* curve;
    std::function<double (double)> rule;
    // Both ends are inclusive and are rounded to the nearest sample. A tolerance of 0 demands the
    // exact value.
    double from, to, tolerance;
};

// Gives -1, 0 or 1. The 0 at u = 0 is needed by the odd rules: it makes them pass through zero at
// the centre even where they jump, as Brickwall does.
double signOf (double u) { return (double) ((u > 0) - (u < 0)); }

// Straight lines between the given points, which must be in ascending order of u and at least one
// in number. With odd set, only the positive half is given: the lookup uses the size of u and puts
// the sign back on the result. For example, mountains at -0.17 looks up 0.17, halfway between
// 0.4628 at 0.16 and 0.5047 at 0.18, and returns -0.48375.
double polyline (std::initializer_list<std::pair<double, double>> points, double u, bool odd)
{
    const double a = odd ? std::abs (u) : u;
    auto previous = *points.begin();
    for (const auto& point : points)
    {
        if (a <= point.first)
        {
            // On the first pass previous is the point itself, so the width is 0. Taking t = 0
            // there avoids a division by zero and holds the first value for inputs before the
            // first point.
            const double t = point.first > previous.first ? (a - previous.first) / (point.first - previous.first) : 0.0;
            const double y = previous.second + t * (point.second - previous.second);
            return odd ? signOf (u) * y : y;
        }
        previous = point;
    }
    // Inputs past the last point keep the last value.
    return odd ? signOf (u) * previous.second : previous.second;
}

// This curve has no symmetry, so the points span both sides of 0 and the sign of u is left alone.
double rough (double u)
{
    return polyline ({ { -5, -1 }, { -1.5971, -0.8817 }, { -0.9654, 0.1481 }, { -0.1952, -0.3365 }, { 0, 0 },
                       { 0.2115, 0.3315 }, { 0.4712, 0.3315 }, { 1.5788, 0.7971 }, { 3.3356, 0.7971 }, { 5, 1 } },
                     u, false);
}

// The jumps, such as 0.392 at 0.92 to 0.9974 at 0.94, are one sample step wide. Both ends fall on
// samples and no sample lies inside the jump, so the tight tolerance can hold there too.
double mountains (double u)
{
    return polyline ({ { 0, 0 }, { 0.16, 0.4628 }, { 0.18, 0.5047 }, { 0.36, 0.454 }, { 0.38, 0.4911 }, { 0.64, 0.4218 },
                       { 0.66, 0.4647 }, { 0.92, 0.392 }, { 0.94, 0.9974 }, { 1.56, 0.826 }, { 1.58, 0.8828 }, { 1.92, 0.7933 },
                       { 1.94, 0.8458 }, { 2.3, 0.7512 }, { 2.32, 0.8024 }, { 3, 0.5026 }, { 3.02, 0.5948 }, { 5, 0 } },
                     u, true);
}

double dome (double u)
{
    return polyline ({ { 0, 0 }, { 0.4375, 0.3936 }, { 0.6365, 0.5425 }, { 0.9481, 0.6758 }, { 1.4327, 0.79 }, { 2.774, 1 }, { 5, 1 } },
                     u, true);
}

// Covers only the first five straight pieces on each side. The rest of the curve is checked by its
// zero crossings in a test of its own.
double zigZagStart (double u)
{
    return polyline ({ { 0, 0 }, { 0.193, 1 }, { 0.386, -1 }, { 0.5787, 1 }, { 0.7714, -1 }, { 0.964, 1 } }, u, true);
}

// A curve can have several rules for separate stretches, and samples between the stretches are not
// checked here. Gate is exactly 0 up to 0.26 and a straight line from 0.5 on: at u = 1 that gives
// 1 - 0.217119 * 4 = 0.1315, in line with its stated 0.132. The bend in between is covered by the
// stated values at 0.3 and 0.4.
const RuleCurve ruleCurves[] = {
    { "Linear", [] (double u) { return u / 5; }, -5, 5, 1e-7 },
    { "Invert", [] (double u) { return -u / 5; }, -5, 5, 1e-7 },
    { "Circle", [] (double u) { return signOf (u) * std::sqrt (1 - std::pow (1 - std::abs (u) / 5, 2)); }, -5, 5, 0.001 },
    { "Brickwall", [] (double u) { return signOf (u); }, -5, 5, 0 },
    { "Rough", rough, -5, 5, 0.0001 },
    { "Mountains", mountains, -5, 5, 0.0001 },
    { "Zig Zag", zigZagStart, -0.964, 0.964, 0.0001 },
    { "Triangle-", [] (double u) { return -std::min (std::abs (u), 1.0); }, -5, 5, 1e-7 },
    { "Triangle+", [] (double u) { return std::min (std::abs (u), 1.0); }, -5, 5, 1e-7 },
    { "Gorge", [] (double u) { return std::min (-0.092 * u, 0.148); }, -5, 0, 0.0005 },
    { "Cultured", [] (double u) { return signOf (u) * std::pow (std::abs (u) / 5, 0.785); }, -5, 5, 0.01 },
    { "Worn", [] (double u) { return u / 5; }, -5, 5, 0.025 },
    { "Dented", [] (double) { return -1.0; }, -5, -1, 0 },
    { "Stinger", [] (double) { return -1.0; }, -1.06, -0.58, 0.03 },
    { "Dome", dome, -5, 5, 0.0001 },
    { "Gate", [] (double) { return 0.0; }, -0.26, 0.26, 0 },
    { "Gate", [] (double u) { return signOf (u) * (1 - 0.217119 * (5 - std::abs (u))); }, 0.5, 5, 1e-6 },
    { "Gate", [] (double u) { return signOf (u) * (1 - 0.217119 * (5 - std::abs (u))); }, -5, -0.5, 1e-6 },
    { "Rev Gate", [] (double u) { return u; }, -0.28, 0.28, 1e-7 },
    { "Rev Gate", [] (double) { return 0.0; }, 0.88, 5, 0 },
    { "Rev Gate", [] (double) { return 0.0; }, -5, -0.88, 0 },
    { "Hard Clip", [] (double u) { return std::clamp (u, -1.0, 1.0); }, -5, 5, 1e-7 },
    { "Soft Clip", [] (double u) { return u; }, -0.7, 0.7, 1e-7 },
    { "Soft Clip", [] (double u) { return signOf (u); }, 2.5, 5, 0 },
    { "Soft Clip", [] (double u) { return signOf (u); }, -5, -2.5, 0 },
};

std::string describe (const char* curve, double u) { return std::string (curve) + " at u = " + std::to_string (u); }
} // namespace

TEST (DistortionCurveTables, MeetTheStatedValues)
{
    // The tolerance is half a unit of the last stated decimal plus a little for float rounding:
    // 0.000501 for three decimals, 0.0000015 for six.
    for (const auto& stated : statedValues)
        EXPECT_NEAR (valueAt (stated.curve, stated.u), stated.y, 0.5 * std::pow (10.0, -stated.decimals) + 1e-6)
            << describe (stated.curve, stated.u);
}

TEST (DistortionCurveTables, FollowTheirRulesAtEverySample)
{
    for (const auto& rule : ruleCurves)
    {
        // Reads the table itself, so a failure points at the stored samples and not at the
        // interpolation. The rule gets the input of the sample, not the nominal range end, so a
        // rounded end does no harm.
        const auto& values = curveNamed (rule.curve).values;
        for (int k = indexAt (rule.from); k <= indexAt (rule.to); ++k)
            EXPECT_NEAR (values[(size_t) k], rule.rule (inputAt (k)), rule.tolerance) << describe (rule.curve, inputAt (k));
    }
}

TEST (DistortionCurveTables, PixelatedAndBarsStepAtTheirEdges)
{
    // Off the step edges the staircases hold their rule exactly; on an edge either neighbour counts.
    const auto& pixels = curveNamed ("Pixelated").values;
    // Counted in samples from the centre, a Pixelated step is 5 wide and rises by 0.02: distance 7
    // gives 7 / 5 + 1 = 2 steps, so 0.04, and distance 249 gives 50 steps, so 1. Bars alternate
    // every 10 samples between full level and 0: distance 7 is full, distance 17 is 0. The
    // outermost sample is also a multiple of 10, but it has its own branch because it must be at
    // full level.
    const auto& bars = curveNamed ("Bars").values;
    for (int k = 0; k <= lastIndex; ++k)
    {
        const int distance = std::abs (k - lastIndex / 2);
        const float side = (float) signOf (k - lastIndex / 2);
        if (distance % 5 != 0)
        {
            EXPECT_FLOAT_EQ (pixels[(size_t) k], side * 0.02f * (float) (distance / 5 + 1)) << k;
        }

        if (distance == lastIndex / 2)
        {
            EXPECT_EQ (bars[(size_t) k], side) << k;
        }
        else if (distance % 10 != 0)
        {
            EXPECT_EQ (bars[(size_t) k], (distance / 10) % 2 == 0 ? side : 0.0f) << k;
        }
        else
        {
            EXPECT_TRUE (bars[(size_t) k] == 0.0f || bars[(size_t) k] == side) << k;
        }
    }
}

TEST (DistortionCurveTables, ZigZagCrossesZeroTwentyFiveTimesPerSideAtEvenSpacing)
{
    // Each crossing lies midway on a straight piece, so the table places it exactly.
    const auto& values = curveNamed ("Zig Zag").values;
    std::vector<double> crossings;
    // Starts one sample right of the centre so that the zero at u = 0 does not count as a
    // crossing, and stops before lastIndex because k + 1 is read.
    for (int k = lastIndex / 2 + 1; k < lastIndex; ++k)
    {
        const double y0 = values[(size_t) k], y1 = values[(size_t) k + 1];
        // A sample of exactly 0 counts as not positive, so a crossing that lands on a sample is
        // found once and not twice. The differing signs also guarantee y0 != y1 in the division.
        // With y0 = 0.5 and y1 = -0.5 the crossing is placed half a step after sample k.
        if ((y0 > 0) != (y1 > 0))
            crossings.push_back (inputAt (k) + step * y0 / (y0 - y1));
    }
    // Has to stop the test on a wrong count, since elements up to index 24 are read below.
    ASSERT_EQ (crossings.size(), 25u);
    for (size_t j = 1; j < crossings.size(); ++j)
    {
        EXPECT_GE (crossings[j] - crossings[j - 1], 0.1915) << j;
        EXPECT_LE (crossings[j] - crossings[j - 1], 0.1931) << j;
    }
    // The spacing is allowed to shrink slightly towards the end but not to grow. The curve leaves
    // the centre upwards, so after 25 sign changes it must end at -1 on the right, and at 1 on the
    // left by its odd symmetry.
    EXPECT_GT (crossings[1] - crossings[0], crossings[24] - crossings[23]);
    EXPECT_FLOAT_EQ (values[lastIndex], -1.0f);
    EXPECT_FLOAT_EQ (values[0], 1.0f);
}

TEST (DistortionCurveTables, WavyWaveChangesSignAtEveryInteger)
{
    // The wave is what is left after taking away the straight line u / 5.
    const auto wave = [] (double u) { return valueAt ("Wavy", u) - u / 5; };
    for (int n = 0; n < 5; ++n)
    {
        const double sign = n % 2 == 0 ? 1.0 : -1.0;
        // Keeps clear of the integers themselves, where the wave passes through zero and its sign
        // says nothing. The offsets tested run from 0.04 to about 0.96 within each unit.
        for (double offset = step * 2; offset < 1 - step * 1.5; offset += step)
        {
            EXPECT_GT (sign * wave (n + offset), 0.0) << n + offset;
            EXPECT_LE (std::abs (wave (n + offset)), 0.0545) << n + offset;
        }
    }

    // Finds the highest and lowest point over the first full wave. Both searches start at u = 0,
    // where the wave is 0, and move only on a strictly better value. The expected heights agree
    // with the stated values: 0.133 - 0.4 / 5 = 0.053 and 0.266 - 1.6 / 5 = -0.054.
    double peakAt = 0, troughAt = 0;
    for (double u = 0; u <= 2; u += step)
    {
        peakAt = wave (u) > wave (peakAt) ? u : peakAt;
        troughAt = wave (u) < wave (troughAt) ? u : troughAt;
    }
    EXPECT_NEAR (peakAt, 0.4, step * 1.01);
    EXPECT_NEAR (troughAt, 1.6, step * 1.01);
    EXPECT_NEAR (wave (0.4), 0.053, 0.0005);
    EXPECT_NEAR (wave (1.6), -0.054, 0.0005);
}

TEST (DistortionCurveTables, HaveTheStatedSymmetry)
{
    for (const auto& curve : symmetricCurves)
    {
        const auto& values = curveNamed (curve.curve).values;
        // Sample k and sample lastIndex - k are the inputs u and -u. For an odd curve this also
        // forces the centre sample to zero, because there it is compared with its own negative.
        const float mirror = curve.symmetry == Symmetry::odd ? -1.0f : 1.0f;
        for (int k = 0; k <= lastIndex; ++k)
            EXPECT_NEAR (values[(size_t) (lastIndex - k)], mirror * values[(size_t) k], curve.tolerance) << describe (curve.curve, inputAt (k));
    }
}

TEST (DistortionCurveTables, CrossZeroWhereStated)
{
    for (const auto& crossing : zeroCrossings)
    {
        const float before = valueAt (crossing.curve, crossing.u - step);
        const float after = valueAt (crossing.curve, crossing.u + step);
        // The product is negative when the signs differ and 0 when either side is exactly 0, so a
        // curve that is flat at zero on one side passes as well.
        EXPECT_LE (before * after, 0.0f) << describe (crossing.curve, crossing.u);
    }
}

TEST (DistortionCurveTables, PeakAndDipWhereStated)
{
    for (const auto& extreme : extremes)
    {
        const auto& values = curveNamed (extreme.curve).values;
        // Ties keep the earlier sample, because only a strictly better value moves best. The limit
        // of 1.01 steps below accepts the neighbouring sample despite rounding, but not the one
        // after it.
        int best = indexAt (extreme.from);
        for (int k = best; k <= indexAt (extreme.to); ++k)
            if (extreme.isMaximum ? values[(size_t) k] > values[(size_t) best] : values[(size_t) k] < values[(size_t) best])
                best = k;

        EXPECT_NEAR (inputAt (best), extreme.u, step * 1.01) << describe (extreme.curve, extreme.u);
    }
}

TEST (DistortionCurveTables, KeepTheirStatedShape)
{
    for (const auto& range : shapedRanges)
    {
        const auto& values = curveNamed (range.curve).values;
        for (int k = indexAt (range.from); k <= indexAt (range.to); ++k)
        {
            const float y = values[(size_t) k];
            // The last sample of the range is compared with itself, so the value just outside the
            // range has no say. Equal neighbours count as both rising and falling, which lets flat
            // stretches pass.
            const float next = k < indexAt (range.to) ? values[(size_t) k + 1] : y;
            const bool holds = range.shape == Shape::rising ? y <= next
                             : range.shape == Shape::falling ? y >= next
                             : range.shape == Shape::neverBelowZero ? y >= 0.0f
                                                                    : y <= 0.0f;
            EXPECT_TRUE (holds) << describe (range.curve, inputAt (k));
        }
    }
}

TEST (DistortionCurveTables, SoftClipBendsOnlyOneWay)
{
    // The second difference is negative where the slope decreases and 0 on a straight line; the
    // 1e-6 absorbs rounding. The neighbours reach one sample outside the loop, so the joins at 0.7
    // and 2.5 are included.
    const auto& values = curveNamed ("Soft Clip").values;
    for (int k = indexAt (0.7); k < indexAt (2.5); ++k)
        EXPECT_LE (values[(size_t) k + 1] - 2.0f * values[(size_t) k] + values[(size_t) k - 1], 1e-6f) << inputAt (k);
}

TEST (DistortionCurveTables, RazorRipplesOnItsPlateau)
{
    const auto& values = curveNamed ("Razor").values;
    // Counts changes of direction. Equal neighbours are skipped and lastRise keeps the last real
    // direction, so a flat top between a rise and a fall still counts as one turn. The initial 0
    // keeps the first rise from counting, and the last sample is left out because its rise leads
    // outside the range.
    int turns = 0;
    float lastRise = 0.0f;
    for (int k = indexAt (1.2); k <= indexAt (4.8); ++k)
    {
        EXPECT_GE (values[(size_t) k], 0.8965f) << inputAt (k);
        EXPECT_LE (values[(size_t) k], 0.9545f) << inputAt (k);
        const float rise = values[(size_t) k + 1] - values[(size_t) k];
        if (rise != 0.0f && k < indexAt (4.8))
        {
            turns += rise * lastRise < 0.0f ? 1 : 0;
            lastRise = rise;
        }
    }
    // About eight ripples: one peak and one dip each.
    EXPECT_GE (turns, 14);
    EXPECT_LE (turns, 18);
}

TEST (DistortionCurveTables, OnlyNeatFoldLeavesTheUnitRange)
{
    for (int curve = 0; curve < distortionCurveCount; ++curve)
    {
        // Neat Fold has to reach 2 and not merely exceed 1, so its peak must fall on a sample. The
        // other curves may touch 1 but not pass it.
        float largest = 0.0f;
        for (float y : distortionCurves[(size_t) curve].values)
            largest = std::max (largest, std::abs (y));

        if (curve == curveIndex ("Neat Fold"))
            EXPECT_FLOAT_EQ (largest, 2.0f);
        else
            EXPECT_LE (largest, 1.0f) << allDistortionCurveNames()[curve];
    }
}

TEST (DistortionCurveEvaluation, HitsTheEndsAndTheCentreOfEveryCurve)
{
    // The comparisons are exact on purpose: at the ends and at the centre the evaluator must
    // return the stored sample with no trace of its neighbours. A stored centre of 0 means zero
    // input gives zero output for every curve, including those that jump there.
    for (const auto& curve : distortionCurves)
    {
        EXPECT_EQ (evaluateDistortionCurve (curve, 5.0f), curve.values[lastIndex]);
        EXPECT_EQ (evaluateDistortionCurve (curve, -5.0f), curve.values[0]);
        EXPECT_EQ (curve.values[lastIndex / 2], 0.0f);
        EXPECT_EQ (evaluateDistortionCurve (curve, 0.0f), 0.0f);
    }
    EXPECT_EQ (valueAt ("Linear", 5), 1.0f);
    EXPECT_EQ (valueAt ("Linear", -5), -1.0f);
}

TEST (DistortionCurveEvaluation, BlendsNeighboursLinearly)
{
    // The indices take in the first and last intervals and both sides of the centre, and adding
    // 0.01 lands halfway between two samples. The tolerance is wide because steep curves magnify
    // rounding: Brickwall goes from 0 to 1 within 0.02, so an error in the input comes out 50
    // times larger.
    for (const auto& curve : distortionCurves)
        for (int k : { 0, 1, 137, 249, 250, 312, 499 })
            EXPECT_NEAR (evaluateDistortionCurve (curve, inputAt (k) + 0.01f), 0.5f * (curve.values[(size_t) k] + curve.values[(size_t) k + 1]), 2e-4f)
                << k;

    EXPECT_NEAR (valueAt ("Brickwall", 0.01), 0.5f, 1e-4f);
    EXPECT_NEAR (valueAt ("Linear", 0.123), 0.0246f, 1e-6f);
}

TEST (DistortionCurveEvaluation, LimitsItsInput)
{
    // Slide suits this test because its end values have the opposite sign to the input: it is -1
    // at 5 and 1 at -5. An evaluator that merely clipped its result to the sign of the input would
    // fail. NaN has to land on the first sample, as very negative inputs do.
    const auto& curve = curveNamed ("Slide");
    EXPECT_EQ (evaluateDistortionCurve (curve, 7.0f), curve.values[lastIndex]);
    EXPECT_EQ (evaluateDistortionCurve (curve, -1.0e9f), curve.values[0]);
    EXPECT_EQ (evaluateDistortionCurve (curve, std::numeric_limits<float>::infinity()), curve.values[lastIndex]);
    EXPECT_EQ (evaluateDistortionCurve (curve, std::numeric_limits<float>::quiet_NaN()), curve.values[0]);
}

TEST (DistortionCurveEvaluation, LinearCurveWithItsCompensationIsTransparent)
{
    // The curve divides by 5, and the factors 5 and 1 make up for it at the two drive ends. At
    // drive 0, x = 0.5 gives 0.1 * 5; at drive 1 it becomes 2.5 and gives 0.5 * 1. Both return x.
    const auto& linear = curveNamed ("Linear");
    for (float drive : { 0.0f, 1.0f })
    {
        const float driveFactor = 1.0f + 4.0f * drive;
        for (float x : { -1.0f, -0.37f, 0.0f, 0.5f, 1.0f })
            EXPECT_NEAR (evaluateDistortionCurve (linear, x * driveFactor) * driveCompensation (linear, drive), x, 1e-5f) << drive;
    }
}

TEST (DistortionCurveCompensation, BlendsFromLowToHighDrive)
{
    // The blend follows 5 divided by the drive factor, not the drive itself. At drive 0.5 that
    // gives 0.1925, while a plain average of the two factors would be 0.2035 and fail. Drive above
    // 1 stays at the high factor.
    const auto& fat = curveNamed ("Fat");
    EXPECT_FLOAT_EQ (driveCompensation (fat, 0.0f), 0.22f);
    EXPECT_FLOAT_EQ (driveCompensation (fat, 1.0f), 0.187f);
    // Drive 0.5 is factor 3: t = 1 - (5/3 - 1) / 4 = 5/6.
    EXPECT_NEAR (driveCompensation (fat, 0.5f), 0.22f / 6.0f + 0.187f * 5.0f / 6.0f, 1e-6f);
    EXPECT_FLOAT_EQ (driveCompensation (fat, 1.5f), 0.187f);
}

TEST (DistortionCurveCompensation, FactorsPerCurve)
{
    // Matched by position, not by name, so the order must be that of distortionCurves; entry 20,
    // with 0.259 and 0.0918, belongs to Neat Fold. If the curve count grows without a new pair
    // here, the missing entries are zero and the comparison shows it. The values are compared
    // exactly.
    const std::pair<float, float> factors[distortionCurveCount] = {
        { 5, 1 }, { 5, 1 }, { 0.22f, 0.187f }, { 0.318f, 0.225f }, { 0.679f, 0.316f }, { 0.205f, 0.19f }, { 0.213f, 0.183f }, { 0.216f, 0.183f },
        { 0.311f, 0.302f }, { 0.182f, 0.182f }, { 1.017f, 0.214f }, { 2.856f, 0.277f }, { 0.372f, 0.2f }, { 0.214f, 0.182f }, { 0.485f, 0.199f }, { 0.307f, 0.182f },
        { 0.412f, 0.182f }, { 0.583f, 0.354f }, { 0.782f, 0.245f }, { 0.462f, 0.198f }, { 0.259f, 0.0918f }, { 0.464f, 0.191f }, { 2.25f, 0.936f }, { 0.538f, 0.329f },
        { 1.88f, 0.863f }, { 4.34f, 0.913f }, { 0.36f, 0.361f }, { 0.235f, 0.182f }, { 0.526f, 0.182f }, { 0.195f, 0.187f }, { 0.182f, 0.182f }, { 1, 0.2f },
        { 1, 0.2f }, { 1.5f, 0.325f }, { 0.334f, 0.232f }, { 0.5f, 0.21f }, { 3.54f, 0.795f }, { 0.729f, 0.182f }, { 1.85f, 0.434f }, { 2.8f, 0.7f },
        { 0.643f, 0.209f }, { 0.6f, 0.182f }, { 5.9f, 1.085f }, { 1.115f, 0.277f }, { 5, 1 }, { 1, 0.622f }, { 1, 0.2f }, { 1, 0.223f },
    };
    for (int curve = 0; curve < distortionCurveCount; ++curve)
    {
        EXPECT_EQ (distortionCurves[(size_t) curve].lowDriveComp, factors[curve].first) << curve;
        EXPECT_EQ (distortionCurves[(size_t) curve].highDriveComp, factors[curve].second) << curve;
    }
}

TEST (DistortionCurveNames, StandInCurveOrderAcrossTheMenuGroups)
{
    // The position in this list is the curve's index everywhere else, so inserting or moving a
    // name shifts the curves after it and the menu item IDs with them.
    const juce::StringArray expected { "Linear", "Invert", "Fat", "Shy", "Circle", "Stressed", "Slide", "Fresh", "Sabertooth", "Brickwall",
                                       "Crisp", "Loose", "Ripple", "Dented", "Lifted", "Stinger", "Abrupt", "Rough", "Amp", "Razor",
                                       "Neat Fold", "Bumpy", "Wavy", "Hook", "Wobbly", "Pixelated", "Mountains", "Comb", "Winding", "Zig Zag",
                                       "Bars", "Triangle-", "Triangle+", "Samurai", "Horns", "Manta", "Gorge", "Spring", "Pinch", "Cultured",
                                       "Plain", "Sharp", "Worn", "Dome", "Gate", "Rev Gate", "Hard Clip", "Soft Clip" };
    EXPECT_EQ (allDistortionCurveNames(), expected);
    EXPECT_EQ (allDistortionCurveNames().size(), distortionCurveCount);
    EXPECT_EQ (curveIndex ("Brickwall"), 9);
    EXPECT_EQ (curveIndex ("Hard Clip"), 46);

    const juce::StringArray categories { "Aggressive", "Asymmetric", "Clean", "Experimental", "Rectify", "Saturation", "Utility" };
    EXPECT_EQ (distortionCategories, categories);

    // The sizes add up to 48. A curve's index is the total of the groups before it plus its place
    // in its own group: Hard Clip is third in the last group, so 44 + 2 = 46. The count is
    // asserted first because the loop indexes this array with the group number.
    const int groupSizes[] = { 2, 8, 8, 6, 7, 7, 6, 4 };
    ASSERT_EQ (distortionCurveNames.size(), std::size (groupSizes));
    for (size_t group = 0; group < distortionCurveNames.size(); ++group)
        EXPECT_EQ (distortionCurveNames[group].size(), groupSizes[group]) << group;
    EXPECT_EQ (distortionCurveNames[1][0], "Fat");
    EXPECT_EQ (distortionCurveNames[7][2], "Hard Clip");
}

TEST (DistortionCurveNames, MenuItemIdSelectsTheCurve)
{
    // Item ID k + 1 is the distIndex of curve k; anything outside 1..48 falls back to the first curve.
    for (int curve = 0; curve < distortionCurveCount; ++curve)
        EXPECT_EQ (&distortionCurveForIndex ((float) (curve + 1)), &distortionCurves[(size_t) curve]);

    // Fractions are dropped, not rounded: 10.9 selects item 10, which is curve 9. The values
    // outside include 1.0e10 and NaN, which no int can hold; converting them before the range
    // check would be undefined behaviour. Addresses are compared, so a copy or a different curve
    // with equal samples would not pass.
    EXPECT_EQ (&distortionCurveForIndex (10.9f), &curveNamed ("Brickwall"));
    for (float outside : { 0.0f, 0.99f, -3.0f, 49.0f, 1.0e10f, std::numeric_limits<float>::quiet_NaN() })
        EXPECT_EQ (&distortionCurveForIndex (outside), &distortionCurves[0]) << outside;
}
