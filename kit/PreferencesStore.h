#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace QM
{
    // The editor's per-user settings in one small XML file that every instance of
    // the plug-in shares. Reads fall back to the all-users file of the same name;
    // every write goes to the user file and is saved at once. A write first re-reads
    // the user file, so it changes only its own key on disk and never puts back older
    // values of keys that another instance saved in the meantime.
    // Message thread only.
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
        ~PreferencesStore();

        // The files are opened, and read, on the first call of either.
        juce::PropertiesFile* getUserSettings();
        juce::PropertiesFile* getCommonSettings();
        bool saveIfNeeded();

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
        void writeValue (const juce::String& key, const juce::var& value);

        juce::PropertiesFile::Options options;
        // The user file falls back to the all-users file, so that one is declared first.
        std::unique_ptr<juce::PropertiesFile> commonSettings;
        std::unique_ptr<juce::PropertiesFile> userSettings;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesStore)
    };
}
