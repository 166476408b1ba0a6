#pragma once

#include "ScopedEnvironmentVariable.h"

#include <juce_core/juce_core.h>

// Points HOME at a fresh, empty temporary folder for as long as it lives, so the
// editor's preferences file starts out absent and never touches the user's own.
// XDG_DATA_HOME is unset for as long, so the presets folder lies in it too.
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (makeFolder()),
          home ("HOME", folder.getFullPathName().toRawUTF8()),
          dataHome ("XDG_DATA_HOME", nullptr)
    {
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File& getFolder() const { return folder; }

    juce::File preferencesFile() const
    {
        return folder.getChildFile ("Quillam").getChildFile ("Korvane.preferences");
    }

private:
    static juce::File makeFolder()
    {
        const auto created = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("korvane-home-" + juce::Uuid().toString());
        created.createDirectory();
        return created;
    }

    const juce::File folder;
    const ScopedEnvironmentVariable home, dataHome;
};
