/*
 * Plays test signals through the hosted plug-in and measures the output: the harmonics a driven
 * band adds to a sine, and the delay of an impulse against the reported latency. Both measurements
 * get a new host from preparedHost, so no settings or signal history pass from one to the next. If
 * no host can be created, preparedHost records the failure and returns null, and the callers
 * return a fallback value.
 */
#include "HostedKorvane.h"
#include "SignalMeasures.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using Settings = std::vector<std::pair<const char*, const char*>>;

constexpr double rate = 48000.0;

void apply (KorvaneRender::RenderHost& host, const Settings& settings)
{
    // ASSERT_TRUE needs a function returning void and leaves only this one: after a refused
    // setting the later ones are skipped, while preparedHost still prepares the host. The test has
    // failed by then.
    for (const auto& [id, text] : settings)
        ASSERT_TRUE (host.setValueFromText (id, text).wasOk()) << id << " = " << text;
}

juce::AudioBuffer<float> sine (double frequency, int samples)
{
    juce::AudioBuffer<float> buffer (2, samples);
    for (int i = 0; i < samples; ++i)
    {
        const auto value = (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));
        buffer.setSample (0, i, value);
        buffer.setSample (1, i, value);
    }
    return buffer;
}

std::unique_ptr<KorvaneRender::RenderHost> preparedHost (const Settings& settings)
{
    juce::String error;
    auto host = HostedKorvane::createInstance ({ rate, 512, 2 }, error);
    if (host == nullptr)
    {
        ADD_FAILURE() << error;
        return nullptr;
    }

    // The settings come before prepare(), so the host is prepared with the oversampling and phase
    // mode under test.
    apply (*host, settings);
    host->prepare();
    return host;
}

// Third harmonic relative to the fundamental of a 250 Hz tone, past the settling time.
double thirdHarmonicRatio (const Settings& settings)
{
    auto host = preparedHost (settings);
    if (host == nullptr)
        return 0.0;

    auto audio = sine (250.0, (int) rate);
    EXPECT_TRUE (host->process (audio).wasOk());
    // The tail is samples 24000 to 47999: 125 whole cycles of 250 Hz (192 samples each) and 375 of
    // 750 Hz (64 each), so neither tone is cut off mid-cycle.
    const int start = (int) rate / 2;
    const float* tail = audio.getReadPointer (0) + start;
    const int count = audio.getNumSamples() - start;
    return levelAt (tail, count, 750.0, rate) / levelAt (tail, count, 250.0, rate);
}

TEST (HostedAudioPath, ADrivenBandAddsHarmonics)
{
    const double clean = thirdHarmonicRatio ({ { "numBands", "1" } });
    const double driven = thirdHarmonicRatio ({ { "numBands", "1" }, { "distIndexBand1", "Hard Clip" },
                                                { "driveBand1", "100%" }, { "mixBand1", "100%" } });

    EXPECT_LT (clean, 1.0e-4);
    EXPECT_GT (driven, 0.05);
}

// Where the impulse comes out: the index of the largest magnitude. Only paths of
// linear phase (the FIR crossover, the oversampler, the dry bypass) peak at their delay.
int measuredDelay (const Settings& settings, int& reportedLatency)
{
    auto host = preparedHost (settings);
    if (host == nullptr)
        return -1;

    reportedLatency = host->getLatencySamples();
    // The impulse sits at sample 0, so the index of the peak is the delay itself, provided it is
    // below 8192.
    juce::AudioBuffer<float> audio (2, 8192);
    audio.clear();
    audio.setSample (0, 0, 1.0f);
    audio.setSample (1, 0, 1.0f);
    EXPECT_TRUE (host->process (audio).wasOk());

    // The strict comparison keeps the earliest of equal peaks; a silent output gives 0.
    int peak = 0;
    for (int i = 1; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (0, i)) > std::abs (audio.getSample (0, peak)))
            peak = i;
    return peak;
}

struct DelayCase
{
    const char* name;
    Settings settings;
    // Allowed difference in samples. With 1, a delay of 60.6 reported as 60 may peak at sample 61.
    int tolerance;
};

TEST (HostedAudioPath, ReportedLatencyIsTheMeasuredDelay)
{
    const DelayCase cases[] = {
        { "bypass all with linear phase and 4x", { { "bypassAll", "On" }, { "linearPhase", "On" }, { "oversampleRate", "4x" } }, 0 },
        { "bypass all with 8x", { { "bypassAll", "On" }, { "oversampleRate", "8x" } }, 0 },
        { "linear phase", { { "linearPhase", "On" } }, 0 },
        // The oversampler's own delay is fractional; the report truncates it.
        { "linear phase with 2x", { { "linearPhase", "On" }, { "oversampleRate", "2x" } }, 1 },
        { "one band at 8x", { { "numBands", "1" }, { "oversampleRate", "8x" } }, 1 },
    };

    for (const auto& c : cases)
    {
        // measuredDelay leaves this at -1 when there is no host and returns -1 too, which
        // EXPECT_NEAR would accept; the check for a latency above 0 catches it.
        int reported = -1;
        const int measured = measuredDelay (c.settings, reported);
        EXPECT_GT (reported, 0) << c.name;
        EXPECT_NEAR (measured, reported, c.tolerance) << c.name;
    }
}
} // namespace
