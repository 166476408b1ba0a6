#include "engine/dsp/SampleGuards.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace SampleGuards
{
namespace
{
// x - x is 0 for a finite x and NaN otherwise, so the comparison masks exactly the finite lanes.
inline __m128 keepFinite (__m128 x) noexcept
{
    return _mm_and_ps (x, _mm_cmpeq_ps (_mm_sub_ps (x, x), _mm_setzero_ps()));
}

inline __m128 keepNumbers (__m128 x) noexcept
{
    return _mm_and_ps (x, _mm_cmpeq_ps (x, x));
}

template <typename Lanes, typename Single>
void transform (float* samples, int count, Lanes&& lanes, Single&& single) noexcept
{
    int i = 0;

    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps (samples + i, lanes (_mm_loadu_ps (samples + i)));

    for (; i < count; ++i)
        samples[i] = single (samples[i]);
}
} // namespace

void silenceNonFinite (float* samples, int count) noexcept
{
    transform (samples, count, keepFinite, [] (float x) { return std::isfinite (x) ? x : 0.0f; });
}

void hardClip (float* samples, int count) noexcept
{
    const __m128 one = _mm_set1_ps (1.0f), minusOne = _mm_set1_ps (-1.0f);
    transform (
        samples, count,
        [one, minusOne] (__m128 x) { return _mm_min_ps (_mm_max_ps (keepNumbers (x), minusOne), one); },
        [] (float x) { return std::isnan (x) ? 0.0f : std::clamp (x, -1.0f, 1.0f); });
}
} // namespace SampleGuards
