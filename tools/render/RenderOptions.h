#pragma once

#include "TestSignal.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace KorvaneRender
{

// One --set or --set-text, applied in command-line order.
struct ParameterAssignment
{
    juce::String parameter; // ID or display name
    juce::String value;     // normalised number, or text for the parameter to read
    bool isText = false;
};

struct RenderOptions
{
    juce::File plugin;
    std::optional<juce::File> input; // a test signal is rendered when absent
    TestSignalSpec signal;           // rate and channels here are the defaults for a test signal
    std::optional<double> sampleRate;
    std::optional<int> channels;
    int blockSize = 512;
    std::vector<ParameterAssignment> assignments;
    std::optional<juce::File> state;
    std::optional<juce::File> saveState;
    std::optional<juce::File> output;
    bool listParameters = false;
};

struct ParsedOptions
{
    std::optional<RenderOptions> options;
    juce::String error; // set when options is empty
};

// Relative paths are taken from the current working directory.
ParsedOptions parseRenderOptions (const juce::StringArray& arguments);

juce::String renderUsage();

} // namespace KorvaneRender
