#pragma once

#include "ScopedEnvironmentVariable.h"

#include <juce_core/juce_core.h>

// Points HOME and XDG_CONFIG_HOME into a fresh, empty temporary folder for as long as it
// lives, and unsets XDG_DATA_HOME, so the presets folder lies in the home too: the
// editor's preferences file and the presets start out absent and never touch the user's own.
class TemporaryHome
{
public:
    TemporaryHome()
        : root (makeFolder()),
          home (root.getChildFile ("home")),
          configHome (root.getChildFile ("config")),
          homeVariable ("HOME", home.getFullPathName().toRawUTF8()),
          configVariable ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8()),
          dataVariable ("XDG_DATA_HOME", nullptr)
    {
        home.createDirectory();
    }

    ~TemporaryHome() { root.deleteRecursively(); }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File& getFolder() const { return home; }

    // The preferences file while XDG_CONFIG_HOME points to configHome.
    juce::File preferencesFile() const
    {
        return configHome.getChildFile ("Quillam").getChildFile ("Korvane.preferences");
    }

    // The framework's own place of the file, read once before the first save.
    juce::File formerPreferencesFile() const
    {
        return home.getChildFile ("Quillam").getChildFile ("Korvane.preferences");
    }

    const juce::File root, home, configHome;

private:
    static juce::File makeFolder()
    {
        // A name of its own, as test processes may run side by side.
        const auto created = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("korvane-home-" + juce::Uuid().toString());
        created.createDirectory();
        return created;
    }

    const ScopedEnvironmentVariable homeVariable, configVariable, dataVariable;
};
