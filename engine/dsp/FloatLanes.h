#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

// Four floats processed side by side. On x86 (SSE2 is part of x86-64) a register; on
// other targets, or with KORVANE_SCALAR_LANES defined, a plain array run lane by lane.
// Both give the same bits: every operation is one IEEE single-precision operation or a
// bit operation per lane, and comparisons yield all-ones or all-zeros lanes.
#if ! defined (KORVANE_SCALAR_LANES) && (defined (__SSE2__) || defined (_M_X64) || (defined (_M_IX86_FP) && _M_IX86_FP >= 2))
 #define KORVANE_SSE2_LANES 1
 #include <emmintrin.h>
#else
 #define KORVANE_SSE2_LANES 0
#endif

namespace Lanes
{
#if KORVANE_SSE2_LANES
using Float4 = __m128;

inline Float4 set (float x) noexcept { return _mm_set1_ps (x); }
inline Float4 setLanes (float a, float b, float c, float d) noexcept { return _mm_setr_ps (a, b, c, d); }
inline Float4 load (const float* source) noexcept { return _mm_loadu_ps (source); }
inline void store (float* target, Float4 v) noexcept { _mm_storeu_ps (target, v); }

inline Float4 add (Float4 a, Float4 b) noexcept { return _mm_add_ps (a, b); }
inline Float4 sub (Float4 a, Float4 b) noexcept { return _mm_sub_ps (a, b); }
inline Float4 mul (Float4 a, Float4 b) noexcept { return _mm_mul_ps (a, b); }
inline Float4 div (Float4 a, Float4 b) noexcept { return _mm_div_ps (a, b); }
inline Float4 sqrt (Float4 a) noexcept { return _mm_sqrt_ps (a); }
// a < b ? a : b and a > b ? a : b per lane (b where either is NaN).
inline Float4 min (Float4 a, Float4 b) noexcept { return _mm_min_ps (a, b); }
inline Float4 max (Float4 a, Float4 b) noexcept { return _mm_max_ps (a, b); }

inline Float4 bitAnd (Float4 a, Float4 b) noexcept { return _mm_and_ps (a, b); }
inline Float4 bitOr (Float4 a, Float4 b) noexcept { return _mm_or_ps (a, b); }
// ~a & b.
inline Float4 bitAndNot (Float4 a, Float4 b) noexcept { return _mm_andnot_ps (a, b); }
inline Float4 bitXor (Float4 a, Float4 b) noexcept { return _mm_xor_ps (a, b); }

inline Float4 lessThan (Float4 a, Float4 b) noexcept { return _mm_cmplt_ps (a, b); }
inline Float4 greaterThan (Float4 a, Float4 b) noexcept { return _mm_cmpgt_ps (a, b); }
inline Float4 greaterOrEqual (Float4 a, Float4 b) noexcept { return _mm_cmpge_ps (a, b); }
inline Float4 equal (Float4 a, Float4 b) noexcept { return _mm_cmpeq_ps (a, b); }
inline Float4 notEqual (Float4 a, Float4 b) noexcept { return _mm_cmpneq_ps (a, b); }

// (v0, v1, v0, v1), (v2, v3, v2, v3), (a0, a1, b0, b1), (a0, a2, b0, b2), (a1, a3, b1, b3).
inline Float4 lowerPairTwice (Float4 v) noexcept { return _mm_movelh_ps (v, v); }
inline Float4 upperPairTwice (Float4 v) noexcept { return _mm_movehl_ps (v, v); }
inline Float4 lowerPairs (Float4 a, Float4 b) noexcept { return _mm_movelh_ps (a, b); }
inline Float4 evenLanes (Float4 a, Float4 b) noexcept { return _mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)); }
// (below3, v0, v1, v2): every lane moves up by one, the lowest takes below's highest.
inline Float4 shiftUp (Float4 v, Float4 below) noexcept
{
    return _mm_or_ps (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (v), 4)),
                      _mm_castsi128_ps (_mm_srli_si128 (_mm_castps_si128 (below), 12)));
}
inline Float4 oddLanes (Float4 a, Float4 b) noexcept { return _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)); }

// The lanes truncated toward zero (in range), and back to floats.
struct Truncated
{
    std::array<int, 4> integers;
    Float4 asFloats;
};

