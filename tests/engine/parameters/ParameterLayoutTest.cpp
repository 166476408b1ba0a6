/*
 * Pins the parameter list that the processor shows to a host: positions, IDs, names, default
 * texts, classes, flags and ranges. The fixture builds a new processor for each test, so the
 * values read are the untouched defaults. The host's list holds base-class pointers, and the tests
 * cast them to reach the ID, the range or the concrete class. Positions are checked as well as
 * IDs, so a parameter that is inserted, moved or renamed makes a test fail.
 */
#include "engine/dsp/DistortionCurve.h"
#include "engine/KorvaneAudioProcessor.h"
#include "engine/parameters/ParamTypes.h"

#include <gtest/gtest.h>

namespace
{
class ParameterLayoutTest : public ::testing::Test
{
protected:
    const juce::Array<juce::AudioProcessorParameter*>& hostParameters() { return processor.getParameters(); }

    // The index must be below the list's size and the parameter must be a RangedAudioParameter,
    // since the result of the cast is dereferenced without a null check.
    juce::RangedAudioParameter& parameterAt (int index)
    {
        return *dynamic_cast<juce::RangedAudioParameter*> (hostParameters()[index]);
    }

    KorvaneAudioProcessor processor;
};

struct ExpectedParameter
{
    int index;
    const char* id;
    const char* name;
    // Null marks an on/off parameter, whose text is compared with the framework's own text for
    // "off".
    const char* defaultText;
};

TEST_F (ParameterLayoutTest, HostSeesFiftySevenParametersInOrder)
{
    // This has to stop the test on a mismatch, because the table below reads positions up to 56.
    ASSERT_EQ (hostParameters().size(), 57);

    // Band 1 is listed in full and the later bands by samples. The last entry of band 3, for
    // example, sits at 12 + 11 * 2 + 10 = 44.
    const ExpectedParameter expected[] = {
        { 0, "lowBandCutoff", "Crossover Low", "112 Hz" },
        { 1, "midBandCutoff", "Crossover Mid", "632 Hz" },
        { 2, "highBandCutoff", "Crossover High", "3.6 kHz" },
        { 3, "numBands", "Num Bands", "4" },
        { 4, "softerMultibandSlope", "Softer Multiband Slope", nullptr },
        { 5, "linearPhase", "Linear Phase", nullptr },
        { 6, "bandLock", "Band Lock", nullptr },
        { 7, "oversampleRate", "Oversample Rate", "1x" },
        { 8, "masterMix", "Master Mix", "100%" },
        { 9, "masterInput", "Master Input", "+0.0 dB" },
        { 10, "masterInputAutoComp", "Master Input Auto Compensation", nullptr },
        { 11, "masterOutput", "Master Output", "+0.0 dB" },
        { 12, "mixBand1", "Mix Band 1", "0%" },
        { 13, "driveBand1", "Drive Band 1", "0%" },
        { 14, "inputBand1", "Input Band 1", "+0.0 dB" },
        { 15, "inputAutoCompBand1", "Input Auto Compensation Band 1", nullptr },
        { 16, "outputBand1", "Output Band 1", "+0.0 dB" },
        { 17, "dynamicsSensitivityBand1", "Dynamics Sensitivity Band 1", "50%" },
        { 18, "distIndexBand1", "Distortion Function Band 1", "Linear" },
        { 19, "soloBand1", "Solo Band 1", nullptr },
        { 20, "bypassBand1", "Bypass Band 1", nullptr },
        { 21, "processAttackBand1", "Process Attack Band 1", nullptr },
        { 22, "processReleaseBand1", "Process Release Band 1", nullptr },
        { 23, "mixBand2", "Mix Band 2", "0%" },
        { 44, "processReleaseBand3", "Process Release Band 3", nullptr },
        { 50, "dynamicsSensitivityBand4", "Dynamics Sensitivity Band 4", "50%" },
        { 55, "processReleaseBand4", "Process Release Band 4", nullptr },
        { 56, "bypassAll", "Bypass All", nullptr },
    };

    // Taking the text from a throwaway switch that is off avoids spelling out the framework's
    // wording here.
    const auto offText = juce::AudioParameterBool ({ "x", 0 }, "x", false).getCurrentValueAsText();

    for (const auto& e : expected)
    {
        auto& parameter = parameterAt (e.index);
        EXPECT_EQ (parameter.getParameterID(), e.id) << e.index;
        EXPECT_EQ (parameter.getName (100), e.name) << e.index;
        EXPECT_EQ (parameter.getCurrentValueAsText(), e.defaultText != nullptr ? juce::String (e.defaultText) : offText) << e.index;
        EXPECT_EQ (parameter.getVersionHint(), 0) << e.index;
    }
}

TEST_F (ParameterLayoutTest, EveryBandHasTheElevenStemsInOrder)
{
    const char* stems[] = { "mix", "drive", "input", "inputAutoComp", "output", "dynamicsSensitivity",
                            "distIndex", "solo", "bypass", "processAttack", "processRelease" };

    // The twelve global parameters come first, then eleven for each band. With band = 2 and stem =
    // 4 the index is 12 + 22 + 4 = 38 and the expected ID is "outputBand3".
    for (int band = 0; band < 4; ++band)
        for (int stem = 0; stem < 11; ++stem)
            EXPECT_EQ (parameterAt (12 + 11 * band + stem).getParameterID(),
                       juce::String (stems[stem]) + "Band" + juce::String (band + 1));
}

TEST_F (ParameterLayoutTest, ClassCountsAndMetaFlags)
{
    int frequencies = 0, percentages = 0, linear = 0, options = 0, integers = 0, switches = 0;

    for (auto* parameter : hostParameters())
    {
        EXPECT_TRUE (parameter->isMetaParameter());
        EXPECT_TRUE (parameter->isAutomatable());

        // The first class that matches takes the parameter, so OptionInt has to be tried before
        // the plain AudioParameterInt for the two counts to stay apart. A parameter that matches
        // no class adds to no count.
        if (dynamic_cast<QM::ParamTypes::FullFrequencyRange*> (parameter) != nullptr) ++frequencies;
        else if (dynamic_cast<QM::ParamTypes::Precentage*> (parameter) != nullptr) ++percentages;
        else if (dynamic_cast<QM::ParamTypes::LinearRange*> (parameter) != nullptr) ++linear;
        else if (dynamic_cast<QM::ParamTypes::OptionInt*> (parameter) != nullptr) ++options;
        else if (dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr) ++integers;
        else if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr) ++switches;
    }

