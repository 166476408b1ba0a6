#include "engine/dsp/LinearPhaseCrossover.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int largestOversamplingFactor = 8;
constexpr int shortestKernel = 1024;
// Keeps absurd host rates from overflowing the sizes.
constexpr int longestHostKernel = 1 << 20;

int orderOf (int powerOfTwo) noexcept
{
    int order = 0;

    while ((1 << (order + 1)) <= powerOfTwo)
        ++order;

    return order;
}
} // namespace

int LinearPhaseCrossover::supportedFactor (int factor) noexcept
{
    return (factor == 2 || factor == 4 || factor == largestOversamplingFactor) ? factor : 1;
}

int LinearPhaseCrossover::hostKernelLength (float hostRate) noexcept
{
    const float rawLength = std::floor (hostRate / 44100.0f * 1024.0f);
    int length = shortestKernel;

    while (length < rawLength && length < longestHostKernel)
        length *= 2;

    return length;
}

int LinearPhaseCrossover::kernelLengthFor (float hostRate, int factor) noexcept
{
    return hostKernelLength (hostRate) * supportedFactor (factor);
}

int LinearPhaseCrossover::latencyFor (float hostRate) noexcept
{
    const int length = hostKernelLength (hostRate);
    return length + length / 2;
}

void LinearPhaseCrossover::prepare (float newHostRate, int channelCount)
{
    hostRate = newHostRate;
    const int longestKernel = kernelLengthFor (hostRate, largestOversamplingFactor);

    transform = nullptr;
    transforms.clear();

    for (int factor = 1; factor <= largestOversamplingFactor; factor *= 2)
        transforms.push_back (std::make_unique<RealFft> (orderOf (kernelLengthFor (hostRate, factor))));

    for (auto& taps : kernels)
        taps.assign ((size_t) longestKernel, 0.0f);

    kernelSpectra.clear();
    kernelSpectra.reserve (kernelCount);

    for (int kernel = 0; kernel < kernelCount; ++kernel)
        kernelSpectra.emplace_back (longestKernel);

    convolvers.clear();
    convolvers.reserve ((size_t) channelCount);

    for (int channel = 0; channel < channelCount; ++channel)
        convolvers.emplace_back (longestKernel);

    bandDelayLines.clear();
    bandDelayLines.reserve ((size_t) channelCount);

    for (int channel = 0; channel < channelCount; ++channel)
        bandDelayLines.emplace_back (longestKernel + longestKernel / 2 + 1);

    selectOversamplingFactor (1);
}

void LinearPhaseCrossover::selectOversamplingFactor (int factor) noexcept
{
    kernelLength = kernelLengthFor (hostRate, factor);
    pathDelay = kernelLength + kernelLength / 2;

    if (transforms.empty())
        return;

    transform = transforms[(size_t) orderOf (supportedFactor (factor))].get();

    for (auto& taps : kernels)
        std::fill (taps.begin(), taps.end(), 0.0f);

    for (auto& spectra : kernelSpectra)
        spectra.clear();

    const PartitionedConvolver::Kernels kernelsInOrder { &kernelSpectra[0], &kernelSpectra[1], &kernelSpectra[2] };
    const int channelCount = (int) convolvers.size();

    for (int channel = 0; channel < channelCount; ++channel)
        convolvers[(size_t) channel].configure (*transform, kernelsInOrder, channel, channelCount);

    for (auto& line : bandDelayLines)
        line.clear();
}

// Keeps only the magnitude of the response's spectrum; the alternating sign moves the
// resulting zero-phase kernel to the middle of the N taps, making it symmetric about N/2.
//
// The spectrum of a real response is conjugate-symmetric, and so is the magnitude with
// the alternating sign (N is even), so the real-input transforms cover the whole of it.
void LinearPhaseCrossover::makeLinearPhaseKernel (Kernel kernel) noexcept
{
    transform->forward();
    auto* spectrum = transform->spectrumData();

    for (int bin = 0; bin < transform->getNumBins(); ++bin)
    {
        const float magnitude = std::abs (spectrum[bin]);
        spectrum[bin] = { bin % 2 == 0 ? magnitude : -magnitude, 0.0f };
    }

    transform->inverse();

    const float* response = transform->timeData();
    const float scale = 1.0f / (float) kernelLength;
    auto& taps = kernels[index (kernel)];

    for (int i = 0; i < kernelLength; ++i)
        taps[(size_t) i] = response[i] * scale;

    kernelSpectra[index (kernel)].load (*transform, taps.data());
}

void LinearPhaseCrossover::process (float x, int channel, float* out, int bandCount) noexcept
{
    const auto ch = (size_t) channel;
    auto& line = bandDelayLines[ch];
    const float delayed = line.read (pathDelay);
    line.write (x);

    if (bandCount <= 1)
    {
        out[0] = x;
        return;
    }

    // Kernels in order: band 0, band 2, band 3.
    const int firBands = std::min (bandCount, 4) - 1;
    float fir[kernelCount];
    convolvers[ch].processSample (x, fir, firBands);

    out[0] = fir[0];
    float remainder = delayed - out[0];

    if (firBands >= 2)
    {
        out[2] = fir[1];
        remainder -= out[2];
    }

    if (firBands >= 3)
    {
        out[3] = fir[2];
        remainder -= out[3];
    }

    out[1] = remainder;
}
