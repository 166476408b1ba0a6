/*
 * Runs audio through the hosted plug-in and checks what comes out. One test calls processBlock
 * directly on the fixture's unprepared instance; the other makes an instance per setting and tone,
 * prepares it and renders through the host wrapper. Both take their input from signalOf, which
 * matches channels and rate to the instance's settings.
 */
#include "HostedKorvane.h"
#include "TestSignal.h"

#include <cmath>

namespace
{
juce::AudioBuffer<float> signalOf (KorvaneRender::TestSignalKind kind, const KorvaneRender::RenderSettings& settings,
                                   double seconds, double frequency = 1000.0)
{
    KorvaneRender::TestSignalSpec spec;
    spec.kind = kind;
    spec.channels = settings.channels;
    spec.sampleRate = settings.sampleRate;
    spec.seconds = seconds;
    spec.frequency = frequency;
    spec.amplitude = 0.5;
    return KorvaneRender::generateTestSignal (spec);
}

// Loops over the size of a, so b must have at least as many channels and samples.
float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    auto largest = 0.0f;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return largest;
}
} // namespace

TEST_F (HostedKorvaneTest, UnpreparedInstanceLeavesABlockAlone)
{
    // 512 / 48000 seconds at the default 48 kHz is one block of 512 samples.
    auto block = signalOf (KorvaneRender::TestSignalKind::noise, host->getSettings(), 512.0 / 48000.0);
    // processBlock works in place, so the input is copied first.
    const auto input = block;
    juce::MidiBuffer midi;

    plugin().processBlock (block, midi);

    EXPECT_EQ (maxAbsDifference (block, input), 0.0f);
}

// With the default settings every band is dry, so the bands sum back to the
// input's level at any frequency; one tone per band of the default crossover.
TEST (HostedProcessing, PreparedInstanceKeepsTheLevelOfEveryBand)
{
    const KorvaneRender::RenderSettings cases[] {
        { 48000.0, 512, 2 },
        { 44100.0, 64, 1 },
        { 96000.0, 100, 2 }, // the last block is a partial one
    };
    // The default crossovers lie near 112 Hz, 632 Hz and 3.6 kHz, so these tones fall into bands 1
    // to 4 in turn.
    const double bandFrequencies[] { 50.0, 300.0, 1500.0, 10000.0 };
    // A sine's RMS is its peak over the square root of 2: 0.5 gives about 0.354, and the 1 percent
    // tolerance below is about 0.0035.
    const auto expectedRms = 0.5 / std::sqrt (2.0);

    for (const auto& settings : cases)
    {
        for (const auto frequency : bandFrequencies)
        {
            SCOPED_TRACE (juce::String (frequency) + " Hz tone at " + juce::String (settings.sampleRate) + " Hz, block "
                          + juce::String (settings.blockSize) + ", " + juce::String (settings.channels) + " channel(s)");
            juce::String error;
            auto host = HostedKorvane::createInstance (settings, error);
            ASSERT_NE (host, nullptr) << error;

            auto audio = signalOf (KorvaneRender::TestSignalKind::sine, settings, 0.5, frequency);
            host->prepare();
            ASSERT_TRUE (host->process (audio).wasOk());
            EXPECT_EQ (host->getLatencySamples(), 0);

            // Past the filters' settling time.
            const auto start = audio.getNumSamples() / 2;
            for (int channel = 0; channel < settings.channels; ++channel)
                EXPECT_NEAR (audio.getRMSLevel (channel, start, audio.getNumSamples() - start), expectedRms, 0.01 * expectedRms);
        }
    }
}
