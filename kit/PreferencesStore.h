#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

namespace QM
{
    // The editor's per-user settings in one small XML file that every instance of
    // the plug-in shares. Reads fall back to the all-users file of the same name;
    // every write goes to the user file and is saved at once, so the last writer wins.
    // Message thread only.
    class PreferencesStore : public juce::ApplicationProperties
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

        void setPreferenceValue (const juce::String& key, int value);
        void setPreferenceText (const juce::String& key, const juce::String& value);

        int read (const IntKey& key);
        bool read (const BoolKey& key);
        juce::String read (const TextKey& key);

        // A colour key's ARGB hex text in any letter case; written back with Colour::toString.
        juce::Colour readColour (const TextKey& key);
    };
}
