#pragma once

#include "engine/dsp/WideFloatLanes.h"

// Two four-lane values side by side as one of eight lanes, for code that runs two
// independent four-lane sections in one step: one register with AVX2 (Float8), else a
// pair of four-lane registers (Float4Pair), where moving a half costs nothing. Each lane
// runs the four-lane operation of the same name, so a lane gives the same bits either way.
namespace Lanes
{
struct Float4Pair
{
    Float4 lower, upper;
};

inline Float4Pair add (Float4Pair a, Float4Pair b) noexcept { return { add (a.lower, b.lower), add (a.upper, b.upper) }; }
inline Float4Pair sub (Float4Pair a, Float4Pair b) noexcept { return { sub (a.lower, b.lower), sub (a.upper, b.upper) }; }
inline Float4Pair mul (Float4Pair a, Float4Pair b) noexcept { return { mul (a.lower, b.lower), mul (a.upper, b.upper) }; }
inline Float4Pair flushDenormalsInScope (Float4Pair v) noexcept
{
    return { flushDenormalsInScope (v.lower), flushDenormalsInScope (v.upper) };
}

inline Float4 lowerHalf (Float4Pair v) noexcept { return v.lower; }
inline Float4 upperHalf (Float4Pair v) noexcept { return v.upper; }

// lower in lanes 0 to 3, upper in lanes 4 to 7.
template <typename Pair>
Pair joinHalves (Float4 lower, Float4 upper) noexcept;
template <>
inline Float4Pair joinHalves<Float4Pair> (Float4 lower, Float4 upper) noexcept { return { lower, upper }; }

// a's lower half with b's upper half.
inline Float4Pair lowerThenUpperHalf (Float4Pair a, Float4Pair b) noexcept { return { a.lower, b.upper }; }

// The pair type for the widest lanes (see withWidestLanes).
template <typename Widest>
struct SectionPairFor
{
    using Type = Float4Pair;
};

#if KORVANE_AVX2_DISPATCH
inline Float4 lowerHalf (Float8 v) noexcept { return __builtin_shufflevector (v, v, 0, 1, 2, 3); }
inline Float4 upperHalf (Float8 v) noexcept { return __builtin_shufflevector (v, v, 4, 5, 6, 7); }
template <>
inline Float8 joinHalves<Float8> (Float4 lower, Float4 upper) noexcept
{
    return __builtin_shufflevector (lower, upper, 0, 1, 2, 3, 4, 5, 6, 7);
}

inline Float8 lowerThenUpperHalf (Float8 a, Float8 b) noexcept { return __builtin_shufflevector (a, b, 0, 1, 2, 3, 12, 13, 14, 15); }

template <>
struct SectionPairFor<Float8>
{
    using Type = Float8;
};
#endif
} // namespace Lanes
