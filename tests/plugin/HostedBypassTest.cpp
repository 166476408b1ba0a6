/*
 * Checks that the plug-in's bypass call delays its input by exactly the reported latency, both
 * from a fresh start and when it takes over from normal processing. A prepared host is made for
 * each case, and run() sends the signal through it in blocks, overwriting the signal with the
 * output. The comparisons are exact, because a pure delay of whole samples changes no value.
 */
#include "HostedKorvane.h"

#include <utility>
#include <vector>

namespace
{
struct BypassCase
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    // Whether the latency must be above 0, so that a case meant to test a delay cannot pass with
    // none.
    bool hasLatency;
};

std::unique_ptr<KorvaneRender::RenderHost> preparedHost (const BypassCase& bypassCase)
{
    juce::String error;
    auto host = HostedKorvane::createInstance ({ 48000.0, 512, 2 }, error);
    if (host == nullptr)
    {
        ADD_FAILURE() << error;
        return nullptr;
    }

    for (const auto& [id, text] : bypassCase.settings)
        EXPECT_TRUE (host->setValueFromText (id, text).wasOk()) << id << " = " << text;

    host->prepare();
    return host;
}

// Feeds the signal block by block: the first processedBlocks through the plug-in's
// processing, the rest through the host's bypass.
void run (KorvaneRender::RenderHost& host, juce::AudioBuffer<float>& signal, int processedBlocks)
{
    const int blockSize = host.getSettings().blockSize;
    juce::MidiBuffer midi;

    for (int start = 0, index = 0; start < signal.getNumSamples(); start += blockSize, ++index)
    {
        // The block refers to the signal's own memory from start on, so the output replaces the
        // input in place. The last block may be shorter: 2148 samples in blocks of 512 end with
        // one of 100.
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start,
                                        std::min (blockSize, signal.getNumSamples() - start));
        if (index < processedBlocks)
            host.getPlugin().processBlock (block, midi);
        else
            host.getPlugin().processBlockBypassed (block, midi);
    }
}

const std::vector<BypassCase> bypassCases {
    { "1x", {}, false },
    { "4x", { { "oversampleRate", "4x" } }, true },
    { "linear phase", { { "linearPhase", "On" } }, true },
    { "linear phase at 8x", { { "linearPhase", "On" }, { "oversampleRate", "8x" } }, true },
};

// The host compensates the reported latency L, so its bypass must delay by exactly L.
TEST (HostedBypass, AnImpulseComesOutAtTheReportedLatency)
{
    for (const auto& bypassCase : bypassCases)
    {
        SCOPED_TRACE (bypassCase.name);
        auto host = preparedHost (bypassCase);
        ASSERT_NE (host, nullptr);
        const int latency = host->getLatencySamples();
        EXPECT_EQ (latency > 0, bypassCase.hasLatency) << latency;

        // The extra 2048 samples leave room to see anything that comes out after the impulse.
        juce::AudioBuffer<float> signal (2, latency + 2048);
        signal.clear();
        // The channels differ in size and sign, so swapped or mixed channels would show.
        signal.setSample (0, 0, 1.0f);
        signal.setSample (1, 0, -0.5f);
        run (*host, signal, 0);

        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_EQ (signal.getSample (channel, latency), channel == 0 ? 1.0f : -0.5f);
            // Without latency this range is empty and its magnitude is 0.
            EXPECT_EQ (signal.getMagnitude (channel, 0, latency), 0.0f);
            EXPECT_EQ (signal.getMagnitude (channel, latency + 1, signal.getNumSamples() - latency - 1), 0.0f);
        }
    }
}

// Switching to the host's bypass mid-stream continues from the same delayed input:
// what the processing had already taken in comes out of the bypass in place.
TEST (HostedBypass, SwitchingToBypassStaysAligned)
{
    for (const auto& bypassCase : bypassCases)
    {
        SCOPED_TRACE (bypassCase.name);
        auto host = preparedHost (bypassCase);
        ASSERT_NE (host, nullptr);
        const int latency = host->getLatencySamples();
        constexpr int processedBlocks = 2;
        // Output from this sample on comes from the bypass, but its first samples went in through
        // processBlock. With blocks of 512 and a latency of 100, output sample 1024 must be input
        // sample 924.
        const int bypassStart = processedBlocks * host->getSettings().blockSize;

        juce::AudioBuffer<float> signal (2, bypassStart + latency + 1024);
        // The fixed seed repeats the same noise on every run; in noise, a shift by even one sample
        // shows up as mismatches.
        juce::Random random (7);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                signal.setSample (channel, i, random.nextFloat() - 0.5f);

        // A full copy, taken before run() overwrites the signal.
        const auto input = signal;
        run (*host, signal, processedBlocks);

        for (int channel = 0; channel < 2; ++channel)
        {
            int misplaced = 0;
            // Samples before bypassStart are processed output and are not compared. Where i is
            // still below the latency, the delay has only silence to give. Mismatches are counted,
            // so a wrong delay gives one failure per channel and not thousands.
            for (int i = bypassStart; i < signal.getNumSamples(); ++i)
                misplaced += signal.getSample (channel, i) != (i >= latency ? input.getSample (channel, i - latency) : 0.0f);
            EXPECT_EQ (misplaced, 0) << "channel " << channel;
        }
    }
}
} // namespace
