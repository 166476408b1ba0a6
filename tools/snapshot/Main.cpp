// korvane-snapshot [output folder]
// Prepares a processor at 48 kHz, runs a few hundred milliseconds of a test signal through
// it so that meters and curves show real values, opens the editor on it and writes one PNG
// of the whole editor per colour theme and size (the "Custom" theme with colours from the
// preferences), the settings overlay and the custom-theme menu in two themes each, sizes
// that a host imposes off the 2:1 ratio or beyond the limits, and one with Bypass All on.

#include "editor/KorvaneAudioProcessorEditor.h"
#include "editor/SettingsPanel.h"
#include "kit/PreferencesStore.h"
#include "engine/KorvaneAudioProcessor.h"
#include "tools/shared/TemporaryToolHome.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <tuple>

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

    // The user-defined theme as a user might have stored it, so its pictures show
    // colours from the preferences rather than the built-in ones.
    void storeCustomColours()
    {
        QM::PreferencesStore preferences ("Korvane");
        preferences.setPreferenceText (QM::PreferencesStore::customThemeBackground.name, "ff14213d");
        preferences.setPreferenceText (QM::PreferencesStore::customThemeText.name, "fff4efe6");
        preferences.setPreferenceText (QM::PreferencesStore::customThemeDimmed.name, "ff3d5a80");
        preferences.setPreferenceText (QM::PreferencesStore::customThemeAccent.name, "fffca311");
    }

    bool snapshot (juce::AudioProcessorEditor& editor, juce::Timer& timer, const juce::File& file)
    {
        timer.timerCallback();
        const auto written = writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), file);
        std::cout << file.getFullPathName() << "\n";
        return written;
    }

    // The settings overlay, opened as the settings button opens it, with a theme chosen
    // in it, and the custom-theme menu opened from it; each in two themes.
    bool snapshotSettings (juce::AudioProcessorEditor& editor, juce::Timer& timer, KorvaneAudioProcessor& processor,
                           const juce::File& folder)
    {
        SettingsPanel* settings = nullptr;
        for (auto* child : editor.getChildren())
            if (settings == nullptr)
                settings = dynamic_cast<SettingsPanel*> (child);

        if (settings == nullptr)
        {
            std::cerr << "The editor has no settings panel\n";
            return false;
        }

        const struct { int themeId; bool menuOpen; const char* name; } overlays[] {
            { 1, false, "settings-quillam-800x400.png" },
            { 2, false, "settings-desert-800x400.png" },
            { 11, false, "settings-custom-800x400.png" },
            { 11, true, "custom-theme-menu-custom-800x400.png" },
            { 2, true, "custom-theme-menu-desert-800x400.png" },
        };

        bool allWritten = true;
        settings->setVisible (true);

        for (const auto& overlay : overlays)
        {
            // The pictures before set the theme behind the box's back; the box may already show this one.
            processor.currentThemeIndex = overlay.themeId - 1;
            settings->themeBox.setSelectedId (overlay.themeId, juce::sendNotificationSync);
            settings->customThemeMenu.setVisible (overlay.menuOpen);
            allWritten &= snapshot (editor, timer, folder.getChildFile (overlay.name));
        }

        settings->customThemeMenu.setVisible (false);
        settings->setVisible (false);
        return allWritten;
    }
}

int main (int argc, char* argv[])
{
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "snapshot");
    // The editor stores its width in the preferences: keep the user's own file out of it.
    const TemporaryToolHome home ("korvane-snapshot");
    const juce::ScopedJuceInitialiser_GUI juce;

    if (! folder.createDirectory())
    {
        std::cerr << "Cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    storeCustomColours();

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

        editor->setSize (800, 400);
        allWritten &= snapshotSettings (*editor, timer, processor, folder);

        processor.currentThemeIndex = 0;
        processor.setParameterPlainValue (ParameterIds::bypassAll, 1.0f);
        allWritten &= snapshot (*editor, timer, folder.getChildFile ("bypass-all-800x400.png"));
        processor.setParameterPlainValue (ParameterIds::bypassAll, 0.0f);

        // Set as a host's wrapper sets them, past the constrainer; drawn before the editor's
        // request for the allowed size back is answered.
        for (const auto& [theme, width, height] : { std::tuple { 0, 900, 700 }, std::tuple { 1, 1800, 934 }, std::tuple { 0, 1000, 300 } })
        {
            processor.currentThemeIndex = theme;
            editor->setBounds (0, 0, width, height);
            allWritten &= snapshot (*editor, timer, folder.getChildFile ("imposed-" + juce::String (width) + "x" + juce::String (height) + ".png"));
        }

        // As a host's wrapper does before it deletes the editor.
        processor.editorBeingDeleted (editor.get());
    }


    if (! allWritten)
        std::cerr << "Some pictures could not be written\n";

    return allWritten ? 0 : 1;
}
