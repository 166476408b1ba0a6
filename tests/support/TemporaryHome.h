#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME at a fresh, empty temporary folder for as long as it lives, so the
// editor's preferences file starts out absent and never touches the user's own.
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("korvane-home-" + juce::Uuid().toString()))
    {
        const auto* oldHome = std::getenv ("HOME");
        hadHome = oldHome != nullptr;
        savedHome = hadHome ? juce::String (oldHome) : juce::String();

        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (hadHome)
            setenv ("HOME", savedHome.toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File& getFolder() const { return folder; }

    juce::File preferencesFile() const
    {
        return folder.getChildFile ("Quillam").getChildFile ("Korvane.preferences");
    }

private:
    juce::File folder;
    juce::String savedHome;
    bool hadHome = false;
};
