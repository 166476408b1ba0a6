#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace QM
{
    // Preset files end in this, or carry it before one more extension.
    inline constexpr const char* presetExtension = ".qmpreset";

    // The folder of a product's presets. On Linux a user cannot write the all-users
    // data folder, so presets live in the per-user one: $XDG_DATA_HOME (else
    // ~/.local/share)/Quillam/<product>/Presets. Elsewhere the all-users
    // application-data folder, then Quillam/<product>/Presets.
    juce::File defaultPresetsFolder (const juce::String& productName);

    // Whether a file name counts as a preset: it holds the extension anywhere.
    bool isPresetFileName (const juce::String& fileName);

    // The file's name up to its last dot ("Warm.qmpreset" -> "Warm"); the whole
    // name when it has no dot. Saved presets carry it as their name.
    juce::String presetNameOf (const juce::File& file);

    // The name shown in menus: presetNameOf, and with a remaining preset extension
    // dropped too ("Warm.qmpreset.bak" -> "Warm"). Menu groups use it for folders.
    juce::String presetDisplayName (const juce::File& file);

    // The one ordered list of preset files that every preset number is taken from:
    // the presets of each sub-folder of the presets folder, sub-folder after
    // sub-folder. Names are sorted case-insensitively within each folder, files and
    // folders alike, so the order is the same on every file system. Files directly
    // in the presets folder belong to no group and are left out. Menu item ID =
    // position + 2; ID 1 is "-init-".
    struct PresetList
    {
        struct Group
        {
            juce::File folder;
            std::vector<juce::File> presets; // depth-first
        };

        // Built afresh from the disk; symbolic links are followed, but never round in a cycle.
        static PresetList scan (const juce::File& presetsFolder);

        // Position of the file with exactly this full path, or -1.
        int indexOf (const juce::String& fullPath) const;

        std::vector<Group> groups;
        std::vector<juce::File> files;
    };
}
