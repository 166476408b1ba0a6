/*
 * These tests pin down the processor's outward behaviour: the bus layouts it accepts, its identity
 * and program answers, its initial state, its factory and its plain-value parameter setter. The
 * test bodies build their own instances, so no test inherits changed parameters from another.
 * Apart from the layout and factory tests, they read public members directly, so a changed default
 * or table order shows up here first. No test in this group calls prepareToPlay, so the values
 * seen are those the constructor or the setter leaves behind.
 */
#include "engine/KorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
using Set = juce::AudioChannelSet;

// Puts a single bus on each side, so the main input and main output of the layout are exactly the
// two sets passed in.
juce::AudioProcessor::BusesLayout layout (const Set& input, const Set& output)
{
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (input);
    buses.outputBuses.add (output);
    return buses;
}

TEST (KorvaneAudioProcessor, AcceptsOnlyMatchingMonoOrStereo)
{
    const KorvaneAudioProcessor processor;

    struct Case { Set input, output; bool accepted; };
    // Equal sets are not enough: LCR and quadraphonic match on both sides but have three and four
    // channels, so they are refused. Mono to stereo is refused because the sides differ, and a
    // disabled input counts as zero channels against two.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (layout (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
}

TEST (KorvaneAudioProcessor, DefaultBusesAreStereoInputAndOutput)
{
    KorvaneAudioProcessor processor;
    // The counts are asserted, not just expected, because the lines below dereference bus 0 on
    // both sides; a missing bus has to end the test before that.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabledByDefault());
}

TEST (KorvaneAudioProcessor, UnpreparedBlockIsLeftExactlyAsPassed)
{
    KorvaneAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    // The fixed seed gives the same samples on each run, so a failure can be repeated.
    juce::Random random (7);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (channel, i, random.nextFloat() * 8.0f - 4.0f);

    // The copy has to be taken before processBlock, which works in place on the buffer it is
    // given.
    const juce::AudioBuffer<float> original (buffer);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (channel, i), original.getSample (channel, i));
}

TEST (KorvaneAudioProcessor, IdentityAndProgramStubs)
{
    KorvaneAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Korvane");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // With one program, 3 and 5 are both out of range. Selecting program 3 has to leave the
    // current index at 0, and asking for the name of program 5 still has to return a string.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getProgramName (5), "");
}

TEST (KorvaneAudioProcessor, PublishedMembersStartAtTheirInitialValues)
{
    KorvaneAudioProcessor processor;
    EXPECT_FALSE (processor.readyForEditor);
    EXPECT_TRUE (processor.hardClipOut);
    EXPECT_EQ (processor.currentSampleRate.load(), 44100.0f);

    const auto identity = processor.presetIdentity.get();
    EXPECT_EQ (identity.name, "-init-");
    EXPECT_EQ (identity.path, "");
    EXPECT_EQ (identity.id, 1);

    for (const auto& meter : processor.bandLevelMeters)
        EXPECT_EQ (meter.load(), 0.0f);

    for (size_t band = 0; band < processor.bandShaperStates.size(); ++band)
    {
        const auto& shaper = processor.bandShaperStates[band];
        EXPECT_EQ (shaper.dynamicsAmount.load(), 1.0f);
        // Shapers hold pointers into the same instance: band n reads entry n of
        // bandParameterValues. The address comparison catches an off-by-one pairing that comparing
        // values could miss while the bands are still equal.
        EXPECT_EQ (shaper.parameters, &processor.bandParameterValues[band]);
        // This agrees with the default distIndex of 1, since that parameter counts from one and
        // the curve table from zero.
        EXPECT_EQ (shaper.curve, &distortionCurves.front());
        EXPECT_EQ (shaper.driveFactor, 1.0f);
        EXPECT_EQ (shaper.preGain, 1.0f);
        EXPECT_EQ (shaper.postGain, 1.0f);
    }

    EXPECT_EQ (processor.bandNames[0], "Band1");
    EXPECT_EQ (processor.bandNames[3], "Band4");
    // The knob's midpoint lands at about 632 and not at half of some upper limit, so this check
    // guards the shape of the mapping as well as its ends.
    EXPECT_NEAR (processor.cutoffRange.convertFrom0to1 (0.5f), 632.46f, 0.01f);
}

