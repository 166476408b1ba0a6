/*
 * Feeds noise through the FFT convolver one sample at a time and compares the output with a sum
 * worked out directly from the taps. The tests build a convolver on a workspace, then call setSize
 * before setKernel, because setting a size drops the kernel. The shared helper counts the delay
 * from the first sample it feeds, so it needs a convolver with no history.
 */
#include "engine/dsp/OverlapAddConvolver.h"

#include "tests/engine/dsp/CrossoverTestSignals.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Sum over k of kernel[k] * x[n - delay - k], in double precision.
double directConvolution (const std::vector<float>& kernel, const std::vector<float>& input, int n, int delay)
{
    double sum = 0.0;

    // Input before sample 0 counts as silence. With n = 5 and delay = 4, k = 0 and 1 use x[1] and
    // x[0], and k = 2 would need x[-1], so it is skipped.
    for (int k = 0; k < (int) kernel.size(); ++k)
        if (const int i = n - delay - k; i >= 0)
            sum += (double) kernel[(size_t) k] * input[(size_t) i];

    return sum;
}

void expectConvolutionDelayedByHalfTheSize (OverlapAddConvolver& convolver, const std::vector<float>& kernel, const std::vector<float>& input)
{
    const int half = convolver.getSize() / 2;

    for (int n = 0; n < (int) input.size(); ++n)
    {
        const float y = convolver.processSample (input[(size_t) n]);

        if (n < half)
            ASSERT_EQ (y, 0.0f) << "size " << convolver.getSize() << ", sample " << n;
        else
            ASSERT_NEAR (y, directConvolution (kernel, input, n, half), 1.0e-4) << "size " << convolver.getSize() << ", sample " << n;
    }
}
} // namespace

TEST (OverlapAddConvolver, IsTheConvolutionDelayedByHalfItsSize)
{
    // The argument is an order: 2^12 = 4096, the largest size tried below.
    FftWorkspace workspace (12);

    for (int size : { 2, 16, 256, 4096 })
    {
        OverlapAddConvolver convolver (workspace);
        convolver.setSize (size);
        const auto kernel = whiteNoise (size / 2, (unsigned) size);
        convolver.setKernel (kernel.data(), (int) kernel.size());

        // The extra three samples end the larger runs inside a block: size 16 gives 67 samples,
        // eight blocks of 8 and three over.
        expectConvolutionDelayedByHalfTheSize (convolver, kernel, whiteNoise (4 * size + 3, 99));
    }
}

TEST (OverlapAddConvolver, ResizingForgetsTheKernelAndTheHistory)
{
    FftWorkspace workspace (10);
    OverlapAddConvolver convolver (workspace);
    convolver.setSize (64);
    const auto kernel = whiteNoise (32, 5);
    convolver.setKernel (kernel.data(), 32);

    for (float x : whiteNoise (100, 6))
        convolver.processSample (x);

    // The size is unchanged on purpose: the call has to clear the kernel and history even then.
    convolver.setSize (64);

    for (float x : whiteNoise (200, 7))
        ASSERT_EQ (convolver.processSample (x), 0.0f);

    convolver.setSize (64);
    convolver.setKernel (kernel.data(), 32);
    expectConvolutionDelayedByHalfTheSize (convolver, kernel, whiteNoise (300, 8));
}

TEST (OverlapAddConvolver, SizesBecomePowersOfTwoTheWorkspaceHolds)
{
    FftWorkspace workspace (10);
    OverlapAddConvolver convolver (workspace);
    EXPECT_EQ (convolver.getSize(), 1024);

    // Requests round up to a power of two and are held between 2 and the workspace's 1024.
    const struct { int requested, expected; } cases[] = { { -4, 2 }, { 1, 2 }, { 3, 4 }, { 512, 512 }, { 1000, 1024 }, { 1 << 20, 1024 } };

    for (const auto& c : cases)
    {
        convolver.setSize (c.requested);
        EXPECT_EQ (convolver.getSize(), c.expected) << c.requested;
    }

    // Taps beyond half the size are left out rather than written past the buffers.
    convolver.setSize (8);
    const std::vector<float> kernel (100, 1.0f);
    convolver.setKernel (kernel.data(), (int) kernel.size());
    // Size 8 keeps 8 / 2 = 4 of the 100 taps, so the reference is four ones.
    expectConvolutionDelayedByHalfTheSize (convolver, std::vector<float> (4, 1.0f), whiteNoise (40, 9));
}