    EXPECT_EQ (frequencies, 3);
    EXPECT_EQ (percentages, 9);
    EXPECT_EQ (linear, 14);
    EXPECT_EQ (options, 5);
    EXPECT_EQ (integers, 1);
    // The six expected counts add up to 57, the size of the whole list, so a parameter outside
    // these classes would leave one of them short.
    EXPECT_EQ (switches, 25);
}

TEST_F (ParameterLayoutTest, FloatRangesAreUnitOrBipolarWithFineSteps)
{
    for (auto* parameter : hostParameters())
    {
        // Integer and switch parameters give null here and are skipped.
        auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter);
        if (floatParameter == nullptr)
            continue;

        const auto& range = floatParameter->getNormalisableRange();
        EXPECT_TRUE (range.start == 0.0f || range.start == -1.0f) << floatParameter->getParameterID();
        EXPECT_FLOAT_EQ (range.end, 1.0f);
        EXPECT_FLOAT_EQ (range.interval, 1.0e-7f);
        // A skew of 1 keeps the mapping linear: in a range from -1 to 1, the normalised value 0.25
        // is the plain value -0.5.
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
    }
}

TEST_F (ParameterLayoutTest, OptionEnds)
{
    auto& shape = parameterAt (18);
    EXPECT_EQ (shape.getNumSteps(), distortionCurveCount);
    EXPECT_EQ (shape.getText (1.0f, 100), "Soft Clip");
    // The normalised value of an option is its zero-based position divided by the number of steps
    // less one, so 29/47 is the thirtieth of 48 entries.
    EXPECT_FLOAT_EQ (shape.getValueForText ("zigzag"), 29.0f / 47.0f);
    EXPECT_EQ (parameterAt (7).getText (1.0f, 100), "8x");
}

TEST_F (ParameterLayoutTest, BandIdsAndNamesHaveNoStrayBlanks)
{
    // The IDs are joined from a stem and one of these strings, so a blank in one of them would end
    // up in eleven parameter IDs.
    EXPECT_EQ (bandIds, (std::vector<juce::String> { "Band1", "Band2", "Band3", "Band4" }));

    for (auto* parameter : hostParameters())
    {
        auto& ranged = *dynamic_cast<juce::RangedAudioParameter*> (parameter);
        EXPECT_FALSE (ranged.getParameterID().containsChar (' '));
        EXPECT_FALSE (ranged.getName (100).contains ("  "));
        // Trimming must change nothing, which rules out blanks at either end that the search for
        // double blanks would miss.
        EXPECT_EQ (ranged.getName (100).trim(), ranged.getName (100));
    }
}
} // namespace
