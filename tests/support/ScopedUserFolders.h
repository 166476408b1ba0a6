#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>

// Sets an environment variable, or removes it, for the object's lifetime.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* nameToUse, std::optional<juce::String> value)
        : name (nameToUse)
    {
        if (const auto* old = std::getenv (name))
            previous = juce::String (old);

        set (value);
    }

    ~ScopedEnvironmentVariable() { set (previous); }

    void set (const std::optional<juce::String>& value)
    {
        if (value.has_value())
            setenv (name, value->toRawUTF8(), 1);
        else
            unsetenv (name);
    }

private:
    const char* name;
    std::optional<juce::String> previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedEnvironmentVariable)
};

// Points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME into a fresh temporary folder for
// the object's lifetime, so that preferences and presets are read from and written
// to nowhere else.
class ScopedUserFolders
{
public:
    ScopedUserFolders()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("korvane-home-" + juce::Uuid().toString())), // test processes may run side by side
          home (root.getChildFile ("home")),
          configHome (root.getChildFile ("config")),
          dataHome (root.getChildFile ("data")),
          homeVariable ("HOME", home.getFullPathName()),
          configVariable ("XDG_CONFIG_HOME", configHome.getFullPathName()),
          dataVariable ("XDG_DATA_HOME", dataHome.getFullPathName())
    {
        home.createDirectory();
    }

    ~ScopedUserFolders() { root.deleteRecursively(); }

    // The place of the preferences file while XDG_CONFIG_HOME points to configHome.
    juce::File userFile() const { return configHome.getChildFile ("Quillam").getChildFile ("Korvane.preferences"); }
    // The framework's own place, read once before the first save.
    juce::File formerUserFile() const { return home.getChildFile ("Quillam").getChildFile ("Korvane.preferences"); }

    const juce::File root, home, configHome, dataHome;
    ScopedEnvironmentVariable homeVariable, configVariable, dataVariable;
};
