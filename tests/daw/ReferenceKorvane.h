#pragma once

#include "ArdourCase.h"
#include "HostedKorvane.h"

// Parameter settings as people write them: the plug-in's ID and a text it parses.
using TextSettings = std::vector<std::pair<const char*, const char*>>;

// The built module in JUCE's own VST3 hosting: what Ardour reads from the same
// module is checked against what the plug-in reports here.
class ReferenceKorvane
{
public:
    ReferenceKorvane(); // throws, failing the test, when the module cannot be loaded

    juce::AudioPluginInstance& plugin() { return host->getPlugin(); }
    const juce::Array<juce::AudioProcessorParameter*>& parameters() { return plugin().getParameters(); }

    int indexOf (const juce::String& parameterId);

    // The values the plug-in settles on for these texts, as a host would send them.
    HostValues valuesFor (const TextSettings& settings);

    // Sends the values, lets them reach the processor, as one block of audio does, and
    // prepares again, so the latency read next is the one they give.
    void apply (const HostValues& values);
    int latency() const { return host->getLatencySamples(); }

private:
    std::unique_ptr<KorvaneRender::RenderHost> host;
};

// The latency the plug-in reports with these values, in a fresh instance.
int referenceLatency (const HostValues& values);
