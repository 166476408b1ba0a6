#pragma once

#include "engine/dsp/DistortionCurve.h"

#include "engine/dsp/FloatLanes.h"

// evaluateDistortionCurve for four inputs at once. Every lane gives the scalar rule's
// result to the bit: where the steps differ from it, the comments say why the values agree.
namespace DistortionCurveLanes
{
using Lanes::Float4;

// u > -5 ? std::min (u, 5) : -5; NaN reads as -5. The inner minimum keeps u wherever the
// outer test fails, so the outer test can read it instead of u.
inline Float4 limitInput (Float4 u) noexcept
{
    using namespace Lanes;
    return max (min (set (DistortionCurve::inputLimit), u), set (-DistortionCurve::inputLimit));
}

// (u + 5) * 500 / 10 for a limited u. The division is a multiplication by 0.1 in double
// precision: a float divided by ten lies at least a fifth of half a float step away from
// any rounding boundary, far more than the double product's error, so both round alike.
inline Float4 tablePosition (Float4 limited) noexcept
{
    using namespace Lanes;
    const Float4 scaled = mul (add (limited, set (5.0f)), set ((float) DistortionCurve::lastIndex));
    return scaleInDoublePrecision (scaled, 0.1);
}

inline Float4 evaluate (const DistortionCurve& curve, Float4 u) noexcept
{
    using namespace Lanes;
    constexpr int lastPair = DistortionCurve::lastIndex - 1;
    const Float4 position = tablePosition (limitInput (u));
    // position lies in [0, 500]: the index needs no clamp, and the fraction, an exact
    // difference, stays below 1, so the blend is always taken.
    const Float4 fraction = sub (position, truncate (position).asFloats);

    // Each lane's two neighbours in one load, from the pair at the index; at 500, the
    // last pair's upper value stands for both.
    const auto pairs = truncate (min (position, set ((float) lastPair)));
    const float* values = curve.values.data();
    const Float4 firstPairs = loadPairs (values + pairs.integers[0], values + pairs.integers[1]);
    const Float4 secondPairs = loadPairs (values + pairs.integers[2], values + pairs.integers[3]);
    const Float4 aboveValues = oddLanes (firstPairs, secondPairs);
    const Float4 lowerValues = evenLanes (firstPairs, secondPairs);
    const Float4 belowValues = Lanes::select (greaterOrEqual (position, set ((float) DistortionCurve::lastIndex)), aboveValues, lowerValues);

    return add (mul (sub (set (1.0f), fraction), belowValues), mul (fraction, aboveValues));
}
} // namespace DistortionCurveLanes
