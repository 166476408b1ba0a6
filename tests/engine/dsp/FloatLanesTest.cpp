/*
 * Compares four-lane float operations with the same operation done one lane at a time in plain
 * C++, bit for bit. Expected lanes are held in a four-element array and checked by one helper that
 * reads the actual lanes back out. Arithmetic, comparisons and bit operations run over rows of
 * special values; rearrangements and truncation have literal expectations.
 */
#include "engine/dsp/FloatLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Copies the bytes because reading a float through an integer pointer breaks the aliasing rules.
// Comparing bits tells -0.0 from 0.0 and lets a NaN match an identical NaN, which == on floats
// does not.
std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float denormal = 1.0e-40f;

// Lane for lane the result of one scalar operation or comparison, to the bit.
void expectLanes (Lanes::Float4 actual, const float (&expected)[4], const char* what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (bitsOf (Lanes::lane (actual, i)), bitsOf (expected[i])) << what << ", lane " << i;
}

// A true lane is all ones, which read as a float is a NaN, so masks have to be compared through
// their bits.
float maskOf (bool condition)
{
    const std::uint32_t b = condition ? 0xffffffffu : 0u;
    float x;
    std::memcpy (&x, &b, sizeof x);
    return x;
}
} // namespace

// Whichever implementation the build selected (SSE2 or the portable one), the operations
// the audio path uses behave like scalar IEEE arithmetic, including NaN, signed zeros,
// infinities and denormals (with the floating-point mode left as it is).
TEST (FloatLanes, EveryOperationMatchesScalarArithmeticOnSpecialValues)
{
    // The pairs hit edge cases: 1.5 / -0.0 gives -infinity, infinity - infinity gives NaN, 3.0e38
    // + 3.0e38 overflows to infinity and 1.0e-30 * 1.0e-20 underflows to zero.
    const float left[][4] = { { 1.5f, -0.0f, notANumber, denormal }, { infinity, -infinity, 0.0f, -2.5f }, { 3.0e38f, 1.0e-30f, -7.0f, 0.1f } };
    const float right[][4] = { { -0.0f, 0.0f, 1.0f, denormal }, { infinity, 2.0f, notANumber, -2.5f }, { 3.0e38f, 1.0e-20f, 7.0f, 0.3f } };

    for (size_t row = 0; row < 3; ++row)
    {
        const auto& a = left[row];
        const auto& b = right[row];
        const auto va = Lanes::load (a), vb = Lanes::load (b);
        float e[4];

        // Overwrites e on each call, so an expectLanes must run before the next call to each.
        auto each = [&e] (auto&& operation, const float (&x)[4], const float (&y)[4])
        {
            for (int i = 0; i < 4; ++i)
                e[i] = operation (x[i], y[i]);
        };

        each ([] (float x, float y) { return x + y; }, a, b); expectLanes (Lanes::add (va, vb), e, "add");
        each ([] (float x, float y) { return x - y; }, a, b); expectLanes (Lanes::sub (va, vb), e, "sub");
        each ([] (float x, float y) { return x * y; }, a, b); expectLanes (Lanes::mul (va, vb), e, "mul");
        each ([] (float x, float y) { return x / y; }, a, b); expectLanes (Lanes::div (va, vb), e, "div");
        each ([] (float x, float) { return std::sqrt (x); }, a, b); expectLanes (Lanes::sqrt (va), e, "sqrt");
        // The second operand wins whenever the comparison is false: min of -0.0 and 0.0 is 0.0,
        // min of NaN and 1 is 1, but min of 0 and NaN is NaN. Swapping the operands changes
        // results.
        each ([] (float x, float y) { return x < y ? x : y; }, a, b); expectLanes (Lanes::min (va, vb), e, "min");
        each ([] (float x, float y) { return x > y ? x : y; }, a, b); expectLanes (Lanes::max (va, vb), e, "max");
        each ([] (float x, float y) { return maskOf (x < y); }, a, b); expectLanes (Lanes::lessThan (va, vb), e, "lessThan");
        each ([] (float x, float y) { return maskOf (x > y); }, a, b); expectLanes (Lanes::greaterThan (va, vb), e, "greaterThan");
        each ([] (float x, float y) { return maskOf (x >= y); }, a, b); expectLanes (Lanes::greaterOrEqual (va, vb), e, "greaterOrEqual");
        each ([] (float x, float y) { return maskOf (x == y); }, a, b); expectLanes (Lanes::equal (va, vb), e, "equal");
        each ([] (float x, float y) { return maskOf (x != y); }, a, b); expectLanes (Lanes::notEqual (va, vb), e, "notEqual");

        // Selecting by a comparison picks whole lanes; the sign flip is a bit flip.
        each ([] (float x, float y) { return x < y ? x : y; }, a, b);
        expectLanes (Lanes::select (Lanes::lessThan (va, vb), va, vb), e, "select");
        each ([] (float x, float) { return -x; }, a, b);
        expectLanes (Lanes::bitXor (va, Lanes::set (-0.0f)), e, "negate");
        each ([] (float x, float) { return std::abs (x); }, a, b);
        // The first operand is the one inverted, so this clears the sign bit and keeps the rest.
        expectLanes (Lanes::bitAndNot (Lanes::set (-0.0f), va), e, "magnitude");
    }
}

TEST (FloatLanes, RearrangementsAndTruncationPlaceEveryLane)
{
    const auto a = Lanes::setLanes (0.0f, 1.0f, 2.0f, 3.0f), b = Lanes::setLanes (4.0f, 5.0f, 6.0f, 7.0f);
    expectLanes (Lanes::lowerPairTwice (a), { 0.0f, 1.0f, 0.0f, 1.0f }, "lowerPairTwice");
    expectLanes (Lanes::upperPairTwice (a), { 2.0f, 3.0f, 2.0f, 3.0f }, "upperPairTwice");
    expectLanes (Lanes::lowerPairs (a, b), { 0.0f, 1.0f, 4.0f, 5.0f }, "lowerPairs");
    expectLanes (Lanes::evenLanes (a, b), { 0.0f, 2.0f, 4.0f, 6.0f }, "evenLanes");
    expectLanes (Lanes::oddLanes (a, b), { 1.0f, 3.0f, 5.0f, 7.0f }, "oddLanes");
    expectLanes (Lanes::shiftUp (b, a), { 3.0f, 4.0f, 5.0f, 6.0f }, "shiftUp");

    // -0.5 must come back as positive 0.0, since asFloats is compared by bits; a truncation that
    // kept the sign would give -0.0 and fail.
    const auto truncated = Lanes::truncate (Lanes::setLanes (2.99f, -2.99f, 500.0f, -0.5f));
    EXPECT_EQ (truncated.integers, (std::array<int, 4> { 2, -2, 500, 0 }));
    expectLanes (truncated.asFloats, { 2.0f, -2.0f, 500.0f, 0.0f }, "asFloats");
}
