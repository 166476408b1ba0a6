/*
 * Runs a sample stream through an FIR kernel by transforming half-size blocks and adding their
 * overlapping results into a ring. Samples gather in a block; once it is full, the next call
 * multiplies its spectrum by the kernel's and adds the inverse to the ring, from which one value
 * per call is read. Changing the size zeroes the kernel, so a kernel has to be loaded after it.
 * Loading and convolving both overwrite the shared workspace buffers.
 */
#include "engine/dsp/OverlapAddConvolver.h"

#include <algorithm>

namespace
{
using Complex = juce::dsp::Complex<float>;

// std::complex's operator* guards against infinities on every product; the spectra here are finite.
Complex multiply (Complex a, Complex b) noexcept
{
    return { a.real() * b.real() - a.imag() * b.imag(),
             a.real() * b.imag() + a.imag() * b.real() };
}
} // namespace

FftWorkspace::FftWorkspace (int maximumOrder)
{
    // The index into the list is the order itself, so order 0 is built too: a maximumOrder of 3
    // gives transforms of 1, 2, 4 and 8 points.
    const int orders = juce::jlimit (1, 30, maximumOrder) + 1;
    transforms.reserve ((size_t) orders);

    for (int order = 0; order < orders; ++order)
        transforms.emplace_back (order);

    // largestSize() is derived from the number of transforms, so the buffers can be sized only
    // after the loop.
    timeScratch.resize ((size_t) largestSize());
    frequencyScratch.resize ((size_t) largestSize());
}

const juce::dsp::FFT& FftWorkspace::transform (int order) const noexcept
{
    return transforms[(size_t) juce::jlimit (0, largestOrder(), order)];
}

OverlapAddConvolver::OverlapAddConvolver (FftWorkspace& sharedWorkspace)
    : workspace (&sharedWorkspace),
      kernelSpectrum ((size_t) sharedWorkspace.largestSize()),
      inputBlock ((size_t) sharedWorkspace.largestSize() / 2),
      outputAccumulator ((size_t) sharedWorkspace.largestSize())
{
    setSize (sharedWorkspace.largestSize());
}

void OverlapAddConvolver::setSize (int transformSize) noexcept
{
    // Starting at order 1 keeps the block at least one sample long. A request for 600 stops at
    // order 10, size 1024 and blocks of 512, if the workspace reaches that far.
    order = 1;

    while ((1 << order) < transformSize && order < workspace->largestOrder())
        ++order;

    size = 1 << order;
    blockSize = size / 2;

    std::fill_n (kernelSpectrum.begin(), size, Complex {});
    std::fill_n (inputBlock.begin(), blockSize, 0.0f);
    std::fill_n (outputAccumulator.begin(), size, 0.0f);
    samplesInBlock = 0;
    outputReadPosition = 0;
}

void OverlapAddConvolver::setKernel (const float* taps, int numTaps) noexcept
{
    auto* padded = workspace->timeBuffer();
    // A block and a kernel of S/2 each give at most S - 1 output samples, so more taps would wrap
    // around in the circular product.
    const int tapsUsed = juce::jlimit (0, blockSize, numTaps);

    for (int i = 0; i < tapsUsed; ++i)
        padded[i] = { taps[i], 0.0f };

    std::fill (padded + tapsUsed, padded + size, Complex {});
    workspace->transform (order).perform (padded, kernelSpectrum.data(), false);
}

float OverlapAddConvolver::processSample (float x) noexcept
{
    if (samplesInBlock == blockSize)
    {
        // With S = 8, calls 0 to 3 only gather input and return 0; call 4 convolves those four
        // samples and returns the first result.
        convolveBlock();
        samplesInBlock = 0;
    }

    const float y = outputAccumulator[(size_t) outputReadPosition];
    // The slot has to be emptied once read, because later blocks add into it when the ring comes
    // round.
    outputAccumulator[(size_t) outputReadPosition] = 0.0f;
    outputReadPosition = (outputReadPosition + 1) & (size - 1);
    inputBlock[(size_t) samplesInBlock++] = x;
    return y;
}

// The block followed by as many zeros makes the circular product a linear convolution
// (at most size - 1 samples long), which overlaps the previous block's tail by half.
void OverlapAddConvolver::convolveBlock() noexcept
{
    auto* frame = workspace->timeBuffer();
    auto* spectrum = workspace->frequencyBuffer();
    const auto& fft = workspace->transform (order);

    for (int i = 0; i < blockSize; ++i)
        frame[i] = { inputBlock[(size_t) i], 0.0f };

    std::fill (frame + blockSize, frame + size, Complex {});
    fft.perform (frame, spectrum, false);

    for (int i = 0; i < size; ++i)
        spectrum[i] = multiply (spectrum[i], kernelSpectrum[(size_t) i]);

    // JUCE's inverse transform already divides by the size, so the result needs no scaling.
    fft.perform (spectrum, frame, true);

    const int mask = size - 1;

    // The first half completes the previous block's tail and is read during the next S/2 calls;
    // the second half waits there for the following block.
    for (int i = 0; i < size; ++i)
        outputAccumulator[(size_t) ((outputReadPosition + i) & mask)] += frame[i].real();
}
