#pragma once

#include "engine/dsp/FloatLanes.h"
#include "engine/dsp/InstructionSet.h"

// Eight floats side by side, for the loops whose AVX2 copy fills a whole register: a
// generic vector, one register there, two in the baseline copy (which never runs the
// eight-lane code but compiles it). Each operation is the IEEE operation, or the
// comparison, that the four-lane one of the same name performs, so a lane gives the same
// bits at either width.
#if defined (__GNUC__) || defined (__clang__)
// Code for any lane type takes __m128 as a template argument, which drops its may_alias
// attribute; lanes are never reached through cast pointers, so nothing relies on it.
 #pragma GCC diagnostic ignored "-Wignored-attributes"
#endif

#if KORVANE_AVX2_DISPATCH
 #include <immintrin.h>

// The helpers are always inlined where they run, so how such a vector is passed never matters.
 #pragma GCC diagnostic ignored "-Wpsabi"

namespace Lanes
{
using Float8 = float __attribute__ ((vector_size (32)));
using Int8 = int __attribute__ ((vector_size (32)));

template <>
inline Float8 broadcast<Float8> (float x) noexcept { return Float8 {} + x; }
template <>
inline Float8 loadLanes<Float8> (const float* source) noexcept
{
    Float8 v;
    std::memcpy (&v, source, sizeof v);
    return v;
}
inline void store (float* target, Float8 v) noexcept { std::memcpy (target, &v, sizeof v); }

inline Float8 add (Float8 a, Float8 b) noexcept { return a + b; }
inline Float8 sub (Float8 a, Float8 b) noexcept { return a - b; }
inline Float8 mul (Float8 a, Float8 b) noexcept { return a * b; }
inline Float8 div (Float8 a, Float8 b) noexcept { return a / b; }
inline Float8 min (Float8 a, Float8 b) noexcept { return a < b ? a : b; }
inline Float8 max (Float8 a, Float8 b) noexcept { return a > b ? a : b; }
inline Float8 bitAndNot (Float8 a, Float8 b) noexcept { return (Float8) (~(Int8) a & (Int8) b); }
inline Float8 lessThan (Float8 a, Float8 b) noexcept { return (Float8) (a < b); }
inline Float8 greaterThan (Float8 a, Float8 b) noexcept { return (Float8) (a > b); }
inline Float8 notEqual (Float8 a, Float8 b) noexcept { return (Float8) (a != b); }
inline Float8 greaterOrEqual (Float8 a, Float8 b) noexcept { return (Float8) (a >= b); }
inline Float8 select (Float8 mask, Float8 ifTrue, Float8 ifFalse) noexcept
{
    const Int8 bits = (Int8) mask;
    return (Float8) ((bits & (Int8) ifTrue) | (~bits & (Int8) ifFalse));
}

// As the four-lane limit.
inline Float8 limit (Float8 lower, Float8 upper, Float8 v) noexcept { return max (lower, min (upper, v)); }

// flushDenormalsInScope: the AVX2 copies run in the scope's mode, where no operation yields one.
inline Float8 flushDenormalsInScope (Float8 v) noexcept { return v; }

template <>
inline Float8 repeatedToWidth<Float8> (Float4 v) noexcept { return __builtin_shufflevector (v, v, 0, 1, 2, 3, 0, 1, 2, 3); }

struct Truncated8
{
    Int8 integers;
    Float8 asFloats;
};

// In range, as the four-lane truncate.
inline Truncated8 truncate (Float8 v) noexcept
{
    const Int8 integers = __builtin_convertvector (v, Int8);
    return { integers, __builtin_convertvector (integers, Float8) };
}

} // namespace Lanes
#endif

namespace Lanes
{
// Calls work with a value of the widest lane type the chosen instruction set fills.
template <typename Work>
inline void withWidestLanes (Work&& work) noexcept
{
#if KORVANE_AVX2_DISPATCH
    // A plain test, not a pointer, so that each copy of the caller inlines both widths.
    if (InstructionSet::avx2())
        work (Float8 {});
    else
        work (Float4 {});
#else
    work (Float4 {});
#endif
}
} // namespace Lanes
