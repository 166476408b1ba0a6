/*
 * Replaces unusable samples, or clips them, in place: each public function hands transform a
 * four-lane operation and its scalar twin. The two must agree for every input, because a sample's
 * position alone decides which one treats it.
 */
#include "engine/dsp/SampleGuards.h"

#include "engine/dsp/FloatLanes.h"

#include <algorithm>
#include <cmath>

namespace SampleGuards
{
namespace
{
// x - x is 0 for a finite x and NaN otherwise, so the comparison masks exactly the finite lanes.
inline Lanes::Float4 keepFinite (Lanes::Float4 x) noexcept
{
    return Lanes::bitAnd (x, Lanes::equal (Lanes::sub (x, x), Lanes::zero()));
}

// Only NaN differs from itself, so infinities pass and can still be clipped to ±1.
inline Lanes::Float4 keepNumbers (Lanes::Float4 x) noexcept
{
    return Lanes::bitAnd (x, Lanes::equal (x, x));
}

template <typename FourAtOnce, typename Single>
void transform (float* samples, int count, FourAtOnce&& lanes, Single&& single) noexcept
{
    int i = 0;

    for (; i + 4 <= count; i += 4)
        Lanes::store (samples + i, lanes (Lanes::load (samples + i)));

    // The zero to three samples left over: a count of 10 takes two lane steps, then two single
    // ones.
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
    const Lanes::Float4 one = Lanes::set (1.0f), minusOne = Lanes::set (-1.0f);
    transform (
        samples, count,
        [one, minusOne] (Lanes::Float4 x) { return Lanes::min (Lanes::max (keepNumbers (x), minusOne), one); },
        [] (float x) { return std::isnan (x) ? 0.0f : std::clamp (x, -1.0f, 1.0f); });
}
} // namespace SampleGuards