TEST (KorvaneAudioProcessor, FreshInstanceHasTheDefaultSound)
{
    KorvaneAudioProcessor processor;
    // getRawParameterValue returns null for an ID it does not know, so the strings passed here
    // must match registered parameter IDs exactly.
    auto value = [&processor] (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); };

    EXPECT_EQ (value ("numBands"), 4.0f);
    EXPECT_EQ (value ("lowBandCutoff"), 0.25f);
    EXPECT_EQ (value ("midBandCutoff"), 0.5f);
    EXPECT_EQ (value ("highBandCutoff"), 0.75f);
    EXPECT_EQ (value ("masterMix"), 1.0f);
    EXPECT_EQ (value ("oversampleRate"), 0.0f);

    // Per-band IDs are a stem followed by the band's ID, so the same defaults are checked for
    // whatever bands bandIds lists.
    for (const auto& band : bandIds)
    {
        EXPECT_EQ (value ("mix" + band), 0.0f);
        EXPECT_EQ (value ("drive" + band), 0.0f);
        EXPECT_EQ (value ("distIndex" + band), 1.0f);
        for (const char* stem : { "inputAutoComp", "solo", "bypass", "processAttack", "processRelease" })
            EXPECT_EQ (value (stem + band), 0.0f) << stem << band;
    }

    for (const char* id : { "softerMultibandSlope", "linearPhase", "bandLock", "masterInputAutoComp", "bypassAll" })
        EXPECT_EQ (value (id), 0.0f) << id;
}

TEST (KorvaneAudioProcessor, ThemeTableStartsAtQuillamAndEndsWithCustom)
{
    KorvaneAudioProcessor processor;
    // The pointer must refer to this instance's own themes, not to a shared or copied table.
    ASSERT_EQ (processor.themeTable, &processor.colourThemes);
    // Asserted because the loop at the end of the test indexes eleven entries and would read past
    // a shorter table.
    ASSERT_EQ (processor.colourThemes.size(), 11u);
    EXPECT_EQ (processor.currentThemeIndex, 0);

    const auto& first = processor.colourThemes[0];
    EXPECT_EQ (first.name, "Quillam");
    EXPECT_EQ (first.background.getARGB(), 0xFF292929u);
    EXPECT_EQ (first.accent.getARGB(), 0xFFE3A74Du);

    const auto& custom = processor.colourThemes.back();
    EXPECT_EQ (custom.name, "Custom");
    EXPECT_EQ (custom.background.getARGB(), 0xFF000000u);
    EXPECT_EQ (custom.text.getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (custom.dimmed.getARGB(), 0xFF474747u);
    EXPECT_EQ (custom.accent.getARGB(), 0xFF999999u);

    // The order matters as much as the names: currentThemeIndex is a position in this table, so
    // reordering entries would change which theme an index selects.
    const char* names[] = { "Quillam", "Desert", "Cherry", "Futuristic", "Neptune", "Ninja",
                            "Crimson", "Calm", "Shadow", "Acid", "Custom" };
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ (processor.colourThemes[i].name, names[i]);
}

TEST (KorvaneAudioProcessor, FactoryAllocatesAlignedInstances)
{
    for (int i = 0; i < 4; ++i)
    {
        // createPluginFilter hands over a raw owning pointer; the unique_ptr deletes it at the end
        // of the iteration through the base class's virtual destructor.
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        ASSERT_NE (processor, nullptr);
        // A remainder of 0 means the object starts on a 64-byte boundary. The test goes through
        // the factory because that heap allocation, not a local variable, is what is being
        // checked.
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (processor.get()) % 64, 0u);
        EXPECT_NE (dynamic_cast<KorvaneAudioProcessor*> (processor.get()), nullptr);
    }
}

TEST (KorvaneAudioProcessor, PlainValueSetterConvertsAndClamps)
{
    KorvaneAudioProcessor processor;
    processor.setParameterPlainValue ("numBands", 2.0f);
    processor.setParameterPlainValue ("masterInput", -0.5f);
    // 7 lies above the drive range, so the stored value must be its upper end, 1, and not 7.
    processor.setParameterPlainValue ("driveBand2", 7.0f);

    EXPECT_EQ (processor.parameters.getRawParameterValue ("numBands")->load(), 2.0f);
    // A small tolerance is allowed here because a value converted to the normalised range and back
    // can pick up rounding error.
    EXPECT_NEAR (processor.parameters.getRawParameterValue ("masterInput")->load(), -0.5f, 1.0e-6f);
    EXPECT_EQ (processor.parameters.getRawParameterValue ("driveBand2")->load(), 1.0f);
}
} // namespace
