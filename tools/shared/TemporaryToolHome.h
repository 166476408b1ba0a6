#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// For a picture tool's whole run: HOME and the XDG config and data folders in a fresh
// temporary folder, removed at the end, so the editor's preferences and presets never
// depend on, nor change, the user's own. Made before the framework starts.
class TemporaryToolHome
{
public:
    explicit TemporaryToolHome (const juce::String& toolName)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (toolName + "-home-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", folder.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", folder.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryToolHome() { folder.deleteRecursively(); }

    TemporaryToolHome (const TemporaryToolHome&) = delete;
    TemporaryToolHome& operator= (const TemporaryToolHome&) = delete;

    const juce::File folder;
};