inline Truncated truncate (Float4 v) noexcept
{
    const __m128i integers = _mm_cvttps_epi32 (v);
    Truncated result;
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (result.integers.data()), integers);
    result.asFloats = _mm_cvtepi32_ps (integers);
    return result;
}

// (a[0], a[1], b[0], b[1]).
inline Float4 loadPairs (const float* a, const float* b) noexcept
{
    // Copied as doubles (a pair of floats need not be aligned like one), loaded as such.
    double low, high;
    std::memcpy (&low, a, sizeof low);
    std::memcpy (&high, b, sizeof high);
    return _mm_castpd_ps (_mm_set_pd (high, low));
}

// Rows in, columns out: a becomes (a0, b0, c0, d0), b (a1, b1, c1, d1) and so on.
inline void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept { _MM_TRANSPOSE4_PS (a, b, c, d); }

// Flush-to-zero and denormals-are-zero for the scope's lifetime; the previous mode after.
class FlushToZeroScope
{
public:
    FlushToZeroScope() noexcept : previous (_mm_getcsr()) { _mm_setcsr (previous | 0x8040u); }
    ~FlushToZeroScope() { _mm_setcsr (previous); }
    FlushToZeroScope (const FlushToZeroScope&) = delete;
    FlushToZeroScope& operator= (const FlushToZeroScope&) = delete;

private:
    const unsigned int previous;
};

// Zero for a denormal lane inside a FlushToZeroScope, where no operation yields one.
inline Float4 flushDenormalsInScope (Float4 v) noexcept { return v; }
#else
struct Float4
{
    std::array<float, 4> v;
};

namespace detail
{
template <typename Operation>
inline Float4 each (Float4 a, Float4 b, Operation&& operation) noexcept
{
    return { { operation (a.v[0], b.v[0]), operation (a.v[1], b.v[1]), operation (a.v[2], b.v[2]), operation (a.v[3], b.v[3]) } };
}

inline std::uint32_t bits (float x) noexcept
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

inline float fromBits (std::uint32_t b) noexcept
{
    float x;
    std::memcpy (&x, &b, sizeof x);
    return x;
}

inline float mask (bool condition) noexcept { return fromBits (condition ? 0xffffffffu : 0u); }

template <typename Operation>
inline Float4 eachBits (Float4 a, Float4 b, Operation&& operation) noexcept
{
    return each (a, b, [&operation] (float x, float y) { return fromBits (operation (bits (x), bits (y))); });
}
} // namespace detail

inline Float4 set (float x) noexcept { return { { x, x, x, x } }; }
inline Float4 setLanes (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
inline Float4 load (const float* source) noexcept { return { { source[0], source[1], source[2], source[3] } }; }
inline void store (float* target, Float4 v) noexcept { std::memcpy (target, v.v.data(), sizeof v.v); }

inline Float4 add (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x + y; }); }
inline Float4 sub (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x - y; }); }
inline Float4 mul (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x * y; }); }
inline Float4 div (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x / y; }); }
inline Float4 sqrt (Float4 a) noexcept { return detail::each (a, a, [] (float x, float) { return std::sqrt (x); }); }
inline Float4 min (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x < y ? x : y; }); }
inline Float4 max (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x > y ? x : y; }); }

inline Float4 bitAnd (Float4 a, Float4 b) noexcept { return detail::eachBits (a, b, [] (std::uint32_t x, std::uint32_t y) { return x & y; }); }
inline Float4 bitOr (Float4 a, Float4 b) noexcept { return detail::eachBits (a, b, [] (std::uint32_t x, std::uint32_t y) { return x | y; }); }
inline Float4 bitAndNot (Float4 a, Float4 b) noexcept { return detail::eachBits (a, b, [] (std::uint32_t x, std::uint32_t y) { return ~x & y; }); }
inline Float4 bitXor (Float4 a, Float4 b) noexcept { return detail::eachBits (a, b, [] (std::uint32_t x, std::uint32_t y) { return x ^ y; }); }

inline Float4 lessThan (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return detail::mask (x < y); }); }
inline Float4 greaterThan (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return detail::mask (x > y); }); }
inline Float4 greaterOrEqual (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return detail::mask (x >= y); }); }
inline Float4 equal (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return detail::mask (x == y); }); }
inline Float4 notEqual (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return detail::mask (x != y); }); }

