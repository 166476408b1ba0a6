/*
 * Convolves one stream with several kernels, each split into two partitions, by overlap-save.
 * While one period of input is gathered, the period before it is transformed and convolved in
 * tasks placed at set sample positions, and the results of the period before that are played, so
 * the output lags by two partitions. The kernels and the transform are held by pointer and must
 * outlive their use here. Each task uses the transform's own buffers as scratch, so nothing in
 * them may be relied on between tasks.
 */
#include "engine/dsp/PartitionedConvolver.h"

#include <algorithm>

namespace
{
using Complex = RealFft::Complex;

// std::complex's operator* guards against infinities on every product; the spectra here are finite.
Complex multiplyAdd (Complex a, Complex b, Complex c, Complex d) noexcept
{
    return { (a.real() * b.real() - a.imag() * b.imag()) + (c.real() * d.real() - c.imag() * d.imag()),
             (a.real() * b.imag() + a.imag() * b.real()) + (c.real() * d.imag() + c.imag() * d.real()) };
}

// A real signal's spectrum is fixed by its first n/2 + 1 bins, for example 5 bins for 8 points.
std::size_t binsFor (int transformSize)
{
    return (std::size_t) (transformSize / 2 + 1);
}
} // namespace

PartitionedKernel::PartitionedKernel (int maximumLength)
    : halves { AlignedBuffer<Complex> (binsFor (maximumLength)), AlignedBuffer<Complex> (binsFor (maximumLength)) }
{
}

void PartitionedKernel::load (RealFft& transform, const float* taps) noexcept
{
    for (int index = 0; index < 2; ++index)
        loadHalf (transform, taps, index);
}

// Each half is followed by as many zeros, which leaves the second half of every product's inverse
// free of wrap-around. The two calls together read getSize() taps, so the caller has to supply
// that many. The 1/length factor is folded into the spectrum here, so convolve applies none.
void PartitionedKernel::loadHalf (RealFft& transform, const float* taps, int index) noexcept
{
    const int length = transform.getSize();
    const int half = length / 2;
    const float scale = 1.0f / (float) length;
    float* padded = transform.timeData();

    std::copy_n (taps + index * half, half, padded);
    std::fill_n (padded + half, half, 0.0f);
    transform.forward();

    const Complex* bins = transform.spectrumData();
    auto& target = halves[(size_t) index];

    for (int bin = 0; bin < transform.getNumBins(); ++bin)
        target[(size_t) bin] = bins[bin] * scale;
}

void PartitionedKernel::clear() noexcept
{
    for (auto& spectrum : halves)
        spectrum.clear();
}

PartitionedConvolver::PartitionedConvolver (int maximumSize)
    : frame ((std::size_t) maximumSize),
      incoming ((std::size_t) maximumSize / 2),
      inputSpectra { AlignedBuffer<Complex> (binsFor (maximumSize)), AlignedBuffer<Complex> (binsFor (maximumSize)) }
{
    for (int kernel = 0; kernel < maximumKernels; ++kernel)
    {
        playing[(size_t) kernel] = AlignedBuffer<float> ((std::size_t) maximumSize / 2);
        pending[(size_t) kernel] = AlignedBuffer<float> ((std::size_t) maximumSize / 2);
    }
}

void PartitionedConvolver::configure (RealFft& transformToUse, const Kernels& kernelsToUse, int streamIndex, int streamCount) noexcept
{
    transform = &transformToUse;
    kernels = kernelsToUse;
    partitionSize = std::min (transformToUse.getSize(), (int) frame.size()) / 2;

    // The streams' tasks interleave: the forward transforms of all streams, then the first
    // kernel's inverses, and so on, evenly over the period.
    const int streams = std::max (1, streamCount);
    const int slots = taskCount * streams;

    // The slot number is below slots, so each position is below partitionSize and the positions
    // never decrease; every task therefore comes due within its period. With two streams, stream
    // 1's tasks fall halfway between those of stream 0, up to rounding down.
    for (int task = 0; task < taskCount; ++task)
        taskPositions[(size_t) task] = (int) ((long long) (task * streams + streamIndex % streams) * partitionSize / slots);

    // Stored samples and spectra are laid out for the previous partition size, so they cannot be
    // carried over.
    clearHistory();
}

