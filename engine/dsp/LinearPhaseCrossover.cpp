/*
 * Splits each channel's samples into bands with symmetric FIR kernels and gets the second band by
 * subtracting the others from a delayed copy of the input. Storage is sized once for the largest
 * oversampling factor; choosing a factor clears it and connects the convolvers to one of the
 * ready-made transforms. A kernel request becomes a run of small steps, which process counts down
 * on channel 0: responses, forward transform, magnitude, inverse transform, then loading spectra
 * and swapping them in under the running convolvers. The channels share the kernels, spectra and
 * design state, and prepare must come before any audio.
 */
#include "engine/dsp/LinearPhaseCrossover.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int largestOversamplingFactor = 8;
constexpr int shortestKernel = 1024;
// Keeps absurd host rates from overflowing the sizes.
constexpr int longestHostKernel = 1 << 20;
// A design: its responses in slices, then five transform steps per kernel.
constexpr int responseSlices = 8;
constexpr int stepsPerKernel = 5;

// Gives the exponent of a power of two by counting doublings: 1024 gives 10, 8 gives 3. Values
// below 2 give 0.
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
    // Rounding down lets a rate barely above 44100 keep 1024 taps: 44101 gives about 1024.02,
    // which counts as 1024. At 48000 the result is 1114, so the loop doubles the length to 2048.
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

    // This pointer refers to an object owned by transforms, so it is dropped before the owner is
    // cleared; selectOversamplingFactor sets it again at the end.
    transform = nullptr;
    transforms.clear();

    // Entry i serves factor 1 << i, so selectOversamplingFactor can find its transform with
    // orderOf: factor 4 is entry 2.
    for (int factor = 1; factor <= largestOversamplingFactor; factor *= 2)
        transforms.push_back (std::make_unique<RealFft> (orderOf (kernelLengthFor (hostRate, factor))));

    for (auto& taps : kernels)
        taps.assign ((size_t) longestKernel, 0.0f);

    kernelSpectra.clear();
    kernelSpectra.reserve (kernelCount + 1);

    for (int entry = 0; entry <= kernelCount; ++entry)
        kernelSpectra.emplace_back (longestKernel);

    designSpectrum = AlignedBuffer<RealFft::Complex> ((size_t) longestKernel / 2 + 1);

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
    kernelsInPlace = false;
    designing = {};
    waiting = {};
    designStepCount = 0;
    samplesToNextStep = 0;

    // Before prepare there are no transforms; transform then stays null, which makes
    // requestKernels return early.
    if (transforms.empty())
        return;

    transform = transforms[(size_t) orderOf (supportedFactor (factor))].get();

    for (auto& taps : kernels)
        std::fill (taps.begin(), taps.end(), 0.0f);

    // spectraInUse and spareSpectra need no reset after earlier swaps: together they still name
    // each entry exactly once, and every entry is cleared here.
    for (auto& spectra : kernelSpectra)
        spectra.clear();

    const int channelCount = (int) convolvers.size();

    for (int channel = 0; channel < channelCount; ++channel)
        convolvers[(size_t) channel].configure (*transform, kernelsInUse(), channel, channelCount);

    for (auto& line : bandDelayLines)
        line.clear();
}

void LinearPhaseCrossover::clearHistory() noexcept
{
    for (auto& convolver : convolvers)
        convolver.clearHistory();

    for (auto& line : bandDelayLines)
        line.clear();
}

PartitionedConvolver::Kernels LinearPhaseCrossover::kernelsInUse() const noexcept
{
    return { &kernelSpectra[spectraInUse[0]], &kernelSpectra[spectraInUse[1]], &kernelSpectra[spectraInUse[2]] };
}

void LinearPhaseCrossover::requestKernels (const std::array<bool, kernelCount>& which, ResponseSource& source) noexcept
{
    if (transform == nullptr || std::find (which.begin(), which.end(), true) == which.end())
        return;

    responseSource = &source;

    for (size_t k = 0; k < kernelCount; ++k)
        waiting[k] = waiting[k] || which[k];

    const bool everyKernel = std::find (which.begin(), which.end(), false) == which.end();

    // A partial request leaves the running design alone and stays in waiting, where runDesignStep
    // picks it up at the end. A request for every kernel falls through and restarts, losing
    // nothing because waiting now marks them all.
    if (isDesigning() && ! everyKernel)
        return;

    startDesign();

    // The loop ends because the last step sets designStepCount back to 0 when nothing is waiting.
    if (! kernelsInPlace)
        while (isDesigning())
            runDesignStep();
}

// The responses of all the design's kernels come first, side by side, then each kernel's
// transforms in turn; the steps are spaced evenly over half a kernel length.
void LinearPhaseCrossover::startDesign() noexcept
{
    designing = waiting;
    waiting = {};
    int count = 0;

    for (size_t k = 0; k < kernelCount; ++k)
        if (designing[k])
            designOrder[(size_t) count++] = (Kernel) k;

    designStep = 0;
    designStepCount = responseSlices + stepsPerKernel * count;
    // For three kernels there are 8 + 5 * 3 = 23 steps. With N = 1024 they are 512 / 23 = 22
    // samples apart, so the first runs on sample 1 and the last on sample 1 + 22 * 22 = 485,
    // within N/2.
    stepSpacing = std::max (1, kernelLength / 2 / designStepCount);
    samplesToNextStep = 1;
}

