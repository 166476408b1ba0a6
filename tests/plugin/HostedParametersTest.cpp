/*
 * Pins down the parameter list a host sees and the conversion between values and texts across the
 * host boundary. A table of ids, names and default texts is built in the plug-in's order and
 * compared index by index; the second test feeds chosen values and texts through single
 * parameters. A parameter that is added, removed or moved therefore needs the same change in the
 * table.
 */
#include "HostedKorvane.h"
#include "ParameterLookup.h"

#include <vector>

namespace
{
constexpr int maxText = 1024;
// 12 global parameters, 11 for each of 4 bands and the closing bypassAll: 12 + 44 + 1 = 57.
constexpr int pluginParameterCount = 57;

struct ExpectedParameter
{
    juce::String id;
    juce::String name;
    juce::String defaultText;
};

std::vector<ExpectedParameter> expectedParameters()
{
    std::vector<ExpectedParameter> expected {
        { "lowBandCutoff", "Crossover Low", "112 Hz" },
        { "midBandCutoff", "Crossover Mid", "632 Hz" },
        { "highBandCutoff", "Crossover High", "3.6 kHz" },
        { "numBands", "Num Bands", "4" },
        { "softerMultibandSlope", "Softer Multiband Slope", "Off" },
        { "linearPhase", "Linear Phase", "Off" },
        { "bandLock", "Band Lock", "Off" },
        { "oversampleRate", "Oversample Rate", "1x" },
        { "masterMix", "Master Mix", "100%" },
        { "masterInput", "Master Input", "+0.0 dB" },
        { "masterInputAutoComp", "Master Input Auto Compensation", "Off" },
        { "masterOutput", "Master Output", "+0.0 dB" },
    };

    const std::vector<ExpectedParameter> bandStems {
        { "mix", "Mix ", "0%" },
        { "drive", "Drive ", "0%" },
        { "input", "Input ", "+0.0 dB" },
        { "inputAutoComp", "Input Auto Compensation ", "Off" },
        { "output", "Output ", "+0.0 dB" },
        { "dynamicsSensitivity", "Dynamics Sensitivity ", "50%" },
        { "distIndex", "Distortion Function ", "Linear" },
        { "solo", "Solo ", "Off" },
        { "bypass", "Bypass ", "Off" },
        { "processAttack", "Process Attack ", "Off" },
        { "processRelease", "Process Release ", "Off" },
    };

    // Band is the outer loop, so a band's 11 parameters stay together: mixBand1 sits at index 12,
    // mixBand2 at 23. The stem mix gives the id mixBand2 and the name Mix Band 2.
    for (int band = 1; band <= 4; ++band)
        for (const auto& stem : bandStems)
            expected.push_back ({ stem.id + "Band" + juce::String (band), stem.name + "Band " + juce::String (band), stem.defaultText });

    expected.push_back ({ "bypassAll", "Bypass All", "Off" });
    return expected;
}

juce::AudioProcessorParameter& parameterWithId (juce::AudioProcessor& processor, const juce::String& id)
{
    auto* parameter = KorvaneRender::findParameter (processor, id);
    // Throwing makes gtest report a failure that names the id, instead of dereferencing null.
    if (parameter == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *parameter;
}
} // namespace

TEST_F (HostedKorvaneTest, HostSeesTheFullParameterListInOrder)
{
    const auto expected = expectedParameters();
    ASSERT_EQ (expected.size(), (size_t) pluginParameterCount);

    const auto& parameters = plugin().getParameters();
    // The VST3 client appends its own host bypass parameter to the plug-in's list.
    ASSERT_EQ (parameters.size(), pluginParameterCount + 1);
    EXPECT_EQ (parameters.getLast(), plugin().getBypassParameter());

    for (int index = 0; index < pluginParameterCount; ++index)
    {
        const auto& want = expected[(size_t) index];
        const auto& parameter = *parameters[index];
        SCOPED_TRACE ("index " + std::to_string (index) + ", " + want.id.toStdString());

        EXPECT_EQ (KorvaneRender::hostedParameterId (parameter), KorvaneRender::vst3IdForJuceParameterId (want.id));
        EXPECT_EQ (parameter.getName (maxText), want.name);
        EXPECT_EQ (parameter.getText (parameter.getDefaultValue(), maxText), want.defaultText);
        // A new instance must start on its defaults.
        EXPECT_EQ (parameter.getCurrentValueAsText(), want.defaultText);
        EXPECT_TRUE (parameter.isAutomatable());
        // Id and name must both lead to this very object, hence the comparison of addresses.
        EXPECT_EQ (KorvaneRender::findParameter (plugin(), want.id), &parameter);
        EXPECT_EQ (KorvaneRender::findParameter (plugin(), want.name), &parameter);
    }
}

TEST_F (HostedKorvaneTest, ParameterTextsCrossTheHostBoundaryBothWays)
{
    struct Case
    {
        const char* id;
        float normalised;
        const char* text;
    };

    // 0.25 as -12.0 dB fits a linear range from -24 to +24 dB: -24 + 48 * 0.25. For driveBand3,
    // 12.5 percent is shown rounded up to 13%.
    const Case valueToText[] {
        { "distIndexBand1", 1.0f, "Soft Clip" },
        { "oversampleRate", 1.0f, "8x" },
        { "masterInput", 0.25f, "-12.0 dB" },
        { "lowBandCutoff", 1.0f, "20 kHz" },
        { "driveBand3", 0.125f, "13%" },
    };

    for (const auto& c : valueToText)
        EXPECT_EQ (parameterWithId (plugin(), c.id).getText (c.normalised, maxText), c.text) << c.id;

    // 1 kHz on a logarithmic range from 20 Hz to 20 kHz is ln(50) / ln(1000) = 0.56632. ZIGZAG is
    // index 29 where the last index is 47, and an unknown curve name yields 0.
    const Case textToValue[] {
        { "oversampleRate", 2.0f / 3.0f, "4X" },
        { "masterOutput", 0.625f, "+6 dB" },
        { "midBandCutoff", 0.56632f, "1 kHz" },
        { "mixBand2", 0.5f, "50 %" },
        { "distIndexBand2", 29.0f / 47.0f, "ZIGZAG" },
        { "distIndexBand4", 0.0f, "no such curve" },
    };

    // The tolerance is far below one step of the curve list, 1/47 or about 0.021, so a
    // neighbouring curve cannot pass.
    for (const auto& c : textToValue)
        EXPECT_NEAR (parameterWithId (plugin(), c.id).getValueForText (c.text), c.normalised, 1.0e-5f) << c.id << " <- " << c.text;
}
