/*
 * Checks a convolver that runs up to three kernels on one input, comparing each output with a
 * directly computed sum. The fixture owns the transform, the taps and the loaded kernels, and its
 * configure call hands them to the convolver, which has to happen before samples are processed.
 * The tests cover the delay of one transform size, the reset on configuring again, and kernels
 * that are switched off and on while running.
 */
#include "engine/dsp/PartitionedConvolver.h"

#include "tests/engine/dsp/CrossoverTestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Sum over k of kernel[k] * x[n - delay - k], in double precision.
double directConvolution (const std::vector<float>& kernel, const std::vector<float>& input, int n, int delay)
{
    double sum = 0.0;

    for (int k = 0; k < (int) kernel.size(); ++k)
        if (const int i = n - delay - k; i >= 0)
            sum += (double) kernel[(size_t) k] * input[(size_t) i];

    return sum;
}

// Smallest order whose power of two reaches size: 256 gives 8. Sizes between powers round up.
int orderOf (int size)
{
    int order = 0;

    while ((1 << order) < size)
        ++order;

    return order;
}

// A convolver of one transform size with three noise kernels of as many taps.
struct ConvolverFixture
{
    // With maximumSize left at 0, the larger of the two is size itself, so the convolver is built
    // for exactly that size.
    explicit ConvolverFixture (int size, int maximumSize = 0)
        : transform (orderOf (size)), convolver (std::max (size, maximumSize))
    {
        for (int k = 0; k < PartitionedConvolver::maximumKernels; ++k)
        {
            // A different seed for each kernel gives different taps, so outputs delivered in the
            // wrong order would show.
            taps.push_back (whiteNoise (size, (unsigned) (size + k)));
            kernels.push_back (std::make_unique<PartitionedKernel> (size));
            kernels.back()->load (transform, taps.back().data());
        }
    }

    void configure (int streamIndex = 0, int streamCount = 1)
    {
        // The raw pointers stay valid because each kernel has its own heap allocation, owned by
        // the fixture.
        convolver.configure (transform, { kernels[0].get(), kernels[1].get(), kernels[2].get() }, streamIndex, streamCount);
    }

    RealFft transform;
    PartitionedConvolver convolver;
    std::vector<std::vector<float>> taps;
    std::vector<std::unique_ptr<PartitionedKernel>> kernels;
};
} // namespace

TEST (PartitionedConvolver, EveryKernelIsTheConvolutionDelayedByTheTransformSize)
{
    // The stream index and count vary while the expected output does not: they must not change the
    // result.
    const struct { int size, streamIndex, streamCount; } cases[] = {
        { 2, 0, 1 }, { 16, 0, 1 }, { 256, 1, 2 }, { 1024, 5, 8 }, { 4096, 0, 2 },
    };

    for (const auto& c : cases)
    {
        ConvolverFixture fixture (c.size);
        fixture.configure (c.streamIndex, c.streamCount);
        ASSERT_EQ (fixture.convolver.getSize(), c.size);
        const auto input = whiteNoise (4 * c.size + 3, 99);
        float out[3] {};

        for (int n = 0; n < (int) input.size(); ++n)
        {
            fixture.convolver.processSample (input[(size_t) n], out, 3);

            for (size_t k = 0; k < 3; ++k)
            {
                // The first period has to be exactly zero. After it, the tolerance grows with the
                // square root of the size: 3.2e-4 at 256 and 1.28e-3 at 4096.
                if (n < c.size)
                    ASSERT_EQ (out[k], 0.0f) << "size " << c.size << ", kernel " << k << ", sample " << n;
                else
                    ASSERT_NEAR (out[k], directConvolution (fixture.taps[k], input, n, c.size), 2.0e-5 * std::sqrt (c.size))
                        << "size " << c.size << ", kernel " << k << ", sample " << n;
            }
        }
    }
}

TEST (PartitionedConvolver, ConfiguringForgetsTheHistoryAndSmallerSizesFitTheLargestBuffers)
{
    ConvolverFixture small (32, 256);
    small.configure();
    float out[3] {};

    // 1000 is 31 periods of 32 plus 8, so configuring again happens with a period partly filled.
    for (float x : whiteNoise (1000, 6))
        small.convolver.processSample (x, out, 3);

    small.configure();
    ASSERT_EQ (small.convolver.getSize(), 32);
    const auto input = whiteNoise (300, 8);

    for (int n = 0; n < (int) input.size(); ++n)
    {
        small.convolver.processSample (input[(size_t) n], out, 1);
        ASSERT_NEAR (out[0], directConvolution (small.taps[0], input, n, 32), 1.0e-4) << "sample " << n;
    }
}

// A kernel that is left out stops running; when it comes back it gives silence until its
// first full period, then the exact convolution, never output left over from before.
TEST (PartitionedConvolver, AKernelLeftOutComesBackSilentThenExact)
{
    constexpr int size = 64;
    ConvolverFixture fixture (size);
    fixture.configure();
    const auto input = whiteNoise (2000, 12);
    float out[3] {};
    int silentAfterReturn = 0;

    for (int n = 0; n < (int) input.size(); ++n)
    {
        // Both switches fall inside a period of 64: 700 is 10 periods plus 60, and 1100 is 17
        // periods plus 12.
        const int active = (n >= 700 && n < 1100) ? 1 : 3;
        fixture.convolver.processSample (input[(size_t) n], out, active);

        if (active == 1 || n < size)
            continue;

        // Input fed while the kernel was out still counts. At n = 1100 the taps cover input
        // samples 973 to 1036, all from that gap.
        const double expected = directConvolution (fixture.taps[2], input, n, size);

        // Zeros are accepted only during the first 64 samples after the return; any other value
        // there already has to match the full sum.
        if (n < 1100 + size && out[2] == 0.0f)
            ++silentAfterReturn;
        else
            ASSERT_NEAR (out[2], expected, 1.0e-4) << "sample " << n;
    }

    EXPECT_GT (silentAfterReturn, 0);
    EXPECT_LE (silentAfterReturn, size);
}
