#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace KorvaneRender
{

struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    int channels = 2; // main input and output bus alike
};

// One hosted plug-in instance, loaded through JUCE's VST3 hosting and driven
// offline from the message thread (a juce::ScopedJuceInitialiser_GUI must be
// alive). No editor is ever opened, so no display is needed.
class RenderHost
{
public:
    // Finds the plug-in in a VST3 module (a .vst3 bundle on Linux).
    static juce::Result describeModule (const juce::File& module, juce::PluginDescription& description);

    // Creates an instance with the requested channel layout; it is not prepared yet.
    static juce::Result create (const juce::PluginDescription& description, const RenderSettings& settings,
                                std::unique_ptr<RenderHost>& host);

    ~RenderHost();

    juce::AudioPluginInstance& getPlugin() noexcept { return *plugin; }
    const RenderSettings& getSettings() const noexcept { return settings; }

    juce::Result setNormalisedValue (const juce::String& idOrName, float normalisedValue);
    juce::Result setValueFromText (const juce::String& idOrName, const juce::String& text);

    juce::Result loadState (const juce::File& file);
    juce::Result saveState (const juce::File& file);

    void prepare();
    bool isPrepared() const noexcept { return prepared; }
    int getLatencySamples() const;

    // Processes the buffer in place, in blocks of the settings' size; prepares first if needed.
    juce::Result process (juce::AudioBuffer<float>& buffer);

private:
    RenderHost (std::unique_ptr<juce::AudioPluginInstance> instance, const RenderSettings& settings);

    juce::Result withParameter (const juce::String& idOrName,
                                const std::function<float (juce::AudioProcessorParameter&)>& valueFor);

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    RenderSettings settings;
    juce::MidiBuffer midi;
    bool prepared = false;
};

} // namespace KorvaneRender
