#include "engine/dsp/DistortionCurveLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

float fromBits (std::uint32_t b)
{
    float x;
    std::memcpy (&x, &b, sizeof x);
    return x;
}

// Every stride-th float from low to high (both of the same sign), then high itself.
std::vector<float> floatsBetween (float low, float high, std::uint32_t stride)
{
    std::vector<float> values;
    for (std::uint32_t b = bitsOf (low); b < bitsOf (high); b += stride)
        values.push_back (fromBits (b));
    values.push_back (high);
    return values;
}

// The values, then their negations, padded to whole groups of eight.
std::vector<float> symmetric (std::vector<float> values)
{
    const auto count = values.size();
    for (size_t i = 0; i < count; ++i)
        values.push_back (-values[i]);
    while (values.size() % 8 != 0)
        values.push_back (0.0f);
    return values;
}

// The lanes in groups of four (or of V's width) against the scalar function, to the bit.
template <typename V = Lanes::Float4, typename LaneFunction, typename ScalarFunction>
void expectSameBits (const float* inputs, size_t count, LaneFunction&& lanes, ScalarFunction&& scalar)
{
    constexpr size_t width = sizeof (V) / sizeof (float);

    for (size_t i = 0; i + width <= count; i += width)
    {
        float out[width];
        Lanes::store (out, lanes (Lanes::loadLanes<V> (inputs + i)));

        for (size_t k = 0; k < width; ++k)
            ASSERT_EQ (bitsOf (out[k]), bitsOf (scalar (inputs[i + k]))) << "input " << inputs[i + k];
    }
}
} // namespace

// The curve inputs: a sweep, the table's own points, the ends and their neighbours, and
// what is not a number; in whole groups of eight.
std::vector<float> curveInputs()
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    auto inputs = symmetric (floatsBetween (0.0f, 6.0f, 40009));

    for (int k = 0; k <= DistortionCurve::lastIndex; ++k)
        inputs.push_back (-5.0f + 0.02f * (float) k);
    for (float u : { 5.0f, -5.0f, 4.99f, 4.981f, 4.98f, 4.9999995f, -4.9999995f, 5.0000005f, infinity, -infinity,
                     std::numeric_limits<float>::quiet_NaN(), -0.0f, 1.0e-40f, -1.0e-40f, 3.0e38f })
        inputs.push_back (u);
    while (inputs.size() % 8 != 0)
        inputs.push_back (0.5f);

    return inputs;
}

TEST (DistortionCurveLanes, EveryCurveGivesTheScalarRulesBits)
{
    const auto inputs = curveInputs();

    for (const auto& curve : distortionCurves)
        expectSameBits (inputs.data(), inputs.size(), [&curve] (Lanes::Float4 u) { return DistortionCurveLanes::evaluate (curve, u); },
                        [&curve] (float u) { return evaluateDistortionCurve (curve, u); });
}

#if KORVANE_AVX2_DISPATCH
// The eight-lane copy, compiled as the AVX2 copies are; each input also sits in every lane
// position, since the gathers fetch the lanes apart.
TEST (DistortionCurveLanes, EightLanesGiveTheScalarRulesBits)
{
    if (! InstructionSet::avx2())
        GTEST_SKIP() << "the eight-lane curve runs only in the AVX2 copies";

    const auto base = curveInputs();
    std::vector<float> inputs;
    for (size_t shift = 0; shift < 8; ++shift)
        inputs.insert (inputs.end(), base.begin() + (std::ptrdiff_t) shift, base.end() - 8 + (std::ptrdiff_t) shift);

    for (const auto& curve : distortionCurves)
    {
        auto onAvx2 = [&curve] (Lanes::Float8 u)
        {
            Lanes::Float8 result;
            InstructionSet::runOnAvx2 ([&] { result = DistortionCurveLanes::evaluate (curve, u); });
            return result;
        };

        expectSameBits<Lanes::Float8> (inputs.data(), inputs.size(), onAvx2, [&curve] (float u) { return evaluateDistortionCurve (curve, u); });
    }
}
#endif
