/*
 * Generates the built-in test signals as audio buffers. generateTestSignal() works out the length,
 * allocates a cleared buffer and passes it to the fill function for the requested kind. Results
 * depend only on the spec, as no state is kept between calls.
 */
#include "TestSignal.h"

#include <cmath>

namespace KorvaneRender
{

namespace
{
constexpr double sweepStartHz = 20.0;
constexpr double sweepEndHz = 20000.0;
constexpr juce::int64 noiseSeed = 0x4b6f7276;

// Writes the first sample only, relying on a cleared buffer with at least one sample.
void fillImpulse (juce::AudioBuffer<float>& buffer, float amplitude)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.setSample (channel, 0, amplitude);
}

void fillSine (juce::AudioBuffer<float>& buffer, const TestSignalSpec& spec)
{
    const auto phaseStep = juce::MathConstants<double>::twoPi * spec.frequency / spec.sampleRate;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The phase comes from the sample index, not a running sum, so rounding errors do not
        // build up. At 1000 Hz and 48000 Hz one cycle takes 48 samples.
        const auto value = (float) (spec.amplitude * std::sin (phaseStep * i));

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample (channel, i, value);
    }
}

// Exponential sweep over the audible range, ending below Nyquist at low rates.
void fillSweep (juce::AudioBuffer<float>& buffer, const TestSignalSpec& spec)
{
    // At 8000 Hz the sweep ends at 3600 Hz; at 48000 Hz the 20 kHz limit applies. The end must
    // differ from the start, or growth would be zero and divide below.
    const auto endHz = juce::jmin (sweepEndHz, 0.45 * spec.sampleRate);
    const auto duration = buffer.getNumSamples() / spec.sampleRate;
    const auto growth = std::log (endHz / sweepStartHz);
    const auto phaseScale = juce::MathConstants<double>::twoPi * sweepStartHz * duration / growth;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto t = i / spec.sampleRate;
        // The integral of a frequency that rises as 20 * exp(growth * t / duration); subtracting 1
        // makes the phase start at zero. For an end of 20 kHz, the halfway point is at about 632
        // Hz.
        const auto phase = phaseScale * (std::exp (growth * t / duration) - 1.0);
        const auto value = (float) (spec.amplitude * std::sin (phase));

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample (channel, i, value);
    }
}

void fillNoise (juce::AudioBuffer<float>& buffer, float amplitude)
{
    // One generator runs on from channel to channel, which makes the channels differ. The loop
    // order is therefore part of the repeatable result.
    juce::Random random (noiseSeed);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
}
} // namespace

// Names must match exactly, including case; "Sine" gives no value, which the option parser
// reports.
std::optional<TestSignalKind> testSignalKindFromName (const juce::String& name)
{
    if (name == "impulse") return TestSignalKind::impulse;
    if (name == "sine")    return TestSignalKind::sine;
    if (name == "sweep")   return TestSignalKind::sweep;
    if (name == "noise")   return TestSignalKind::noise;
    return std::nullopt;
}

juce::AudioBuffer<float> generateTestSignal (const TestSignalSpec& spec)
{
    // At least one sample, so that tiny durations still give a valid buffer: 0.00001 s at 8000 Hz
    // rounds to 0 and becomes 1.
    const auto numSamples = juce::jmax (1, juce::roundToInt (spec.seconds * spec.sampleRate));
    juce::AudioBuffer<float> buffer (spec.channels, numSamples);
    buffer.clear();

    switch (spec.kind)
    {
        case TestSignalKind::impulse: fillImpulse (buffer, (float) spec.amplitude); break;
        case TestSignalKind::sine:    fillSine (buffer, spec); break;
        case TestSignalKind::sweep:   fillSweep (buffer, spec); break;
        case TestSignalKind::noise:   fillNoise (buffer, (float) spec.amplitude); break;
    }

    return buffer;
}

} // namespace KorvaneRender
