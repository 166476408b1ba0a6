#pragma once

#include "engine/dsp/DistortionCurve.h"

#include <emmintrin.h>

// evaluateDistortionCurve for four inputs at once. Every lane runs the operations of
// the scalar rule in the same order, so each lane's result is bit for bit the scalar one.
namespace DistortionCurveLanes
{
inline __m128 select (__m128 mask, __m128 ifTrue, __m128 ifFalse) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse));
}

// u > -5 ? std::min (u, 5) : -5; NaN reads as -5.
inline __m128 limitInput (__m128 u) noexcept
{
    const __m128 limit = _mm_set1_ps (DistortionCurve::inputLimit);
    const __m128 negativeLimit = _mm_set1_ps (-DistortionCurve::inputLimit);
    const __m128 belowUpper = select (_mm_cmplt_ps (limit, u), limit, u);
    return select (_mm_cmpgt_ps (u, negativeLimit), belowUpper, negativeLimit);
}

inline __m128 evaluate (const DistortionCurve& curve, __m128 u) noexcept
{
    const __m128 scaled = _mm_mul_ps (_mm_add_ps (limitInput (u), _mm_set1_ps (5.0f)),
                                      _mm_set1_ps ((float) DistortionCurve::lastIndex));
    const __m128 position = _mm_div_ps (scaled, _mm_set1_ps (10.0f));
    const __m128i index = _mm_cvttps_epi32 (position);
    const __m128 fraction = _mm_sub_ps (position, _mm_cvtepi32_ps (index));

    alignas (16) int indices[4];
    alignas (16) float below[4], above[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (indices), index);

    for (int lane = 0; lane < 4; ++lane)
    {
        below[lane] = curve.values[(size_t) std::clamp (indices[lane], 0, DistortionCurve::lastIndex)];
        above[lane] = curve.values[(size_t) std::clamp (indices[lane] + 1, 0, DistortionCurve::lastIndex)];
    }

    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 belowValues = _mm_load_ps (below);
    const __m128 aboveValues = _mm_load_ps (above);
    const __m128 blended = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (one, fraction), belowValues),
                                       _mm_mul_ps (fraction, aboveValues));
    return select (_mm_cmpge_ps (fraction, one), aboveValues, blended);
}
} // namespace DistortionCurveLanes
