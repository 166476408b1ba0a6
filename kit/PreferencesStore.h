#pragma once

#include "kit/BoundedXmlFile.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

namespace QM
{
    // The editor's per-user settings in one small XML file that every instance of
    // the plug-in shares. Reads fall back to the all-users file of the same name;
    // every write goes to the user file and is saved at once. Files are read through
    // the bounded reader: one that cannot be read gives the defaults and is left as it
    // is. A write takes the lock beside the user file, reads the file again when it
    // changed since it was last read, puts in only the keys this store set and
    // replaces the file in one step (a temporary file, then a rename), so no instance
    // puts back older values of keys another one saved, and a crash leaves no half
    // file. A value set here stays in effect even when it could not be written; the
    // next write tries it again. Message thread only.
    class PreferencesStore
    {
    public:
        struct IntKey  { const char* name; int defaultValue; };
        struct BoolKey { const char* name; bool defaultValue; };
        struct TextKey { const char* name; const char* defaultValue; };

        // Every key of the file with the value that applies while it is absent.
        // theme and fps hold item IDs of the settings panel's boxes, not values.
        static constexpr IntKey width { "width", 800 };
        static constexpr IntKey theme { "theme", 1 };
        static constexpr IntKey fps { "fps", 2 };
        static constexpr BoolKey animDistFuncs { "animDistFuncs", true };
        static constexpr TextKey customThemeBackground { "custom_theme_background", "ff000000" };
        static constexpr TextKey customThemeText { "custom_theme_text", "ffFFFFFF" };
        static constexpr TextKey customThemeDimmed { "custom_theme_dimmed", "ff474747" };
        static constexpr TextKey customThemeAccent { "custom_theme_accent", "ff999999" };

        explicit PreferencesStore (const juce::String& applicationName);
        // Tries once more to write what could not be written.
        ~PreferencesStore();

        // The files are opened, and read, on the first call of either.
        // The values in effect: the user file's with this store's own on top. Change them
        // through the setters, which save them.
        juce::PropertySet* getUserSettings();
        // The all-users file's values, read once and never written.
        juce::PropertySet* getCommonSettings();
        const juce::File& getUserFile() const { return userFile; }
        const juce::File& getCommonFile() const { return commonFile; }

        void setPreferenceValue (const juce::String& key, int value);
        void setPreferenceText (const juce::String& key, const juce::String& value);
        void setPreferenceFlag (const juce::String& key, bool value);

        int read (const IntKey& key);
        bool read (const BoolKey& key);
        juce::String read (const TextKey& key);

        // A colour key's ARGB hex text in any letter case; the custom-theme menu writes eight lower-case digits.
        juce::Colour readColour (const TextKey& key);

        // Where the user file lies. On Linux: $XDG_CONFIG_HOME (when absolute, else
        // ~/.config), then the maker's folder. Elsewhere the framework's own place.
        static juce::File userFileFor (const juce::PropertiesFile::Options& options);
        // The framework's own place for the user file; on Linux read once, while the
        // user file does not exist yet, so settings from before the move are kept.
        static juce::File formerUserFileFor (const juce::PropertiesFile::Options& options);

    private:
        void openFiles();
        void readUserFile();
        void setInMemory (const juce::String& key, const juce::String& value);
        void writeValue (const juce::String& key, const juce::String& value);
        // False when the file could not be written or is one that cannot be read.
        bool writeUnsavedValues();

        const juce::PropertiesFile::Options options;
        const juce::File userFile;
        const juce::File commonFile;
        bool opened = false;
        juce::PropertySet commonSettings { true };
        juce::PropertySet userSettings { true };

        // What the user file held when it was last read or written, and how to tell that it changed since.
        juce::StringPairArray fileValues { true };
        BoundedXmlFile::Stamp fileStamp;
        juce::uint64 fileWriteCount = 0;
        bool fileReadable = true;
        // Values set here that are not in the file yet.
        juce::StringPairArray unsavedValues { true };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesStore)
    };
}
