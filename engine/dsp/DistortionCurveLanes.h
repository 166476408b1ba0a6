#pragma once

#include "engine/dsp/DistortionCurve.h"

#include "engine/dsp/WideFloatLanes.h"

// evaluateDistortionCurve for four or eight inputs at once. Every lane gives the scalar rule's
// result to the bit: where the steps differ from it, the comments say why the values agree.
namespace DistortionCurveLanes
{
using Lanes::gatherNeighbours;

#if KORVANE_AVX2_DISPATCH
// values[index_i] and values[index_i + 1] per lane by eight loads of a pair each, which the
// CPUs measured run faster than two gathers. Lanes 0, 1, 4, 5 share one register and 2, 3,
// 6, 7 the other, so that splitting the pairs within each half restores the lane order.
__attribute__ ((target ("avx2"))) inline void gatherNeighbours (const float* values, const Lanes::Int8& indices,
                                                               Lanes::Float8& lower, Lanes::Float8& upper) noexcept
{
    using namespace Lanes;
    int i[8];
    std::memcpy (i, &indices, sizeof i);
    const __m256 first = _mm256_set_m128 (loadPairs (values + i[4], values + i[5]), loadPairs (values + i[0], values + i[1]));
    const __m256 second = _mm256_set_m128 (loadPairs (values + i[6], values + i[7]), loadPairs (values + i[2], values + i[3]));
    lower = (Float8) _mm256_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
    upper = (Float8) _mm256_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
}
#endif

// Each works on Lanes::Float4 and, in the AVX2 copies, on Lanes::Float8.

// u > -5 ? std::min (u, 5) : -5; NaN reads as -5. The inner minimum keeps u wherever the
// outer test fails, so the outer test can read it instead of u.
template <typename V>
inline V limitInput (V u) noexcept
{
    using namespace Lanes;
    return max (min (broadcast<V> (DistortionCurve::inputLimit), u), broadcast<V> (-DistortionCurve::inputLimit));
}

// (u + 5) * 500 / 10 for a limited u, the rule's own division: one instruction, which on the
// CPUs measured costs less than widening to double precision for a multiplication by 0.1.
template <typename V>
inline V tablePosition (V limited) noexcept
{
    using namespace Lanes;
    const V scaled = mul (add (limited, broadcast<V> (5.0f)), broadcast<V> ((float) DistortionCurve::lastIndex));
    return div (scaled, broadcast<V> (10.0f));
}

template <typename V>
inline V evaluate (const DistortionCurve& curve, V u) noexcept
{
    using namespace Lanes;
    constexpr int lastPair = DistortionCurve::lastIndex - 1;
    const V position = tablePosition (limitInput (u));
    // position lies in [0, 500]: the index needs no clamp, and the fraction, an exact
    // difference, stays below 1, so the blend is always taken.
    const V fraction = sub (position, truncate (position).asFloats);

    // Each lane's two neighbours from the pair at the index; at 500, the last pair's upper
    // value stands for both.
    V lowerValues, aboveValues;
    gatherNeighbours (curve.values.data(), truncate (min (position, broadcast<V> ((float) lastPair))).integers, lowerValues, aboveValues);
    const V belowValues = Lanes::select (greaterOrEqual (position, broadcast<V> ((float) DistortionCurve::lastIndex)), aboveValues, lowerValues);

    return add (mul (sub (broadcast<V> (1.0f), fraction), belowValues), mul (fraction, aboveValues));
}
} // namespace DistortionCurveLanes
