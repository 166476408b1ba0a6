#pragma once

#include "engine/dsp/DryDelayLine.h"
#include "engine/dsp/PartitionedConvolver.h"
#include "common/RealFft.h"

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
// New kernels are designed in steps spread over the next N/2 samples of channel 0, so no
// block carries a whole design, and each one is swapped in for every channel as soon as it
// is ready. The convolvers keep the spectra of their input, so the periods computed after a
// swap are what the new kernel would have given all along.
//
// prepare (host thread) allocates and plans the transforms for every factor up to 8;
// selectOversamplingFactor, requestKernels and process never allocate.
class LinearPhaseCrossover
{
public:
    // The kernels feeding band 0, band 2 and band 3.
    enum class Kernel { lowPass, bandPass, highPass };
    static constexpr int kernelCount = 3;
    using Targets = std::array<float*, kernelCount>;

    // The impulse responses kernels are made from.
    class ResponseSource
    {
    public:
        // Writes, over the calls of one design, the first `length` samples of the impulse
        // response of each kernel whose target is not null. The calls come with from = 0
        // first, each later one from where the last ended, the last with to = length; the
        // responses are those of the filters as they are at the call with from = 0.
        virtual void writeResponses (const Targets& targets, int from, int to, int length) noexcept = 0;

    protected:
        ~ResponseSource() = default;
    };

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
    // FIR bands output 0 until their kernels are designed. A design under way is dropped.
    void selectOversamplingFactor (int factor) noexcept;

    // Back to silence with the kernels kept: the convolvers' and the delay's history
    // is what the path held when it last ran, and must not be replayed.
    void clearHistory() noexcept;

    // Designs the kernels marked in `which` from the responses of `source`, which must
    // outlive the design. Right after prepare or a factor change there is nothing to play
    // meanwhile, and the design runs at once. Otherwise it runs in steps while channel 0 is
    // processed and ends within N/2 of its samples; what is asked for meanwhile waits for it
    // and is then designed from the source as it is at that time, so only the newest filters
    // are designed. Asking for every kernel starts over at once.
    void requestKernels (const std::array<bool, kernelCount>& which, ResponseSource& source) noexcept;
    bool isDesigning() const noexcept { return designStepCount > 0; }

    // Writes out[0] .. out[bandCount - 1] (bandCount 1 to 4); one band is the input itself.
    // The channel's delay line is written at every band count; only the convolvers of the
    // bands in use are fed.
    void process (float x, int channel, float* out, int bandCount) noexcept;

    int getKernelLength() const noexcept { return kernelLength; }
    // N + N/2, in processing samples.
    int getDelay() const noexcept { return pathDelay; }
    int getReportedLatency() const noexcept { return latencyFor (hostRate); }
    // N taps of the kernel designed last (while designing, work in progress).
    const float* getKernelTaps (Kernel kernel) const noexcept { return kernels[index (kernel)].data(); }

private:
    static size_t index (Kernel kernel) noexcept { return (size_t) kernel; }

    PartitionedConvolver::Kernels kernelsInUse() const noexcept;
    void startDesign() noexcept;
    void runDesignStep() noexcept;
    void writeResponseSlice (int slice) noexcept;
    void transformResponse (Kernel kernel) noexcept;
    void keepMagnitudeCentred() noexcept;
    void takeSymmetricTaps (Kernel kernel) noexcept;
    void swapIn (Kernel kernel) noexcept;

    float hostRate = 44100.0f;
    int kernelLength = 1024;
    int pathDelay = 1536;
    // Size N for each factor 1, 2, 4, 8, and the one of the selected factor.
    std::vector<std::unique_ptr<RealFft>> transforms;
    RealFft* transform = nullptr;
    std::array<std::vector<float>, kernelCount> kernels;
    // One entry per kernel and a spare the next design is loaded into.
    std::vector<PartitionedKernel> kernelSpectra;
    std::array<size_t, kernelCount> spectraInUse { 0, 1, 2 };
    size_t spareSpectra = kernelCount;
    std::vector<PartitionedConvolver> convolvers;
    std::vector<DryDelayLine> bandDelayLines;

    // The design: its kernels, those asked for since it started, and its steps.
    ResponseSource* responseSource = nullptr;
    bool kernelsInPlace = false;
    std::array<bool, kernelCount> designing {}, waiting {};
    std::array<Kernel, kernelCount> designOrder {};
    int designStep = 0;
    int designStepCount = 0;
    int stepSpacing = 1;
    int samplesToNextStep = 0;
    AlignedBuffer<RealFft::Complex> designSpectrum;
};
