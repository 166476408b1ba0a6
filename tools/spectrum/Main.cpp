// korvane-spectrum [output folder]
// Paints the spectrum display alone at the largest and at the default editor size,
// after two seconds of pink noise, of a 1 kHz sine and of a 19.6 kHz sine (in the top
// span of the axis) at -20 dBFS, at 48 kHz; and once at the largest size with a
// frequency being typed into the mid crossover's label.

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

    // When set, opens the mid crossover's text editor with this text typed, before the picture.
    juce::Image render (const std::function<float()>& signal, int width, int height, const juce::String& typing = {})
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

        if (typing.isNotEmpty())
        {
            // Painted once first, as on screen before any click, so the label holds the theme's
            // editing colours that its text editor takes when it opens.
            backdrop.createComponentSnapshot (backdrop.getLocalBounds(), true, 1.0f);
            auto& label = backdrop.analyzer.drawer.midHandle.label.getLabel();
            label.showEditor();
            if (auto* editor = label.getCurrentTextEditor())
                editor->setText (typing, false);
        }

        return backdrop.createComponentSnapshot (backdrop.getLocalBounds(), true, 1.0f);
    }

    // A sine at -20 dBFS.
    std::function<float()> makeSine (double hz)
    {
        return [hz, phase = 0.0]() mutable
        {
            phase += juce::MathConstants<double>::twoPi * hz / sampleRate;
            return (float) (0.1 * std::sin (phase));
        };
    }

    // Writes the picture and prints where it went, or why not.
    bool savePicture (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);

        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        {
            std::cerr << "Cannot write " << file.getFullPathName() << "\n";
            return false;
        }

        std::cout << file.getFullPathName() << "\n";
        return true;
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

        struct Signal { const char* name; std::function<float()> next; };
        for (const auto& signal : { Signal { "pink-noise", [&pink] { return pink.next(); } },
                                    Signal { "sine-1k", makeSine (1000.0) }, Signal { "sine-19k6", makeSine (19600.0) } })
        {
            const auto file = folder.getChildFile (juce::String ("spectrum-") + signal.name + "-" + size.name + ".png");
            if (! savePicture (render (signal.next, size.width, size.height), file))
                return 1;
        }
    }

    PinkNoise pink (0.5f);
    const auto typing = render ([&pink] { return pink.next(); }, 1464, 261, "1.5k");
    return savePicture (typing, folder.getChildFile ("spectrum-typing-large.png")) ? 0 : 1;
}
