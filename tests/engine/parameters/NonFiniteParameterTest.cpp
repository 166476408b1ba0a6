#include "tests/engine/ProcessorInternals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float badValues[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };

bool isReadableText (const juce::String& text)
{
    const auto lower = text.toLowerCase();
    return text.isNotEmpty() && ! lower.contains ("nan") && ! lower.contains ("inf") && ! text.contains ("2147483648");
}

// Every parameter, set by a host to NaN or inf, holds its default: in its value, in the
// tree's raw value the audio path reads and in the saved state.
TEST (NonFiniteParameters, ReadAsTheDefaultEverywhere)
{
    for (float bad : badValues)
    {
        SCOPED_TRACE (bad);
        ProcessorHarness harness;
        auto& tree = harness.processor.parameters;

        for (auto* parameter : harness.processor.getParameters())
        {
            auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*parameter);
            SCOPED_TRACE (ranged.paramID);
            parameter->setValueNotifyingHost (0.3f);
            parameter->setValueNotifyingHost (bad);

            EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue());
            EXPECT_EQ (tree.getRawParameterValue (ranged.paramID)->load(), ranged.convertFrom0to1 (parameter->getDefaultValue()));
        }

        juce::MemoryBlock state;
        harness.processor.getStateInformation (state);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (isReadableText (xml->toString())) << xml->toString();
    }
}

// Any float a host asks about gets a text: NaN and inf as the default's, values beyond
// 0..1 as the nearer end's.
TEST (NonFiniteParameters, EveryFloatHasAReadableText)
{
    KorvaneAudioProcessor processor;
    const std::pair<float, float> shownAs[] {
        { badValues[0], -1.0f }, { badValues[1], -1.0f }, { badValues[2], -1.0f },
        { 1.5f, 1.0f },          { -0.5f, 0.0f },         { 1.0e30f, 1.0f },    { -1.0e30f, 0.0f },
    };

    for (auto* parameter : processor.getParameters())
    {
        for (const auto& [asked, shown] : shownAs)
        {
            const auto expected = parameter->getText (shown < 0.0f ? parameter->getDefaultValue() : shown, 64);
            const auto text = parameter->getText (asked, 64);
            EXPECT_EQ (text, expected) << parameter->getName (64) << " at " << asked;
            EXPECT_TRUE (isReadableText (text)) << parameter->getName (64) << " at " << asked << ": " << text;
        }
    }
}

// "Master Output", "Master Input" and a band's drive and output at NaN: the output is
// what the defaults give, not full scale.
TEST (NonFiniteParameters, NeverReachTheAudioPath)
{
    ProcessorHarness poisoned, fresh;
    for (const char* id : { "masterOutput", "masterInput", "driveBand1", "outputBand2", "mixBand3", "numBands",
                            "lowBandCutoff", "oversampleRate", "dynamicsSensitivityBand1", "masterMix" })
        poisoned.processor.parameters.getParameter (id)->setValueNotifyingHost (badValues[0]);

    poisoned.prepare();
    fresh.prepare();

    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<float> poisonedBuffer (2, 512);
        juce::Random random (block);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                poisonedBuffer.setSample (channel, i, 0.4f * (random.nextFloat() - 0.5f));
        auto freshBuffer = poisonedBuffer;

        poisoned.process (poisonedBuffer);
        fresh.process (freshBuffer);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (poisonedBuffer.getSample (channel, i), freshBuffer.getSample (channel, i)) << block << " " << i;
    }
}
} // namespace
