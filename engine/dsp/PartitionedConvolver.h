#pragma once

#include "common/RealFft.h"

#include <array>

// An FIR kernel of N = 2B taps in the form PartitionedConvolver uses: the spectra (size N)
// of its two halves of B taps, each zero-padded to N and scaled by 1/N for the unscaled inverse.
class PartitionedKernel
{
public:
    // Room for kernels of up to maximumLength taps (a power of two).
    explicit PartitionedKernel (int maximumLength);

    // Loads taps[0 .. N - 1], N = transform.getSize(); uses the transform's own buffers.
    void load (RealFft& transform, const float* taps) noexcept;
    // The same for one half, 0 or 1, alone.
    void loadHalf (RealFft& transform, const float* taps, int index) noexcept;
    // Every tap 0.
    void clear() noexcept;

    // Half 0 (taps 0 .. B - 1) or 1 (taps B .. 2B - 1): B + 1 bins.
    const RealFft::Complex* half (int index) const noexcept { return halves[(size_t) index].data(); }

private:
    std::array<AlignedBuffer<RealFft::Complex>, 2> halves;
};

// One input convolved with up to three kernels of N = 2B taps, by uniformly partitioned
// overlap-save with transform size N: one forward transform of the input per B samples,
// shared by the kernels, and one inverse per kernel. Output n of kernel i is
// sum over k of kernel_i[k] * x[n - N - k]; the first N outputs are 0.
//
// The convolution itself would need only B samples of delay. The other B let the
// transforms of one period run spread over the next period, each at its own sample
// position, instead of all at once: the work per host block stays even. Several
// convolvers that run side by side (one per channel) take their turns in between each other.
class PartitionedConvolver
{
public:
    static constexpr int maximumKernels = 3;
    using Kernels = std::array<const PartitionedKernel*, maximumKernels>;

    // Allocates for transforms of up to maximumSize samples.
    explicit PartitionedConvolver (int maximumSize);

    // Selects the transform (its size N, at most the maximum; the transform must outlive its
    // use here), the kernels and this convolver's turn among streamCount side-by-side ones.
    // Clears all history; never allocates. The transform's own buffers are the scratch of
    // each period's products, so convolvers sharing a transform must not run at the same time.
    void configure (RealFft& transform, const Kernels& kernelsToUse, int streamIndex, int streamCount) noexcept;

    // Other kernels from now on, with the history kept: the periods computed from here on
    // are the new kernels' convolution of the whole input so far.
    void useKernels (const Kernels& kernelsToUse) noexcept { kernels = kernelsToUse; }

    // Back to silence, with the transform, kernels and turn kept.
    void clearHistory() noexcept;

    // Writes the outputs of the first activeKernels kernels to out. Kernels left out write
    // silence for the period, so one that comes back starts from 0 rather than from stale output.
    void processSample (float x, float* out, int activeKernels) noexcept;

    int getSize() const noexcept { return 2 * partitionSize; }

private:
    static constexpr int taskCount = maximumKernels + 1;

    void startPeriod() noexcept;
    void runTask (int task, int activeKernels) noexcept;
    void transformInput() noexcept;
    void convolve (int kernel) noexcept;

    RealFft* transform = nullptr;
    Kernels kernels {};
    int partitionSize = 1;
    int position = 0;
    int nextTask = 0;
    std::array<int, taskCount> taskPositions {};
    // The last two input periods, the older first, and the one being gathered.
    AlignedBuffer<float> frame, incoming;
    // Spectra of the latest frame and the one before it; `latest` tells which is which.
    std::array<AlignedBuffer<RealFft::Complex>, 2> inputSpectra;
    int latest = 0;
    // Per kernel, the output being played and the one being computed.
    std::array<AlignedBuffer<float>, maximumKernels> playing, pending;
};
