/*
 * Tests saving and restoring through the host's state blob, which wraps the plug-in's own XML in
 * an outer one. One test carries values from one instance to another; the other feeds in a
 * hand-built older state, checks how it is converted, and saves it again to see what the plug-in
 * now writes.
 */
#include "HostedKorvane.h"
#include "ParameterLookup.h"

#include <vector>

namespace
{
constexpr int pluginParameterCount = 57;
constexpr float tolerance = 1.0e-6f;

// Packs in the reverse order of pluginStateIn: plug-in XML to binary, binary to base64 text under
// IComponent, then the outer XML to binary.
juce::MemoryBlock hostStateWith (const juce::XmlElement& pluginState)
{
    juce::MemoryBlock inner;
    juce::AudioProcessor::copyXmlToBinary (pluginState, inner);

    juce::XmlElement head ("VST3PluginState");
    head.createNewChildElement ("IComponent")->addTextElement (inner.toBase64Encoding());

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (head, blob);
    return blob;
}

juce::MemoryBlock hostStateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock blob;
    plugin.getStateInformation (blob);
    return blob;
}

void restore (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& blob)
{
    plugin.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
}

// Parameter values lie between 0 and 1, so -1 marks a missing parameter and fails the comparisons.
float hostedValue (juce::AudioPluginInstance& plugin, const char* id)
{
    auto* parameter = KorvaneRender::findParameter (plugin, id);
    return parameter != nullptr ? parameter->getValue() : -1.0f;
}

// A different legal value for every plug-in parameter: a random one passed
// through the plug-in's own text, which rounds it to a whole step, option or
// shown digit.
std::vector<float> spreadValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    // The fixed seed gives the same values in each run.
    juce::Random random (31);

    for (int index = 0; index < pluginParameterCount; ++index)
    {
        const auto& parameter = *plugin.getParameters()[index];
        values.push_back (parameter.getValueForText (parameter.getText (random.nextFloat(), 64)));
    }

    return values;
}

TEST_F (HostedKorvaneTest, SavedStateRestoresEveryParameterInAnotherInstance)
{
    const auto values = spreadValues (plugin());
    for (int index = 0; index < pluginParameterCount; ++index)
        plugin().getParameters()[index]->setValue (values[(size_t) index]);

    const auto saved = hostStateOf (plugin());
    const auto inner = pluginStateIn (saved);
    ASSERT_NE (inner, nullptr);
    EXPECT_TRUE (inner->hasTagName ("Params"));
    EXPECT_EQ (inner->getStringAttribute ("presetName"), "-init-");
    EXPECT_EQ (inner->getStringAttribute ("presetId"), "1");
    EXPECT_EQ (inner->getStringAttribute ("hardClipOut"), "1");

    juce::String error;
    // A second instance, still on its defaults, shows that the values come from the blob and not
    // from the instance that saved them.
    const auto other = HostedKorvane::createInstance ({}, error);
    ASSERT_NE (other, nullptr) << error;
    restore (other->getPlugin(), saved);

    for (int index = 0; index < pluginParameterCount; ++index)
    {
        const auto& parameter = *other->getPlugin().getParameters()[index];
        EXPECT_NEAR (parameter.getValue(), values[(size_t) index], tolerance) << parameter.getName (64);
    }
}

TEST_F (HostedKorvaneTest, FirstVersionStateIsConvertedAndItsPresetIdentityKept)
{
    // This state has no numBands: a multiband switch and the suffixes Mid and High take the place
    // of band numbers.
    juce::XmlElement legacy ("Params");
    auto addParameter = [&legacy] (const char* id, double value) {
        auto* child = legacy.createNewChildElement ("PARAM");
        child->setAttribute ("id", id);
        child->setAttribute ("value", value);
    };
    addParameter ("multiband", 1.0);
    addParameter ("lowBandCutoff", 0.2);
    addParameter ("highBandCutoff", 0.6);
    addParameter ("mixMid", 0.4);
    addParameter ("driveHigh", 0.8);
    legacy.setAttribute ("presetName", "Old Preset*");
    legacy.setAttribute ("presetPath", "/presets/Old Preset.xml");
    legacy.setAttribute ("presetId", 7);
    legacy.setAttribute ("hardClipOut", 0);

    restore (plugin(), hostStateWith (legacy));

    // The multiband switch becomes three bands: on a range from 1 to 4 that is (3 - 1) / 3 = 2/3.
    EXPECT_NEAR (hostedValue (plugin(), "numBands"), 2.0f / 3.0f, tolerance);
    EXPECT_NEAR (hostedValue (plugin(), "lowBandCutoff"), 0.2f, tolerance);
    // The old upper crossover is now the second of three, so highBandCutoff 0.6 moves to
    // midBandCutoff. The new highBandCutoff gets 0.75, which is 20 * 1000^0.75 or about 3.6 kHz,
    // its default.
    EXPECT_NEAR (hostedValue (plugin(), "midBandCutoff"), 0.6f, tolerance);
    EXPECT_NEAR (hostedValue (plugin(), "highBandCutoff"), 0.75f, tolerance);
    // Mid is the second band and High the third.
    EXPECT_NEAR (hostedValue (plugin(), "mixBand2"), 0.4f, tolerance);
    EXPECT_NEAR (hostedValue (plugin(), "driveBand3"), 0.8f, tolerance);

    // Saved again, it is a current state that carries the restored identity.
    const auto inner = pluginStateIn (hostStateOf (plugin()));
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->getStringAttribute ("presetName"), "Old Preset*");
    EXPECT_EQ (inner->getStringAttribute ("presetPath"), "/presets/Old Preset.xml");
    EXPECT_EQ (inner->getStringAttribute ("presetId"), "7");
    EXPECT_EQ (inner->getStringAttribute ("hardClipOut"), "0");

    // The older state had no numBands child, so finding one shows that the plug-in wrote its
    // current form.
    bool hasBandCount = false;
    for (const auto* child : inner->getChildIterator())
        hasBandCount = hasBandCount || child->getStringAttribute ("id") == "numBands";
    EXPECT_TRUE (hasBandCount);
}
} // namespace
