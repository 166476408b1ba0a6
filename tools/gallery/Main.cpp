// korvane-gallery [output folder]
// Paints every gallery row in every colour theme, one PNG file per theme.

#include "Gallery.h"

#include "engine/KorvaneAudioProcessor.h"
#include "tools/shared/TemporaryToolHome.h"

#include <iostream>

namespace
{
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    juce::String fileNameFor (int themeIndex, const juce::String& themeName)
    {
        return juce::String (themeIndex).paddedLeft ('0', 2) + "-" + themeName.toLowerCase().replaceCharacter (' ', '-') + ".png";
    }
}

int main (int argc, char* argv[])
{
    // The settings panel and the preset selector read and write preferences and presets:
    // those of a temporary home, so the pictures never depend on, nor change, the user's own.
    const TemporaryToolHome home ("korvane-gallery");

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "gallery");

    if (! folder.createDirectory())
    {
        std::cerr << "Cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    KorvaneAudioProcessor processor;

    for (int index = 0; index < (int) processor.colourThemes.size(); ++index)
    {
        GallerySheet sheet (processor, index);
        addAllGalleryRows (sheet);

        const auto file = folder.getChildFile (fileNameFor (index, sheet.theme.name));
        if (! writePng (sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f), file))
        {
            std::cerr << "Cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}
