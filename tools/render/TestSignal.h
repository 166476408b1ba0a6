#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace KorvaneRender
{

enum class TestSignalKind
{
    impulse,
    sine,
    sweep,
    noise
};

std::optional<TestSignalKind> testSignalKindFromName (const juce::String& name);

struct TestSignalSpec
{
    TestSignalKind kind = TestSignalKind::impulse;
    double seconds = 1.0;
    double sampleRate = 48000.0;
    int channels = 2;
    double frequency = 1000.0; // of the sine
    double amplitude = 0.5;    // peak
};

// Every channel carries the same signal except noise, which is independent per
// channel. Noise uses a fixed seed so renders repeat exactly.
juce::AudioBuffer<float> generateTestSignal (const TestSignalSpec& spec);

} // namespace KorvaneRender
