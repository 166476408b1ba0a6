// korvane-snapshot [output folder]
// Prepares a processor at 48 kHz, runs a few hundred milliseconds of a test signal through
// it so that meters and curves show real values, opens the editor on it and writes one PNG
// of the whole editor per colour theme and size, plus one with Bypass All on.

#include "editor/KorvaneAudioProcessorEditor.h"
#include "engine/KorvaneAudioProcessor.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int blockCount = 38; // about 400 ms

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    // Settings that give every band a visible curve and every control a value.
    void setUpParameters (KorvaneAudioProcessor& processor)
    {
        const float drives[] { 0.35f, 0.6f, 0.8f, 0.5f };
        const float curves[] { 3.0f, 11.0f, 20.0f, 33.0f };

        for (int band = 0; band < maxBandCount; ++band)
        {
            processor.setParameterPlainValue (bandParameterId (ParameterIds::drive, band), drives[band]);
            processor.setParameterPlainValue (bandParameterId (ParameterIds::mix, band), 0.5f + 0.15f * (float) band);
            processor.setParameterPlainValue (bandParameterId (ParameterIds::distIndex, band), curves[band]);
        }

        processor.setParameterPlainValue (bandParameterId (ParameterIds::processAttack, 1), 1.0f);
        processor.setParameterPlainValue (ParameterIds::oversampleRate, 2.0f);
        processor.setParameterPlainValue (ParameterIds::masterInput, 0.25f);
        processor.setParameterPlainValue (ParameterIds::bandLock, 1.0f);
    }

    // Two sines, a low and a high one, with a swell, so every band has a level.
    void processTestSignal (KorvaneAudioProcessor& processor)
    {
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int frame = 0;

        for (int block = 0; block < blockCount; ++block)
        {
            for (int i = 0; i < blockSize; ++i, ++frame)
            {
                const auto t = (double) frame / sampleRate;
                const auto swell = 0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 2.0 * t);
                const auto sample = (float) (swell * (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t)
                                                      + 0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 3100.0 * t)));
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
            }

            processor.processBlock (buffer, midi);
        }
    }

    juce::String fileNameFor (int themeIndex, const juce::String& themeName, int width, int height)
    {
        return juce::String (themeIndex).paddedLeft ('0', 2) + "-" + themeName.toLowerCase().replaceCharacter (' ', '-')
             + "-" + juce::String (width) + "x" + juce::String (height) + ".png";
    }

    bool snapshot (juce::AudioProcessorEditor& editor, juce::Timer& timer, const juce::File& file)
    {
        timer.timerCallback();
        const auto written = writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), file);
        std::cout << file.getFullPathName() << "\n";
        return written;
    }

    // The editor stores its width in the preferences: keep the user's own file out of it.
    juce::File useTemporaryHome()
    {
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("korvane-snapshot-home-" + juce::Uuid().toString());
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        return home;
    }
}

int main (int argc, char* argv[])
{
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "snapshot");
    const auto home = useTemporaryHome();
    const juce::ScopedJuceInitialiser_GUI juce;

    if (! folder.createDirectory())
    {
        std::cerr << "Cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    KorvaneAudioProcessor processor;
    setUpParameters (processor);
    processTestSignal (processor);

    bool allWritten = true;
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto& timer = dynamic_cast<juce::Timer&> (*editor);

        for (const auto& [width, height] : { std::pair { 800, 400 }, std::pair { 1500, 750 } })
        {
            editor->setSize (width, height);

            for (int index = 0; index < (int) processor.colourThemes.size(); ++index)
            {
                processor.currentThemeIndex = index;
                const auto& name = processor.colourThemes[(size_t) index].name;
                allWritten &= snapshot (*editor, timer, folder.getChildFile (fileNameFor (index, name, width, height)));
            }
        }

        processor.currentThemeIndex = 0;
        editor->setSize (800, 400);
        processor.setParameterPlainValue (ParameterIds::bypassAll, 1.0f);
        allWritten &= snapshot (*editor, timer, folder.getChildFile ("bypass-all-800x400.png"));

        // As a host's wrapper does before it deletes the editor.
        processor.editorBeingDeleted (editor.get());
    }

    home.deleteRecursively();

    if (! allWritten)
        std::cerr << "Some pictures could not be written\n";

    return allWritten ? 0 : 1;
}