void PartitionedConvolver::clearHistory() noexcept
{
    frame.clear();
    incoming.clear();

    for (auto& spectrum : inputSpectra)
        spectrum.clear();

    for (int kernel = 0; kernel < maximumKernels; ++kernel)
    {
        playing[(size_t) kernel].clear();
        pending[(size_t) kernel].clear();
    }

    position = 0;
    nextTask = 0;
    latest = 0;
}

void PartitionedConvolver::processSample (float x, float* out, int activeKernels) noexcept
{
    // With partitions of 4, samples 0 to 3 are gathered in calls 0 to 3, convolved during calls 4
    // to 7 and heard from call 8.
    if (position == partitionSize)
        startPeriod();

    // A loop rather than a single test, since short partitions can round several tasks to the same
    // position.
    while (nextTask < taskCount && taskPositions[(size_t) nextTask] == position)
        runTask (nextTask++, activeKernels);

    for (int kernel = 0; kernel < activeKernels; ++kernel)
        out[kernel] = playing[(size_t) kernel][(size_t) position];

    // New input goes to incoming, not to frame, so the frame stays unchanged for the whole period
    // and its transform may run at any position in it.
    incoming[(size_t) position++] = x;
}

// The period just gathered becomes the newest half of the frame, and the outputs computed
// during the period start playing.
void PartitionedConvolver::startPeriod() noexcept
{
    const auto half = (std::size_t) partitionSize;
    // With partitions of 4, a frame of samples 0 to 7 becomes 4 to 7 followed by 8 to 11.
    std::copy_n (frame.data() + half, half, frame.data());
    std::copy_n (incoming.data(), half, frame.data() + half);

    for (int kernel = 0; kernel < maximumKernels; ++kernel)
        std::swap (playing[(size_t) kernel], pending[(size_t) kernel]);

    position = 0;
    nextTask = 0;
}

void PartitionedConvolver::runTask (int task, int activeKernels) noexcept
{
    // Task 0 comes first because every kernel task reads the spectrum it writes. An inactive or
    // absent kernel still gets its pending buffer zeroed; otherwise the swap would bring back
    // samples that were already played.
    if (task == 0)
        transformInput();
    else if (const int kernel = task - 1; kernel < activeKernels && kernels[(size_t) kernel] != nullptr)
        convolve (kernel);
    else
        std::fill_n (pending[(size_t) kernel].data(), partitionSize, 0.0f);
}

void PartitionedConvolver::transformInput() noexcept
{
    // Flipping the index overwrites the older spectrum and keeps the last one as the previous
    // frame for convolve.
    latest = 1 - latest;
    transform->forward (frame.data(), inputSpectra[(size_t) latest].data());
}

// Overlap-save: the newest frame's spectrum times the kernel's first half plus the previous
// frame's times its second half; the second half of the inverse is the period's output.
void PartitionedConvolver::convolve (int kernel) noexcept
{
    const auto& taps = *kernels[(size_t) kernel];
    const Complex* newest = inputSpectra[(size_t) latest].data();
    const Complex* previous = inputSpectra[(size_t) (1 - latest)].data();
    const Complex* firstHalf = taps.half (0);
    const Complex* secondHalf = taps.half (1);
    Complex* bins = transform->spectrumData();

    // The bound is inclusive because partitionSize is half the transform size, which makes
    // partitionSize + 1 bins.
    for (int bin = 0; bin <= partitionSize; ++bin)
        bins[bin] = multiplyAdd (newest[bin], firstHalf[bin], previous[bin], secondHalf[bin]);

    transform->inverse();
    // The first half of the inverse holds samples mixed with circular wrap-around, so it is
    // dropped.
    std::copy_n (transform->timeData() + partitionSize, partitionSize, pending[(size_t) kernel].data());
}
