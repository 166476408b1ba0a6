#pragma once

#include "RenderHost.h"

#include <gtest/gtest.h>

#include <memory>

// The built Korvane VST3 module as a host sees it. The module is scanned once
// per test run, under a JUCE message thread that lives for the whole run;
// every test creates its own instances.
class HostedKorvane
{
public:
    static juce::File moduleFile();

    // Failed when the module could not be scanned; the description is then empty.
    static const juce::Result& scanResult();
    static const juce::PluginDescription& description();

    // A fresh, unprepared instance; nullptr (with the reason) when it cannot be made.
    static std::unique_ptr<KorvaneRender::RenderHost> createInstance (const KorvaneRender::RenderSettings& settings,
                                                                      juce::String& error);
};

// The plug-in's own state inside a state blob of JUCE's VST3 hosting, which keeps it
// base64-encoded under "IComponent"; nullptr when there is none.
std::unique_ptr<juce::XmlElement> pluginStateIn (const juce::MemoryBlock& hostBlob);

// Holds one unprepared instance, stereo at 48 kHz in blocks of 512 samples,
// and fails the test when the module cannot be loaded.
class HostedKorvaneTest : public ::testing::Test
{
protected:
    void SetUp() override;

    juce::AudioPluginInstance& plugin() { return host->getPlugin(); }

    std::unique_ptr<KorvaneRender::RenderHost> host;
};
