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
    return juce::findHighestSetBit ((juce::uint32) powerOfTwo);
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

    for (auto& list : convolvers)
        list.clear();

    workspace = std::make_unique<FftWorkspace> (orderOf (2 * longestKernel));

    for (auto& taps : kernels)
        taps.assign ((size_t) longestKernel, 0.0f);

    for (auto& list : convolvers)
    {
        list.reserve ((size_t) channelCount);

        for (int channel = 0; channel < channelCount; ++channel)
            list.emplace_back (*workspace);
    }

    bandDelayLines.clear();
    bandDelayLines.reserve ((size_t) channelCount);

    for (int channel = 0; channel < channelCount; ++channel)
        bandDelayLines.emplace_back (longestKernel + longestKernel / 2 + 1);

    selectOversamplingFactor (1);
}

void LinearPhaseCrossover::selectOversamplingFactor (int factor) noexcept
{
    kernelLength = kernelLengthFor (hostRate, factor);
    kernelOrder = orderOf (kernelLength);
    pathDelay = kernelLength + kernelLength / 2;

    for (auto& taps : kernels)
        std::fill (taps.begin(), taps.end(), 0.0f);

    for (auto& list : convolvers)
        for (auto& convolver : list)
            convolver.setSize (2 * kernelLength);

    for (auto& line : bandDelayLines)
        line.clear();
}

void LinearPhaseCrossover::clearHistory() noexcept
{
    for (size_t k = 0; k < convolvers.size(); ++k)
    {
        for (auto& convolver : convolvers[k])
        {
            convolver.setSize (convolver.getSize());
            convolver.setKernel (kernels[k].data(), kernelLength);
        }
    }

    for (auto& line : bandDelayLines)
        line.clear();
}

// Keeps only the magnitude of the response's spectrum; the alternating sign moves the
// resulting zero-phase kernel to the middle of the N taps, making it symmetric about N/2.
void LinearPhaseCrossover::makeLinearPhaseKernel (Kernel kernel) noexcept
{
    const auto& transform = workspace->transform (kernelOrder);
    auto* response = workspace->timeBuffer();
    auto* spectrum = workspace->frequencyBuffer();

    transform.perform (response, spectrum, false);

    for (int bin = 0; bin < kernelLength; ++bin)
    {
        const float magnitude = std::abs (spectrum[bin]);
        spectrum[bin] = (bin % 2 == 0) ? juce::dsp::Complex<float> { magnitude, 0.0f }
                                       : juce::dsp::Complex<float> { -magnitude, -0.0f };
    }

    transform.perform (spectrum, response, true);

    auto& taps = kernels[index (kernel)];

    for (int i = 0; i < kernelLength; ++i)
        taps[(size_t) i] = response[i].real();

    for (auto& convolver : convolvers[index (kernel)])
        convolver.setKernel (taps.data(), kernelLength);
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

    out[0] = convolvers[index (Kernel::lowPass)][ch].processSample (x);
    float remainder = delayed - out[0];

    if (bandCount >= 3)
    {
        out[2] = convolvers[index (Kernel::bandPass)][ch].processSample (x);
        remainder -= out[2];
    }

    if (bandCount >= 4)
    {
        out[3] = convolvers[index (Kernel::highPass)][ch].processSample (x);
        remainder -= out[3];
    }

    out[1] = remainder;
}
