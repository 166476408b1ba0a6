// korvane-gallery [output folder]
// Paints every gallery row in every colour theme, one PNG file per theme, and the band
// panels on a sheet of their own, also enlarged three times.

#include "Gallery.h"

#include "engine/KorvaneAudioProcessor.h"

#include <cmath>
#include <iostream>

namespace
{
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    juce::Image snapshotOf (juce::Component& sheet)
    {
        return sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);
    }

    juce::String fileNameFor (int themeIndex, const juce::String& themeName)
    {
        return juce::String (themeIndex).paddedLeft ('0', 2) + "-" + themeName.toLowerCase().replaceCharacter (' ', '-') + ".png";
    }

    // Real meters, dynamics and parameter values for the band panels: a low sine through
    // band 1 driven at 70 %, fully wet, and band 2 on another curve with attack-only dynamics.
    void runAudioThrough (KorvaneAudioProcessor& processor)
    {
        constexpr double rate = 48000.0;
        constexpr int blockSize = 512, blocks = 24;
        const std::pair<const char*, float> settings[] {
            { "driveBand1", 0.7f }, { "mixBand1", 1.0f }, { "distIndexBand1", 41.0f },
            { "driveBand2", 0.4f }, { "mixBand2", 0.8f }, { "distIndexBand2", 21.0f },
            { "processAttackBand2", 1.0f }, { "outputBand2", -0.25f },
        };

        for (const auto& [id, value] : settings)
            processor.setParameterPlainValue (id, value);

        processor.prepareToPlay (rate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;

        for (int block = 0; block < blocks; ++block)
        {
            for (int i = 0; i < blockSize; ++i, phase += juce::MathConstants<double>::twoPi * 80.0 / rate)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, 0.5f * (float) std::sin (phase));

            processor.processBlock (buffer, midi);
        }
    }
}

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "gallery");

    if (! folder.createDirectory())
    {
        std::cerr << "Cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    KorvaneAudioProcessor processor;
    runAudioThrough (processor);

    for (int index = 0; index < (int) processor.colourThemes.size(); ++index)
    {
        const auto& themeName = processor.colourThemes[(size_t) index].name;

        GallerySheet widgets (processor, index);
        addAllGalleryRows (widgets);
        const auto widgetsImage = snapshotOf (widgets);

        GallerySheet panels (processor, index);
        addBandPanelRow (panels);
        const auto panelsImage = snapshotOf (panels);
        // Pixels enlarged without smoothing, to judge edges and text at their real size.
        const auto enlarged = panelsImage.rescaled (panelsImage.getWidth() * 3, panelsImage.getHeight() * 3,
                                                    juce::Graphics::lowResamplingQuality);

        for (const auto& [image, prefix] : { std::pair (&widgetsImage, ""), std::pair (&panelsImage, "band-panels-"),
                                             std::pair (&enlarged, "band-panels-x3-") })
        {
            const auto file = folder.getChildFile (prefix + fileNameFor (index, themeName));
            if (! writePng (*image, file))
            {
                std::cerr << "Cannot write " << file.getFullPathName() << "\n";
                return 1;
            }

            std::cout << file.getFullPathName() << "\n";
        }
    }

    return 0;
}
