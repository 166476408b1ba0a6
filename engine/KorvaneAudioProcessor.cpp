/*
 * Builds the plug-in's processor and answers the host's fixed questions about it: one program, no
 * MIDI, no tail, and matching mono or stereo buses. The constructor wires the members together,
 * handing the crossover, shaper states and level meters to the band pipeline. It then subscribes
 * to three parameters, whose changes arrive at parameterChanged.
 */
#include "engine/KorvaneAudioProcessor.h"

#include "editor/KorvaneAudioProcessorEditor.h"
#include "common/FrequencyRange.h"

#include <cmath>

namespace
{
BandShaperState makeShaperState (const BandParameterValues& values)
{
    // A band starts on the first curve, the one that distIndex 1 selects.
    return BandShaperState (values, distortionCurves.front());
}

// Maps the normalised value 0.5 to a sensitivity of 25.
juce::NormalisableRange<float> makeSensitivityRange()
{
    // JUCE maps a normalised p to 1 + 199 * p^(1 / skew). The skew is ln 0.5 / ln (24 / 199),
    // about 0.328, so p = 0.5 gives 1 + 199 * 0.1206 = 25.
    const float skew = std::log (0.5f) / std::log ((25.0f - 1.0f) / (200.0f - 1.0f));
    return { 1.0f, 200.0f, 0.0f, skew };
}
} // namespace

static_assert (maxBandCount == static_cast<int> (BandPipeline::bandCount), "the pipeline runs every band");

// Members are built in the order the class declares them, whatever the order here. The latency
// report is declared last: its timer starts once the other members exist, and it is destroyed
// first, so no report can run on members already gone.
KorvaneAudioProcessor::KorvaneAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Params", createParameterLayout()),
      cutoffRange (makeFrequencyRange (20.0f, 20000.0f)),
      bandNames { bandIds[0], bandIds[1], bandIds[2], bandIds[3] },
      bandShaperStates { makeShaperState (bandParameterValues[0]),
                         makeShaperState (bandParameterValues[1]),
                         makeShaperState (bandParameterValues[2]),
                         makeShaperState (bandParameterValues[3]) },
      colourThemes (makeBuiltInColourThemes()),
      themeTable (&colourThemes),
      oversamplerList { &oversampler2x, &oversampler4x, &oversampler8x },
      sensitivityRange (makeSensitivityRange()),
      bandPipeline (crossover, bandShaperStates, bandLevelMeters),
      hostLatencyReport ([this] { reportLatencyToHost(); })
{
    for (const char* id : { ParameterIds::numBands, ParameterIds::linearPhase, ParameterIds::oversampleRate })
        parameters.addParameterListener (id, this);
}

KorvaneAudioProcessor::~KorvaneAudioProcessor() = default;

const juce::String KorvaneAudioProcessor::getName() const { return JucePlugin_Name; }

void KorvaneAudioProcessor::releaseResources() {}

double KorvaneAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool KorvaneAudioProcessor::acceptsMidi() const { return false; }
bool KorvaneAudioProcessor::producesMidi() const { return false; }
bool KorvaneAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* KorvaneAudioProcessor::createEditor()
{
    return new KorvaneAudioProcessorEditor (*this);
}

bool KorvaneAudioProcessor::hasEditor() const { return true; }
int KorvaneAudioProcessor::getNumPrograms() { return 1; }
int KorvaneAudioProcessor::getCurrentProgram() { return 0; }
void KorvaneAudioProcessor::setCurrentProgram (int) {}
const juce::String KorvaneAudioProcessor::getProgramName (int) { return {}; }
void KorvaneAudioProcessor::changeProgramName (int, const juce::String&) {}

bool KorvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // Mono to mono and stereo to stereo pass; mono in with stereo out, or a disabled input, is
    // refused.
    return layouts.getMainInputChannelSet() == output;
}

void KorvaneAudioProcessor::setParameterPlainValue (const juce::String& parameterID, float plainValue)
{
    auto* parameter = parameters.getParameter (parameterID);
    jassert (parameter != nullptr);
    // The host notification takes a value in 0..1, so the plain value goes through the parameter's
    // own range first.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The class is 64-byte aligned, so this is the aligned, non-throwing allocation.
    return new (std::nothrow) KorvaneAudioProcessor();
}
