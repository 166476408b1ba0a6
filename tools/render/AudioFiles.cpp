/*
 * Loads a whole audio file into memory and saves a buffer back to disk as WAV. Both directions
 * return a juce::Result whose message names the full path, so a caller can show it as it stands.
 * Reading checks the header's figures before it allocates anything.
 */
#include "AudioFiles.h"

namespace KorvaneRender
{

namespace
{
// Keeps a corrupt header from asking for an absurd buffer.
constexpr juce::int64 maxSamplesPerChannel = (juce::int64) 1 << 30;
// Both limits are inclusive. The sample limit, 2^30 or 1073741824, also fits an int, which the
// narrowing cast in readAudioFile relies on.
constexpr int maxChannels = 64;
}

juce::Result readAudioFile (const juce::File& file, AudioFileContents& contents)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("cannot read input '" + file.getFullPathName() + "': no such file");

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return juce::Result::fail ("cannot read input '" + file.getFullPathName() + "': not a WAV, AIFF, FLAC or Ogg file");

    const auto numChannels = (int) reader->numChannels;
    if (numChannels < 1 || numChannels > maxChannels || reader->lengthInSamples < 1
        || reader->lengthInSamples > maxSamplesPerChannel || reader->sampleRate <= 0.0)
        return juce::Result::fail ("cannot read input '" + file.getFullPathName() + "': no usable audio in it");

    // contents is untouched until the header has passed, but a read error below leaves it already
    // resized.
    contents.sampleRate = reader->sampleRate;
    contents.buffer.setSize (numChannels, (int) reader->lengthInSamples);

    if (! reader->read (&contents.buffer, 0, contents.buffer.getNumSamples(), 0, true, true))
        return juce::Result::fail ("cannot read input '" + file.getFullPathName() + "': read error");

    return juce::Result::ok();
}

juce::Result writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    const auto failure = [&file] (const juce::String& why)
    {
        return juce::Result::fail ("cannot write output '" + file.getFullPathName() + "': " + why);
    };

    if (! file.getParentDirectory().createDirectory())
        return failure ("cannot create its folder");

    // A JUCE file output stream starts at the end of an existing file, so old data would stay in
    // front of the new.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return failure ("cannot open it for writing");

    juce::WavAudioFormat wav;
    // On null the stream still belongs to this function, hence get() here and release() only after
    // the check.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return failure ("the WAV writer refused the format");

    stream.release(); // the writer owns the stream now

    if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
        return failure ("write error");

    // Destroying the writer completes the WAV header and closes the file before success is
    // reported.
    writer.reset();
    return juce::Result::ok();
}

} // namespace KorvaneRender
