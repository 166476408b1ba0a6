/*
 * Resolves a parameter ID to a reference by searching the processor's parameters when called.
 */
#include "editor/ParameterAccess.h"

#include "engine/KorvaneAudioProcessor.h"

juce::RangedAudioParameter& parameterById (KorvaneAudioProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.parameters.getParameter (id);
    jassert (parameter != nullptr);
    return *parameter;
}
