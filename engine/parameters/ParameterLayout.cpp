/*
 * Builds the parameter layout and the band names that per-band IDs end in. createParameterLayout
 * fills one LayoutBuilder with the global parameters, then one set per band, then the bypass for
 * the whole plug-in, and build hands them over in the order they were added. Float parameters
 * store plain values in 0..1 or -1..1; decibels, percentages and frequencies exist only in their
 * text.
 */
#include "engine/KorvaneAudioProcessor.h"

#include "engine/dsp/DistortionCurve.h"
#include "common/FrequencyRange.h"
#include "engine/parameters/ParamTypes.h"
#include "engine/parameters/ParameterScales.h"
#include "engine/parameters/ParameterIds.h"

// Must hold maxBandCount entries, because the functions below index it by band. The strings are
// part of the parameter IDs in saved states, so changing one cuts stored values off from their
// parameters.
const std::vector<juce::String> bandIds { "Band1", "Band2", "Band3", "Band4" };

int bandIndexFor (const juce::String& bandId)
{
    // Stops one short of the end: "Band4" needs no test, since it gives 3 just as an unknown ID
    // does.
    for (int index = 0; index < maxBandCount - 1; ++index)
        if (bandId == bandIds[(size_t) index])
            return index;

    return maxBandCount - 1;
}

juce::String bandParameterId (const char* stem, int bandIndex)
{
    return juce::String (stem) + bandIds[static_cast<size_t> (bandIndex)];
}

namespace
{
using namespace QM::ParamTypes;
using namespace ParameterScales;

juce::ParameterID parameterId (const juce::String& id)
{
    return { id, 0 };
}

// Owns the parameters until build moves them into the layout, so a builder serves for one build
// call.
class LayoutBuilder
{
public:
    // The arguments after the name go on unchanged to the constructor of the chosen parameter
    // type, so their order must match that type.
    template <typename Parameter, typename... Arguments>
    void add (const juce::String& id, const juce::String& name, Arguments&&... arguments)
    {
        parameters.push_back (std::make_unique<Parameter> (parameterId (id), name, std::forward<Arguments> (arguments)...));
    }

    // Stores -1..1 but shows -24 to 24 dB on a straight line, so a plain value of 0.5 reads as 12
    // dB and the default 0 as 0 dB.
    void addDecibels (const juce::String& id, const juce::String& name)
    {
        add<LinearRange> (id, name, bipolarRange, 0.0f, decibelSpec, -24.0f, 24.0f);
    }

    juce::AudioProcessorValueTreeState::ParameterLayout build()
    {
        return { std::make_move_iterator (parameters.begin()), std::make_move_iterator (parameters.end()) };
    }

private:
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
};

void addGlobalParameters (LayoutBuilder& layout)
{
    namespace id = ParameterIds;
    // The cutoffs are positions on the frequency scale, not Hz. Their defaults rise from low to
    // high, so the crossovers start in order.
    layout.add<FullFrequencyRange> (id::lowBandCutoff, "Crossover Low", unitRange, 0.25f);
    layout.add<FullFrequencyRange> (id::midBandCutoff, "Crossover Mid", unitRange, 0.5f);
    layout.add<FullFrequencyRange> (id::highBandCutoff, "Crossover High", unitRange, 0.75f);
    layout.add<Integer> (id::numBands, "Num Bands", 1, maxBandCount, maxBandCount);
    layout.add<Switch> (id::softerMultibandSlope, "Softer Multiband Slope", false);
    layout.add<Switch> (id::linearPhase, "Linear Phase", false);
    layout.add<Switch> (id::bandLock, "Band Lock", false);
    // The value is an index, not a factor: 0 is "1x" and 3 is "8x", so the list needs four names.
    layout.add<OptionInt> (id::oversampleRate, "Oversample Rate", 0, 3, 0, std::vector<juce::String> { "1x", "2x", "4x", "8x" });
    layout.add<Precentage> (id::masterMix, "Master Mix", unitRange, 1.0f);
    layout.addDecibels (id::masterInput, "Master Input");
    layout.add<Switch> (id::masterInputAutoComp, "Master Input Auto Compensation", false);
    layout.addDecibels (id::masterOutput, "Master Output");
}

// Band indices start at 0 but shown names at 1: index 1 with the stem "drive" gives the ID
// "driveBand2" and the name "Drive Band 2". The prefixes end in a space because name only joins
// the two strings.
void addBandParameters (LayoutBuilder& layout, int bandIndex, const std::vector<juce::String>& curveNames)
{
    namespace id = ParameterIds;
    const juce::String bandName = "Band " + juce::String (bandIndex + 1);
    auto bandId = [bandIndex] (const char* stem) { return bandParameterId (stem, bandIndex); };
    auto name = [&bandName] (const char* prefix) { return juce::String (prefix) + bandName; };

    layout.add<Precentage> (bandId (id::mix), name ("Mix "), unitRange, 0.0f);
    layout.add<Precentage> (bandId (id::drive), name ("Drive "), unitRange, 0.0f);
    layout.addDecibels (bandId (id::input), name ("Input "));
    layout.add<Switch> (bandId (id::inputAutoComp), name ("Input Auto Compensation "), false);
    layout.addDecibels (bandId (id::output), name ("Output "));
    // The default 0 is the middle of the stored range, so it shows the middle of 0.5 to 100, which
    // is 50.25, or "50%" without decimals.
    layout.add<LinearRange> (bandId (id::dynamicsSensitivity), name ("Dynamics Sensitivity "),
                             bipolarRange, 0.0f, percentSpec, 0.5f, 100.0f);
    // Values start at 1, so the first curve name belongs to 1 rather than 0.
    layout.add<OptionInt> (bandId (id::distIndex), name ("Distortion Function "), 1, distortionCurveCount, 1, curveNames);
    layout.add<Switch> (bandId (id::solo), name ("Solo "), false);
    layout.add<Switch> (bandId (id::bypass), name ("Bypass "), false);
    layout.add<Switch> (bandId (id::processAttack), name ("Process Attack "), false);
    layout.add<Switch> (bandId (id::processRelease), name ("Process Release "), false);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout KorvaneAudioProcessor::createParameterLayout()
{
    const auto names = allDistortionCurveNames();
    const std::vector<juce::String> curveNames (names.begin(), names.end());

    LayoutBuilder layout;
    addGlobalParameters (layout);

    for (int band = 0; band < maxBandCount; ++band)
        addBandParameters (layout, band, curveNames);

    layout.add<Switch> (ParameterIds::bypassAll, "Bypass All", false);
    return layout.build();
}
