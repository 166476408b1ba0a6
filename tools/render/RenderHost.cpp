/*
 * Finds a VST3 plug-in in a module, creates one instance of it and pushes audio through it in
 * blocks. describeModule() supplies the description that create() needs, and create() settles the
 * bus layout before it hands out a host. Parameters and state can then be set on the instance. The
 * plug-in has to be prepared before audio reaches it, which process() sees to if the caller has
 * not. Failures come back as juce::Result messages.
 */
#include "RenderHost.h"

#include "ParameterLookup.h"

// Keeps the header to declarations; without the macro it would also pull in VST3 SDK source files
// that JUCE's own module already compiles.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <optional>

namespace KorvaneRender
{

namespace
{
// Root tag of the state blobs JUCE's VST3 hosting writes and reads.
const juce::String hostedStateTag = "VST3PluginState";

// One input and one output bus with the same set, mono for 1 channel and stereo for 2. No
// sidechain is requested.
juce::AudioProcessor::BusesLayout layoutFor (int channels)
{
    const auto set = juce::AudioChannelSet::canonicalChannelSet (channels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return layout;
}

// Without an open editor a JUCE plug-in on Linux reports latency changes from
// its own message thread, and the instance only learns of them once the host's
// message loop runs. The plug-in's audio processor answers at once.
struct Vst3LatencyReader final : juce::ExtensionsVisitor
{
    void visitVST3Client (const VST3Client& client) override
    {
        // FUnknownPtr queries the component for the interface and releases it when it goes out of
        // scope. If the interface is not offered, latency stays empty and getLatencySamples()
        // falls back.
        const Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor (client.getIComponentPtr());
        if (processor != nullptr)
            latency = (int) processor->getLatencySamples();
    }

    std::optional<int> latency;
};
} // namespace

juce::Result RenderHost::describeModule (const juce::File& module, juce::PluginDescription& description)
{
    const auto path = module.getFullPathName();
    if (! module.exists())
        return juce::Result::fail ("cannot load plug-in '" + path + "': no such file or folder");

    juce::VST3PluginFormat format;
    if (! format.fileMightContainThisPluginType (path))
        return juce::Result::fail ("cannot load plug-in '" + path + "': not a VST3 module");

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    if (found.isEmpty())
        return juce::Result::fail ("cannot load plug-in '" + path + "': no VST3 plug-in found in it");

    // A module can hold several plug-ins; the first one found is taken.
    description = *found.getFirst();
    return juce::Result::ok();
}

juce::Result RenderHost::create (const juce::PluginDescription& description, const RenderSettings& settings,
                                 std::unique_ptr<RenderHost>& host)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, settings.sampleRate, settings.blockSize, error);

    if (instance == nullptr)
        return juce::Result::fail ("cannot create plug-in '" + description.name + "': " + error);

    // The layout has to be agreed before prepareToPlay(). On refusal the instance is destroyed
    // here and the caller's host pointer stays as it was.
    if (! instance->setBusesLayout (layoutFor (settings.channels)))
        return juce::Result::fail ("plug-in '" + description.name + "' does not accept "
                                   + juce::String (settings.channels) + " channel(s) in and out");

    // Set ahead of prepareToPlay(), so the plug-in knows it renders offline when it allocates.
    instance->setNonRealtime (true);
    host.reset (new RenderHost (std::move (instance), settings));
    return juce::Result::ok();
}

RenderHost::RenderHost (std::unique_ptr<juce::AudioPluginInstance> instance, const RenderSettings& renderSettings)
    : plugin (std::move (instance)), settings (renderSettings)
{
}

RenderHost::~RenderHost()
{
    // Pairs with prepareToPlay(); a host used only for listing or state was never prepared.
    if (prepared)
        plugin->releaseResources();
}

// Shared path of both setters. valueFor runs only once the parameter is found, so a text value can
// be converted by the parameter itself.
juce::Result RenderHost::withParameter (const juce::String& idOrName,
                                        const std::function<float (juce::AudioProcessorParameter&)>& valueFor)
{
    auto* parameter = findParameter (*plugin, idOrName);
    if (parameter == nullptr)
        return juce::Result::fail ("unknown parameter '" + idOrName + "' (--list-params shows them)");

    // Clamped because valueFor may return a number outside the normalised range: 1.2 becomes 1.0.
    parameter->setValue (juce::jlimit (0.0f, 1.0f, valueFor (*parameter)));
    return juce::Result::ok();
}

juce::Result RenderHost::setNormalisedValue (const juce::String& idOrName, float normalisedValue)
{
    return withParameter (idOrName, [normalisedValue] (auto&) { return normalisedValue; });
}

juce::Result RenderHost::setValueFromText (const juce::String& idOrName, const juce::String& text)
{
    return withParameter (idOrName, [&text] (auto& parameter) { return parameter.getValueForText (text); });
}

juce::Result RenderHost::loadState (const juce::File& file)
{
    juce::MemoryBlock blob;
    if (! file.existsAsFile() || ! file.loadFileAsData (blob))
        return juce::Result::fail ("cannot read state '" + file.getFullPathName() + "'");

    // setStateInformation() returns nothing, so a foreign file has to be recognised beforehand.
    // Data that is not JUCE's binary XML yields null, and other XML fails on the root tag.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    if (xml == nullptr || ! xml->hasTagName (hostedStateTag))
        return juce::Result::fail ("cannot use state '" + file.getFullPathName() + "': not a state saved by this host");

    plugin->setStateInformation (blob.getData(), (int) blob.getSize());
    return juce::Result::ok();
}

juce::Result RenderHost::saveState (const juce::File& file)
{
    juce::MemoryBlock blob;
    plugin->getStateInformation (blob);

    // createDirectory() also succeeds when the folder already exists.
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (blob.getData(), blob.getSize()))
        return juce::Result::fail ("cannot write state '" + file.getFullPathName() + "'");

    return juce::Result::ok();
}

int RenderHost::getLatencySamples() const
{
    Vst3LatencyReader reader;
    plugin->getExtensions (reader);
    return reader.latency.value_or (plugin->getLatencySamples());
}

// Call this after create() and before reading a latency that depends on rate or block size.
void RenderHost::prepare()
{
    plugin->prepareToPlay (settings.sampleRate, settings.blockSize);
    midi.ensureSize (256);
    prepared = true;
}

juce::Result RenderHost::process (juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumChannels() != settings.channels)
        return juce::Result::fail ("the buffer has " + juce::String (buffer.getNumChannels())
                                   + " channel(s), the plug-in was set up for " + juce::String (settings.channels));

    if (! prepared)
        prepare();

    // With 1200 samples and a block size of 512, the blocks start at 0, 512 and 1024 and are 512,
    // 512 and 176 long. The block size must be at least 1, or start would not advance.
    for (int start = 0; start < buffer.getNumSamples(); start += settings.blockSize)
    {
        const auto length = juce::jmin (settings.blockSize, buffer.getNumSamples() - start);
        // A view into the caller's samples, not a copy, which is how the result ends up in the
        // buffer.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        // A plug-in may leave events of its own in the MIDI buffer; they must not be fed back with
        // the next block.
        midi.clear();
        plugin->processBlock (block, midi);
    }

    return juce::Result::ok();
}

} // namespace KorvaneRender