void LinearPhaseCrossover::runDesignStep() noexcept
{
    const int step = designStep++;

    if (step < responseSlices)
    {
        writeResponseSlice (step);
    }
    else
    {
        const int kernelStep = step - responseSlices;
        const Kernel kernel = designOrder[(size_t) (kernelStep / stepsPerKernel)];
        const float* taps = kernels[index (kernel)].data();
        auto& spare = kernelSpectra[spareSpectra];

        // Step 15, for example, has kernelStep 7: the second kernel in designOrder, case 2. The
        // two halves are loaded in separate steps into the spare, so the convolvers keep playing
        // the old spectra until both are complete.
        switch (kernelStep % stepsPerKernel)
        {
            case 0: transformResponse (kernel); break;
            case 1: keepMagnitudeCentred(); break;
            case 2: takeSymmetricTaps (kernel); break;
            case 3: spare.loadHalf (*transform, taps, 0); break;
            default: spare.loadHalf (*transform, taps, 1); swapIn (kernel); break;
        }
    }

    if (designStep < designStepCount)
    {
        samplesToNextStep = stepSpacing;
        return;
    }

    // The finished design is closed before the check for waiting kernels, since startDesign fills
    // these same fields for the next one.
    designing = {};
    designStepCount = 0;
    samplesToNextStep = 0;
    kernelsInPlace = true;

    if (std::find (waiting.begin(), waiting.end(), true) != waiting.end())
        startDesign();
}

// The responses go straight into the tap arrays, which takeSymmetricTaps later overwrites with the
// finished kernel; playback uses the spectra and is not disturbed. N is a power of two of at least
// 1024, so the slices divide it exactly: for 1024, slice 7 covers 896 to 1024.
void LinearPhaseCrossover::writeResponseSlice (int slice) noexcept
{
    Targets targets {};

    for (size_t k = 0; k < kernelCount; ++k)
        targets[k] = designing[k] ? kernels[k].data() : nullptr;

    const int sliceLength = kernelLength / responseSlices;
    responseSource->writeResponses (targets, slice * sliceLength, (slice + 1) * sliceLength, kernelLength);
}

void LinearPhaseCrossover::transformResponse (Kernel kernel) noexcept
{
    std::copy_n (kernels[index (kernel)].begin(), kernelLength, transform->timeData());
    transform->forward (transform->timeData(), designSpectrum.data());
}

// Keeps only the magnitude of the response's spectrum; the alternating sign moves the
// resulting zero-phase kernel to the middle of the N taps, making it symmetric about N/2.
//
// The spectrum of a real response is conjugate-symmetric, and so is the magnitude with
// the alternating sign (N is even), so the real-input transforms cover the whole of it.
//
// The magnitude is taken in double precision: correctly rounded like a hypotenuse, at a
// fraction of its cost.
void LinearPhaseCrossover::keepMagnitudeCentred() noexcept
{
    auto* spectrum = designSpectrum.data();

    for (int bin = 0; bin < transform->getNumBins(); ++bin)
    {
        const double re = spectrum[bin].real(), im = spectrum[bin].imag();
        const auto magnitude = (float) std::sqrt (re * re + im * im);
        // A bin of 3 + 4i becomes 5 at an even index and -5 at an odd one.
        spectrum[bin] = { bin % 2 == 0 ? magnitude : -magnitude, 0.0f };
    }
}

void LinearPhaseCrossover::takeSymmetricTaps (Kernel kernel) noexcept
{
    float* response = transform->timeData();
    transform->inverse (designSpectrum.data(), response);
    // Takes out the factor N that the forward and inverse transforms leave together.
    const float scale = 1.0f / (float) kernelLength;
    auto& taps = kernels[index (kernel)];

    for (int i = 0; i < kernelLength; ++i)
        taps[(size_t) i] = response[i] * scale;
}

// The spare, now loaded, takes the kernel's place; what the kernel had becomes the spare.
void LinearPhaseCrossover::swapIn (Kernel kernel) noexcept
{
    std::swap (spectraInUse[index (kernel)], spareSpectra);

    // The convolvers hold pointers to the spectra, so each must be redirected now: the entry just
    // released is the one the next kernel's design will overwrite.
    for (auto& convolver : convolvers)
        convolver.useKernels (kernelsInUse());
}

void LinearPhaseCrossover::process (float x, int channel, float* out, int bandCount) noexcept
{
    // Only channel 0 advances the countdown, so a design moves at the same pace for any channel
    // count, and stands still while channel 0 is not processed. Zero means no step is due.
    if (channel == 0 && samplesToNextStep > 0 && --samplesToNextStep == 0)
        runDesignStep();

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
    // Has room for the largest firBands, 3; the cap at four bands above keeps the convolver's
    // output within it.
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

    // Band 1 takes whatever the FIR bands leave: with a delayed sample of 1.0 and FIR outputs 0.5,
    // 0.125 and 0.25 it gets 0.125. While the kernels are still cleared, it carries the whole
    // delayed input.
    out[1] = remainder;
}
