// korvane-spectrum [output folder]
// Paints the spectrum display alone at the largest and at the default editor size,
// after two seconds of pink noise and of a 1 kHz sine at -20 dBFS, at 48 kHz.

#include "PinkNoise.h"

#include "editor/SpectrumAnalyzer.h"
#include "engine/KorvaneAudioProcessor.h"

#include <cmath>
#include <functional>
#include <iostream>

namespace
{
    constexpr float sampleRate = 48000.0f;
    constexpr int framesPerSecond = 60;
    constexpr int samplesPerFrame = (int) sampleRate / framesPerSecond;

    // The display on the editor's background, as the editor shows it.
    class Backdrop : public juce::Component
    {
    public:
        explicit Backdrop (KorvaneAudioProcessor& p) : processor (p), analyzer (p) { addAndMakeVisible (analyzer); }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (processor.colourThemes[(size_t) processor.currentThemeIndex].background);
        }

        void resized() override { analyzer.setBounds (getLocalBounds()); }

        KorvaneAudioProcessor& processor;
        SpectrumAnalyzer analyzer;
    };

    juce::Image render (const std::function<float()>& signal, int width, int height)
    {
        KorvaneAudioProcessor processor;
        Backdrop backdrop (processor);
        backdrop.setSize (width, height);
        auto& visualizer = backdrop.analyzer.drawer.visualizer;
        visualizer.setSampleRate (sampleRate);
        visualizer.setFrameRate ((float) framesPerSecond);

        // Frames as the editor's timer runs them: the audio side pushes, the frame drains.
        for (int frame = 0; frame < 2 * framesPerSecond; ++frame)
        {
            for (int i = 0; i < samplesPerFrame; ++i)
                processor.analyserQueue.tryPush (signal());

            visualizer.update();
        }

        return backdrop.createComponentSnapshot (backdrop.getLocalBounds(), true, 1.0f);
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }
}

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "spectrum");

    if (! folder.createDirectory())
    {
        std::cerr << "Cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    struct Size { const char* name; int width, height; };
    // The spectrum frame of a 1500 x 750 editor, and of the default 800 x 400 one.
    const Size sizes[] { { "large", 1464, 261 }, { "default", 780, 141 } };

    for (const auto& size : sizes)
    {
        PinkNoise pink (0.5f);
        double phase = 0.0;
        const auto sine = [&phase]
        {
            phase += juce::MathConstants<double>::twoPi * 1000.0 / sampleRate;
            return (float) (0.1 * std::sin (phase));
        };

        struct Signal { const char* name; std::function<float()> next; };
        for (const auto& signal : { Signal { "pink-noise", [&pink] { return pink.next(); } }, Signal { "sine-1k", sine } })
        {
            const auto file = folder.getChildFile (juce::String ("spectrum-") + signal.name + "-" + size.name + ".png");
            if (! writePng (render (signal.next, size.width, size.height), file))
            {
                std::cerr << "Cannot write " << file.getFullPathName() << "\n";
                return 1;
            }

            std::cout << file.getFullPathName() << "\n";
        }
    }

    return 0;
}