inline Float4 lowerPairTwice (Float4 v) noexcept { return { { v.v[0], v.v[1], v.v[0], v.v[1] } }; }
inline Float4 upperPairTwice (Float4 v) noexcept { return { { v.v[2], v.v[3], v.v[2], v.v[3] } }; }
inline Float4 lowerPairs (Float4 a, Float4 b) noexcept { return { { a.v[0], a.v[1], b.v[0], b.v[1] } }; }
inline Float4 evenLanes (Float4 a, Float4 b) noexcept { return { { a.v[0], a.v[2], b.v[0], b.v[2] } }; }
inline Float4 shiftUp (Float4 v, Float4 below) noexcept { return { { below.v[3], v.v[0], v.v[1], v.v[2] } }; }
inline Float4 oddLanes (Float4 a, Float4 b) noexcept { return { { a.v[1], a.v[3], b.v[1], b.v[3] } }; }

struct Truncated
{
    std::array<int, 4> integers;
    Float4 asFloats;
};

// Out of range and NaN give the lowest int rather than undefined behaviour.
inline Truncated truncate (Float4 v) noexcept
{
    Truncated result;

    for (size_t i = 0; i < 4; ++i)
    {
        const float x = v.v[i];
        result.integers[i] = (x > -2147483648.0f && x < 2147483648.0f) ? (int) x : INT32_MIN;
        result.asFloats.v[i] = (float) result.integers[i];
    }

    return result;
}

inline Float4 loadPairs (const float* a, const float* b) noexcept { return { { a[0], a[1], b[0], b[1] } }; }

inline void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
{
    const Float4 rows[] = { a, b, c, d };
    Float4* columns[] = { &a, &b, &c, &d };

    for (size_t column = 0; column < 4; ++column)
        *columns[column] = { { rows[0].v[column], rows[1].v[column], rows[2].v[column], rows[3].v[column] } };
}

// The portable lanes make no assumption about a floating-point mode: the scope changes
// nothing and the flush is explicit.
class FlushToZeroScope
{
public:
    // User-provided, so a scope held only for its effect is not an unused variable.
    FlushToZeroScope() noexcept {}
    FlushToZeroScope (const FlushToZeroScope&) = delete;
    FlushToZeroScope& operator= (const FlushToZeroScope&) = delete;
};

inline Float4 flushDenormalsInScope (Float4 v) noexcept
{
    return detail::each (v, v, [] (float x, float) { return (x != 0.0f && std::abs (x) < 1.1754944e-38f) ? 0.0f : x; });
}
#endif

inline Float4 zero() noexcept { return set (0.0f); }

// set and load for code written for any lane type.
template <typename V>
V broadcast (float x) noexcept;
template <typename V>
V loadLanes (const float* source) noexcept;
template <>
inline Float4 broadcast<Float4> (float x) noexcept { return set (x); }
template <>
inline Float4 loadLanes<Float4> (const float* source) noexcept { return load (source); }
// v's lanes repeated to fill V.
template <typename V>
V repeatedToWidth (Float4 v) noexcept;
template <>
inline Float4 repeatedToWidth<Float4> (Float4 v) noexcept { return v; }

// values[index_i] and values[index_i + 1] per lane, one pair load per lane.
inline void gatherNeighbours (const float* values, const std::array<int, 4>& indices, Float4& lower, Float4& upper) noexcept
{
    const Float4 firstPairs = loadPairs (values + indices[0], values + indices[1]);
    const Float4 secondPairs = loadPairs (values + indices[2], values + indices[3]);
    lower = evenLanes (firstPairs, secondPairs);
    upper = oddLanes (firstPairs, secondPairs);
}

inline float lane (Float4 v, int index) noexcept
{
    float values[4];
    store (values, v);
    return values[index];
}

inline Float4 select (Float4 mask, Float4 ifTrue, Float4 ifFalse) noexcept
{
    return bitOr (bitAnd (mask, ifTrue), bitAndNot (mask, ifFalse));
}

// v < lower ? lower : (upper < v ? upper : v), the comparisons of juce::jlimit (NaN stays
// NaN). With lower <= upper, the outer test only holds where the inner one fails, so the
// inner result can stand in for v there.
inline Float4 limit (Float4 lower, Float4 upper, Float4 v) noexcept
{
    return max (lower, min (upper, v));
}
} // namespace Lanes
