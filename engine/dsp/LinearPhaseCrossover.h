#pragma once

#include "engine/dsp/DryDelayLine.h"
#include "engine/dsp/PartitionedConvolver.h"
#include "common/RealFft.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

// The linear-phase split: three symmetric FIR kernels of N taps, each made from the
// magnitude of an IIR impulse response, run by one partitioned convolver per channel
// (transform size N, delay N, its forward transform shared by the three kernels). The
// remaining band is the delayed input minus the FIR bands, so the bands always sum to
// the input delayed by N + N/2 processing samples, whatever the kernels are.
//
// N is the host rate's kernel length M times the oversampling factor: the delay in host
// samples is then M + M/2 at every factor, which is exactly the latency reported.
//
// prepare (host thread) allocates and plans the transforms for every factor up to 8;
// selectOversamplingFactor, rebuildKernels and process never allocate.
class LinearPhaseCrossover
{
public:
    // The kernels feeding band 0, band 2 and band 3.
    enum class Kernel { lowPass, bandPass, highPass };
    static constexpr int kernelCount = 3;

    // 1, 2, 4 or 8 as given; any other factor counts as 1.
    static int supportedFactor (int factor) noexcept;
    // M: the smallest power of two that is at least 1024 and at least hostRate / 44100 * 1024 (truncated).
    static int hostKernelLength (float hostRate) noexcept;
    // N = M x factor.
    static int kernelLengthFor (float hostRate, int factor) noexcept;
    // M + M/2, the path's delay in host samples.
    static int latencyFor (float hostRate) noexcept;

    void prepare (float hostRate, int channelCount);

    // Sizes the kernels, convolvers and delay for hostRate x factor and clears them: the
    // FIR bands output 0 until their kernels are rebuilt.
    void selectOversamplingFactor (int factor) noexcept;

    // Back to silence with the kernels kept: the convolvers' and the delay's history
    // is what the path held when it last ran, and must not be replayed.
    void clearHistory() noexcept;

    // Builds the kernels marked in `which` and loads them for every channel. Each is made
    // from the first N samples of an impulse response, which writeResponses (targets, N)
    // writes to the kernel's entry of targets (entries of unmarked kernels are null).
    template <typename ResponseWriter>
    void rebuildKernels (const std::array<bool, kernelCount>& which, ResponseWriter&& writeResponses) noexcept
    {
        if (transform == nullptr || std::find (which.begin(), which.end(), true) == which.end())
            return;

        std::array<float*, kernelCount> targets {};

        for (size_t k = 0; k < kernelCount; ++k)
            targets[k] = which[k] ? kernels[k].data() : nullptr;

        writeResponses (targets, kernelLength);

        for (size_t k = 0; k < kernelCount; ++k)
            if (which[k])
                makeLinearPhaseKernel ((Kernel) k);
    }

    // Writes out[0] .. out[bandCount - 1] (bandCount 1 to 4); one band is the input itself.
    // The channel's delay line is written at every band count; only the convolvers of the
    // bands in use are fed.
    void process (float x, int channel, float* out, int bandCount) noexcept;

    int getKernelLength() const noexcept { return kernelLength; }
    // N + N/2, in processing samples.
    int getDelay() const noexcept { return pathDelay; }
    int getReportedLatency() const noexcept { return latencyFor (hostRate); }
    // N taps.
    const float* getKernelTaps (Kernel kernel) const noexcept { return kernels[index (kernel)].data(); }

private:
    static size_t index (Kernel kernel) noexcept { return (size_t) kernel; }
    void makeLinearPhaseKernel (Kernel kernel) noexcept;

    float hostRate = 44100.0f;
    int kernelLength = 1024;
    int pathDelay = 1536;
    // Size N for each factor 1, 2, 4, 8, and the one of the selected factor.
    std::vector<std::unique_ptr<RealFft>> transforms;
    RealFft* transform = nullptr;
    std::array<std::vector<float>, kernelCount> kernels;
    std::vector<PartitionedKernel> kernelSpectra;
    std::vector<PartitionedConvolver> convolvers;
    std::vector<DryDelayLine> bandDelayLines;
};
