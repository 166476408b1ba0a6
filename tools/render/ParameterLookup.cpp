/*
 * Finds a processor's parameter from text that may be an ID or a name, by comparing it with the ID
 * each parameter shows to a host.
 */
#include "ParameterLookup.h"

namespace KorvaneRender
{

namespace
{
juce::AudioProcessorParameter* findFirst (const juce::AudioProcessor& processor,
                                          const std::function<bool (const juce::AudioProcessorParameter&)>& matches)
{
    // Duplicates resolve to the lowest index, as parameters are visited in the processor's order.
    for (auto* parameter : processor.getParameters())
        if (matches (*parameter))
            return parameter;
    return nullptr;
}
} // namespace

juce::String hostedParameterId (const juce::AudioProcessorParameter& parameter)
{
    if (const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        return hosted->getParameterID();
    return juce::String (parameter.getParameterIndex());
}

juce::String vst3IdForJuceParameterId (const juce::String& parameterId)
{
    // The client clears the top bit so that no host sees a negative ID.
    const auto hash = (juce::uint32) parameterId.hashCode() & 0x7fffffffu;
    // Printed as unsigned decimal to compare with hosted IDs: a hash of -1 becomes "2147483647".
    return juce::String (hash);
}

juce::AudioProcessorParameter* findParameter (const juce::AudioProcessor& processor, const juce::String& idOrName)
{
    const auto hashedId = vst3IdForJuceParameterId (idOrName);

    // The whole list is searched for the text as given before the hash is tried, so a literal ID
    // beats a hash match on an earlier parameter.
    for (const auto& id : { idOrName, hashedId })
        if (auto* parameter = findFirst (processor, [&id] (const auto& p) { return hostedParameterId (p) == id; }))
            return parameter;

    // Names must match exactly, including case.
    return findFirst (processor, [&idOrName] (const auto& p) { return p.getName (1024) == idOrName; });
}

} // namespace KorvaneRender
