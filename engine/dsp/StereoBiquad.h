#pragma once

#include "engine/dsp/MultibandCrossover.h"

#include <emmintrin.h>

// Two second-order sections on both channels of a stereo pair at once, in the four lanes
// of an SSE register: left and right of section a, then left and right of section b.
// Every lane runs exactly the operations of processBiquad in the same order, so each
// lane's result is bit for bit the one-channel result.
namespace StereoBiquad
{
inline __m128 lanes (float leftA, float rightA, float leftB, float rightB) noexcept
{
    return _mm_setr_ps (leftA, rightA, leftB, rightB);
}

inline float lane (__m128 v, int index) noexcept
{
    alignas (16) float values[4];
    _mm_store_ps (values, v);
    return values[index];
}

// Both channels of section a, repeated in the lanes of section b.
inline __m128 sectionA (__m128 v) noexcept { return _mm_movelh_ps (v, v); }
// Both channels of section b, moved to the lanes of section a (and repeated).
inline __m128 sectionB (__m128 v) noexcept { return _mm_movehl_ps (v, v); }
// Section a's lanes of first, then section a's lanes of second.
inline __m128 joinSectionsA (__m128 first, __m128 second) noexcept { return _mm_movelh_ps (first, second); }

// Flips the sign bit of section b's lanes, as scalar negation does.
inline __m128 negateSectionB (__m128 v) noexcept { return _mm_xor_ps (v, _mm_setr_ps (0.0f, 0.0f, -0.0f, -0.0f)); }

struct Coefficients
{
    Coefficients (const BiquadCoefficients& a, const BiquadCoefficients& b) noexcept
        : b0 (lanes (a.b0, a.b0, b.b0, b.b0)), b1 (lanes (a.b1, a.b1, b.b1, b.b1)), b2 (lanes (a.b2, a.b2, b.b2, b.b2)),
          a1 (lanes (a.a1, a.a1, b.a1, b.a1)), a2 (lanes (a.a2, a.a2, b.a2, b.a2))
    {
    }

    __m128 b0, b1, b2, a1, a2;
};

// The states of the four lanes, copied in from and back out to the one-channel states.
struct State
{
    void load (const BiquadState& leftA, const BiquadState& rightA, const BiquadState& leftB, const BiquadState& rightB) noexcept
    {
        x1 = lanes (leftA.x1, rightA.x1, leftB.x1, rightB.x1);
        x2 = lanes (leftA.x2, rightA.x2, leftB.x2, rightB.x2);
        y1 = lanes (leftA.y1, rightA.y1, leftB.y1, rightB.y1);
        y2 = lanes (leftA.y2, rightA.y2, leftB.y2, rightB.y2);
    }

    void store (BiquadState& leftA, BiquadState& rightA, BiquadState& leftB, BiquadState& rightB) const noexcept
    {
        BiquadState* targets[] = { &leftA, &rightA, &leftB, &rightB };

        for (int i = 0; i < 4; ++i)
            *targets[i] = { lane (x1, i), lane (x2, i), lane (y1, i), lane (y2, i) };
    }

    __m128 x1, x2, y1, y2;
};

// processBiquad for all four lanes, including its flush of denormal outputs (a signed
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
