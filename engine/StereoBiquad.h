#pragma once

#include "engine/MultibandCrossover.h"

#include <emmintrin.h>

// Two channels through the same second-order section at once: lane 0 is the left
// channel, lane 1 the right, lanes 2 and 3 stay zero. Every lane runs exactly the
// operations of processBiquad in the same order, so each channel's result is bit for
// bit the one-channel result.
namespace StereoBiquad
{
inline __m128 pair (float left, float right) noexcept { return _mm_setr_ps (left, right, 0.0f, 0.0f); }
inline float left (__m128 v) noexcept { return _mm_cvtss_f32 (v); }
inline float right (__m128 v) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

// Flips the sign bit, as scalar negation does.
inline __m128 negate (__m128 v) noexcept { return _mm_xor_ps (v, _mm_set1_ps (-0.0f)); }

struct Coefficients
{
    explicit Coefficients (const BiquadCoefficients& c) noexcept
        : b0 (_mm_set1_ps (c.b0)), b1 (_mm_set1_ps (c.b1)), b2 (_mm_set1_ps (c.b2)), a1 (_mm_set1_ps (c.a1)), a2 (_mm_set1_ps (c.a2))
    {
    }

    __m128 b0, b1, b2, a1, a2;
};

struct State
{
    void load (const BiquadState& l, const BiquadState& r) noexcept
    {
        x1 = pair (l.x1, r.x1);
        x2 = pair (l.x2, r.x2);
        y1 = pair (l.y1, r.y1);
        y2 = pair (l.y2, r.y2);
    }

    void store (BiquadState& l, BiquadState& r) const noexcept
    {
        l = { left (x1), left (x2), left (y1), left (y2) };
        r = { right (x1), right (x2), right (y1), right (y2) };
    }

    __m128 x1, x2, y1, y2;
};

// processBiquad for both lanes, including its flush of denormal outputs (a signed
// zero passes unchanged, as in the scalar test y != 0).
inline __m128 process (__m128 x, const Coefficients& c, State& s) noexcept
{
    __m128 y = _mm_add_ps (_mm_mul_ps (c.b0, x), _mm_mul_ps (c.b1, s.x1));
    y = _mm_add_ps (y, _mm_mul_ps (c.b2, s.x2));
    y = _mm_sub_ps (y, _mm_mul_ps (c.a1, s.y1));
    y = _mm_sub_ps (y, _mm_mul_ps (c.a2, s.y2));

    const __m128 magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), y);
    const __m128 tiny = _mm_and_ps (_mm_cmplt_ps (magnitude, _mm_set1_ps (1.1754944e-38f)),
                                    _mm_cmpneq_ps (y, _mm_setzero_ps()));
    y = _mm_andnot_ps (tiny, y);

    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}
} // namespace StereoBiquad
