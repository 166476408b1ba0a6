#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

// Complex FFTs of every power-of-two size up to a largest one, and the two buffers an
// out-of-place transform needs. Built once, so that the convolvers and kernel designs
// sharing it can change size without allocating. Used by one thread at a time.
class FftWorkspace
{
public:
    // maximumOrder is kept within 1 .. 30.
    explicit FftWorkspace (int maximumOrder);

    int largestOrder() const noexcept { return (int) transforms.size() - 1; }
    int largestSize() const noexcept { return 1 << largestOrder(); }

    // order is clamped to 0 .. largestOrder().
    const juce::dsp::FFT& transform (int order) const noexcept;

    // Two scratch buffers of largestSize() entries each; their contents do not survive
    // a call into a convolver.
    juce::dsp::Complex<float>* timeBuffer() noexcept { return timeScratch.data(); }
    juce::dsp::Complex<float>* frequencyBuffer() noexcept { return frequencyScratch.data(); }

private:
    std::vector<juce::dsp::FFT> transforms;
    std::vector<juce::dsp::Complex<float>> timeScratch, frequencyScratch;
};

// Streams a signal through an FIR kernel by FFT overlap-add, with transform size S and
// blocks of S/2 samples. Output n is the sum over k of kernel[k] * x[n - S/2 - k]: the
// convolution delayed by S/2, so the first S/2 outputs are 0.
class OverlapAddConvolver
{
public:
    // Allocates room for the workspace's largest transform and selects that size. The
    // workspace must outlive the convolver.
    explicit OverlapAddConvolver (FftWorkspace& sharedWorkspace);

    // Selects the transform size: the smallest power of two at least transformSize,
    // kept within 2 .. the workspace's largest. Clears the kernel and all history; never allocates.
    void setSize (int transformSize) noexcept;
    int getSize() const noexcept { return size; }

    // Loads the first numTaps taps (at most S/2; the rest count as 0). The running
    // history is kept, so the new kernel applies from the next block on.
    void setKernel (const float* taps, int numTaps) noexcept;

    float processSample (float x) noexcept;

private:
    void convolveBlock() noexcept;

    FftWorkspace* workspace;
    int order = 1;
    int size = 2;
    int blockSize = 1;
    std::vector<juce::dsp::Complex<float>> kernelSpectrum;
    std::vector<float> inputBlock;
    std::vector<float> outputAccumulator;
    int samplesInBlock = 0;
    int outputReadPosition = 0;
};
