/*
 * Checks the module from the host's side, first from the scan alone and then through a live
 * instance. The plain test reads the shared scan result and needs no instance; the fixture tests
 * run on a new instance that SetUp makes before the test body starts.
 */
#include "HostedKorvane.h"

TEST (HostedIdentity, HostSeesNameVendorVersionAndCategory)
{
    ASSERT_TRUE (HostedKorvane::scanResult().wasOk()) << HostedKorvane::scanResult().getErrorMessage();
    const auto& description = HostedKorvane::description();

    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Korvane");
    EXPECT_EQ (description.manufacturerName, "Quillam");
    EXPECT_EQ (description.version, "2.1.0");
    EXPECT_TRUE (description.category.contains ("Fx|Distortion")) << description.category;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (HostedKorvaneTest, InstanceNamesItselfAndTakesNoMidi)
{
    EXPECT_EQ (plugin().getName(), "Korvane");
    EXPECT_FALSE (plugin().acceptsMidi());
    EXPECT_FALSE (plugin().producesMidi());
    EXPECT_TRUE (plugin().hasEditor());
}

TEST_F (HostedKorvaneTest, AcceptsMatchingMonoAndStereoOnly)
{
    using Layout = juce::AudioProcessor::BusesLayout;
    // Builds a layout with one input and one output bus, so the cases differ in their channel sets
    // alone.
    const auto layout = [] (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        Layout result;
        result.inputBuses.add (in);
        result.outputBuses.add (out);
        return result;
    };

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    EXPECT_TRUE (plugin().checkBusesLayoutSupported (layout (mono, mono)));
    EXPECT_TRUE (plugin().checkBusesLayoutSupported (layout (stereo, stereo)));
    // Input and output widths must agree: neither mono to stereo nor stereo to mono is accepted.
    EXPECT_FALSE (plugin().checkBusesLayoutSupported (layout (mono, stereo)));
    EXPECT_FALSE (plugin().checkBusesLayoutSupported (layout (stereo, mono)));
}
