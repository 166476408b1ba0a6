#include "engine/parameters/ParameterHandles.h"

namespace
{
ParameterHandles::Value lookUp (const juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    auto* value = parameters.getRawParameterValue (id);
    jassert (value != nullptr);
    return value;
}

ParameterHandles::Band lookUpBand (const juce::AudioProcessorValueTreeState& parameters, int band)
{
    namespace id = ParameterIds;
    auto get = [&] (const char* stem) { return lookUp (parameters, bandParameterId (stem, band)); };

    return { get (id::solo), get (id::bypass), get (id::processAttack), get (id::processRelease),
             get (id::mix), get (id::drive), get (id::input), get (id::output), get (id::dynamicsSensitivity),
             get (id::inputAutoComp), get (id::distIndex) };
}
} // namespace

ParameterHandles::ParameterHandles (const juce::AudioProcessorValueTreeState& parameters)
    : bands { lookUpBand (parameters, 0), lookUpBand (parameters, 1), lookUpBand (parameters, 2), lookUpBand (parameters, 3) },
      masterMix (lookUp (parameters, ParameterIds::masterMix)),
      bypassAll (lookUp (parameters, ParameterIds::bypassAll)),
      oversampleRate (lookUp (parameters, ParameterIds::oversampleRate)),
      masterInput (lookUp (parameters, ParameterIds::masterInput)),
      masterInputAutoComp (lookUp (parameters, ParameterIds::masterInputAutoComp)),
      masterOutput (lookUp (parameters, ParameterIds::masterOutput)),
      lowBandCutoff (lookUp (parameters, ParameterIds::lowBandCutoff)),
      midBandCutoff (lookUp (parameters, ParameterIds::midBandCutoff)),
      highBandCutoff (lookUp (parameters, ParameterIds::highBandCutoff)),
      softerMultibandSlope (lookUp (parameters, ParameterIds::softerMultibandSlope)),
      numBands (lookUp (parameters, ParameterIds::numBands)),
      linearPhase (lookUp (parameters, ParameterIds::linearPhase))
{
}
