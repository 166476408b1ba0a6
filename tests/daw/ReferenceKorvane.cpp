#include "ReferenceKorvane.h"

#include "ArdourCase.h"
#include "ParameterLookup.h"

ReferenceKorvane::ReferenceKorvane()
{
    juce::String error;
    host = HostedKorvane::createInstance ({ ArdourCase::sampleRate, 512, 2 }, error);
    if (host == nullptr)
        throw std::runtime_error (("the reference instance cannot be made: " + error).toStdString());
    host->prepare();
}

int ReferenceKorvane::indexOf (const juce::String& parameterId)
{
    auto* parameter = KorvaneRender::findParameter (plugin(), parameterId);
    if (parameter == nullptr)
        throw std::runtime_error (("no parameter " + parameterId).toStdString());
    return parameter->getParameterIndex();
}

HostValues ReferenceKorvane::valuesFor (const TextSettings& settings)
{
    HostValues values;
    for (const auto& [id, text] : settings)
    {
        const int index = indexOf (id);
        values.emplace_back (index, parameters()[index]->getValueForText (text));
    }
    return values;
}

void ReferenceKorvane::apply (const HostValues& values)
{
    for (const auto& [index, value] : values)
        host->setNormalisedValue (KorvaneRender::hostedParameterId (*parameters()[index]), (float) value);

    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    host->process (block);
    // Without a running message loop here, the plug-in's latency notice waits on its
    // message thread; a host restarts the processing on such news, and the preparation
    // reports the latency at once.
    host->getPlugin().releaseResources();
    host->prepare();
}

int referenceLatency (const HostValues& values)
{
    ReferenceKorvane reference;
    reference.apply (values);
    return reference.latency();
}
