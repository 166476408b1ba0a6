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

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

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
};

// Points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME into a fresh, empty temporary folder
// for as long as it lives, so the editor's preferences file and the presets start out
// absent and never touch the user's own.
class TemporaryHome
{
public:
    TemporaryHome()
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

    const juce::File root, home, configHome, dataHome;
    ScopedEnvironmentVariable homeVariable, configVariable, dataVariable;
};
