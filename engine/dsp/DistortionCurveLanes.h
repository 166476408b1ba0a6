#pragma once

#include "engine/dsp/DistortionCurve.h"

#include "engine/dsp/FloatLanes.h"

#include <algorithm>

// evaluateDistortionCurve for four inputs at once. Every lane runs the operations of
// the scalar rule in the same order, so each lane's result is bit for bit the scalar one.
namespace DistortionCurveLanes
{
using Lanes::Float4;
using Lanes::select;

// u > -5 ? std::min (u, 5) : -5; NaN reads as -5.
inline Float4 limitInput (Float4 u) noexcept
{
    const Float4 limit = Lanes::set (DistortionCurve::inputLimit);
    const Float4 negativeLimit = Lanes::set (-DistortionCurve::inputLimit);
    const Float4 belowUpper = select (Lanes::lessThan (limit, u), limit, u);
    return select (Lanes::greaterThan (u, negativeLimit), belowUpper, negativeLimit);
}

inline Float4 evaluate (const DistortionCurve& curve, Float4 u) noexcept
{
    using namespace Lanes;
    const Float4 scaled = mul (add (limitInput (u), set (5.0f)), set ((float) DistortionCurve::lastIndex));
    const Float4 position = div (scaled, set (10.0f));
    const auto index = truncate (position);
    const Float4 fraction = sub (position, index.asFloats);

    float below[4], above[4];

    for (size_t i = 0; i < 4; ++i)
    {
        below[i] = curve.values[(size_t) std::clamp (index.integers[i], 0, DistortionCurve::lastIndex)];
        above[i] = curve.values[(size_t) std::clamp (index.integers[i] + 1, 0, DistortionCurve::lastIndex)];
    }

    const Float4 one = set (1.0f);
    const Float4 belowValues = load (below);
    const Float4 aboveValues = load (above);
    const Float4 blended = add (mul (sub (one, fraction), belowValues), mul (fraction, aboveValues));
    return select (greaterOrEqual (fraction, one), aboveValues, blended);
}
} // namespace DistortionCurveLanes
