/*
 * Carries out one render from start to end: load or generate the audio, set up the plug-in,
 * optionally list its parameters, process and write the audio, then optionally save the state. The
 * source comes first because its rate and channel count decide how the plug-in is created. A
 * single buffer travels through the session and is overwritten with the plug-in's output. The
 * first failure ends the run and is returned to the caller.
 */
#include "RenderSession.h"

#include "AudioFiles.h"
#include "BufferConversion.h"
#include "ParameterLookup.h"
#include "RenderHost.h"

namespace KorvaneRender
{

namespace
{
constexpr int maxParameterText = 1024;

struct SourceAudio
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 0.0;
};

juce::Result loadInputFile (const RenderOptions& options, SourceAudio& source)
{
    AudioFileContents contents;
    if (const auto result = readAudioFile (*options.input, contents); result.failed())
        return result;

    source.sampleRate = options.sampleRate.value_or (contents.sampleRate);
    // Without --channels, a file with more than two channels is brought down to two and a mono
    // file stays mono. The count is read before the buffer is moved away below.
    const auto channels = options.channels.value_or (juce::jmin (2, contents.buffer.getNumChannels()));

    // A file already at the wanted rate is moved rather than resampled, so its samples stay
    // untouched.
    source.buffer = contents.sampleRate == source.sampleRate
                        ? std::move (contents.buffer)
                        : resample (contents.buffer, contents.sampleRate, source.sampleRate);

    if (source.buffer.getNumChannels() != channels)
        source.buffer = remixChannels (source.buffer, channels);

    return juce::Result::ok();
}

juce::Result loadSource (const RenderOptions& options, SourceAudio& source)
{
    if (options.input)
        return loadInputFile (options, source);

    // A copy, since the options are const. --rate and --channels replace the signal's own defaults
    // only when given.
    auto spec = options.signal;
    spec.sampleRate = options.sampleRate.value_or (spec.sampleRate);
    spec.channels = options.channels.value_or (spec.channels);
    source.sampleRate = spec.sampleRate;
    source.buffer = generateTestSignal (spec);
    return juce::Result::ok();
}

void listParameters (juce::AudioProcessor& plugin, std::ostream& report)
{
    report << "# index\tid\tname\tdefault\n";

    // Tab-separated, one line per parameter. The last column is the text of the default value, so
    // a loaded state or --set does not change it.
    for (auto* parameter : plugin.getParameters())
        report << parameter->getParameterIndex() << '\t'
               << hostedParameterId (*parameter) << '\t'
               << parameter->getName (maxParameterText) << '\t'
               << parameter->getText (parameter->getDefaultValue(), maxParameterText) << '\n';
}

// Assignments run in order, so the last one for a parameter wins. An unknown name stops the loop
// with the earlier ones already applied.
juce::Result applyAssignments (RenderHost& host, const std::vector<ParameterAssignment>& assignments)
{
    for (const auto& assignment : assignments)
    {
        const auto result = assignment.isText
                                ? host.setValueFromText (assignment.parameter, assignment.value)
                                : host.setNormalisedValue (assignment.parameter, assignment.value.getFloatValue());
        if (result.failed())
            return result;
    }
    return juce::Result::ok();
}

juce::Result setUpHost (const RenderOptions& options, const RenderSettings& settings, std::unique_ptr<RenderHost>& host)
{
    juce::PluginDescription description;
    if (auto result = RenderHost::describeModule (options.plugin, description); result.failed())
        return result;
    if (auto result = RenderHost::create (description, settings, host); result.failed())
        return result;
    // The state goes in before the assignments; the other way round it would overwrite what --set
    // and --set-text asked for.
    if (options.state)
        if (auto result = host->loadState (*options.state); result.failed())
            return result;
    return applyAssignments (*host, options.assignments);
}

juce::Result renderTimed (RenderHost& host, SourceAudio& source, std::ostream& report)
{
    // Prepared explicitly, so that the latency is read from a prepared plug-in and the set-up time
    // stays out of the measurement. The latency is only reported: the output keeps the source's
    // length and is not shifted.
    host.prepare();
    report << "latency: " << host.getLatencySamples() << " samples\n";

    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    if (auto result = host.process (source.buffer); result.failed())
        return result;
    // The lower bound avoids a division by zero on very short renders. Ten seconds of audio
    // processed in 0.5 s is reported as 20.0x.
    const auto elapsedSeconds = juce::jmax (1.0e-6, (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0);

    const auto audioSeconds = source.buffer.getNumSamples() / source.sampleRate;
    report << "realtime factor: " << juce::String (audioSeconds / elapsedSeconds, 1) << "x\n";
    return juce::Result::ok();
}
} // namespace

juce::Result runRenderSession (const RenderOptions& options, std::ostream& report)
{
    SourceAudio source;
    if (auto result = loadSource (options, source); result.failed())
        return result;

    // Taken from the loaded buffer rather than the options, so process() finds the channel count
    // it expects.
    const RenderSettings settings { source.sampleRate, options.blockSize, source.buffer.getNumChannels() };
    std::unique_ptr<RenderHost> host;
    if (auto result = setUpHost (options, settings, host); result.failed())
        return result;

    if (options.listParameters)
        listParameters (host->getPlugin(), report);

    // Without an output path nothing is processed, and the plug-in is not even prepared.
    if (options.output)
    {
        if (auto result = renderTimed (*host, source, report); result.failed())
            return result;
        if (auto result = writeFloatWav (*options.output, source.buffer, source.sampleRate); result.failed())
            return result;
    }

    // Saved last, so the file holds the state after loading, assignments and any rendering.
    return options.saveState ? host->saveState (*options.saveState) : juce::Result::ok();
}

} // namespace KorvaneRender
