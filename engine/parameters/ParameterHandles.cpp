/*
 * Looks up each parameter's handle once, at construction, through lookUpAll: ParameterHandles
 * keeps pointers to raw atomic values, ParameterObjects keeps the parameters themselves. The
 * asserts flag an ID the tree does not hold.
 */
#include "engine/parameters/ParameterHandles.h"

ParameterHandles::ParameterHandles (const juce::AudioProcessorValueTreeState& parameters)
    : ParameterSet (lookUpAll ([&parameters] (const juce::String& id)
      {
          auto* value = parameters.getRawParameterValue (id);
          jassert (value != nullptr);
          return static_cast<Value> (value);
      }))
{
}

ParameterObjects::ParameterObjects (const juce::AudioProcessorValueTreeState& parameters)
    : ParameterSet (lookUpAll ([&parameters] (const juce::String& id)
      {
          auto* parameter = parameters.getParameter (id);
          jassert (parameter != nullptr);
          return parameter;
      }))
{
}
