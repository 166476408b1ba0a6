#pragma once

#include "kit/ColourEditor.h"
#include "kit/OverlayPanel.h"
#include "kit/PreferencesStore.h"
#include "kit/ThemeColours.h"

#include <array>
#include <functional>

namespace QM
{
    // An overlay with four rows ("Bg", "Text", "Dimmed", "Accent") in which the user
    // types the colours of the user-defined theme as hex codes. Every accepted entry
    // saves its row's colour to the preferences and then calls onThemeChanged, so the
    // owner can read all four back into its theme table. Only the edited colour is
    // written, so a colour that another open editor stored in the meantime stays.
    // Message thread only.
    class CustomThemeMenu : public OverlayPanel
    {
    public:
        using ColourEditor = QM::ColourEditor;

        // The first two divisors set the overlay's margins; the panel's corner and
        // outline are the menu's height divided by the other two.
        CustomThemeMenu (float widthDivisor, float heightDivisor, float cornerDivisor, float outlineDivisor,
                         PreferencesStore* preferences, std::function<void()> onThemeChanged);
        ~CustomThemeMenu() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        // Shows the stored custom colours in the rows; saves nothing, calls nothing.
        void setColours (juce::Colour background, juce::Colour text, juce::Colour dimmed, juce::Colour accent);
        // Writes the colour under the key as eight hex digits, then calls onThemeChanged.
        void saveCustomColour (const PreferencesStore::TextKey& key, juce::Colour colour);

        PreferencesStore* preferences;
        std::function<void()> onThemeChanged;
        float cornerDivisor;
        float outlineDivisor;
        float marginXDivisor = 1.0f;  // inner horizontal margin = panel width / this
        float marginYDivisor = 1.0f;  // inner vertical margin = panel height / this
        float rowInsetDivisor = 1.0f; // vertical inset of each row = row height / this
        bool showDimmedRow = true;
        ThemeColours themeColours;  // what the menu draws with; the owner copies its theme in
        ThemeColours customColours; // the colours being edited
        juce::Font rowFont;
        // After what they point to, so the rows go first.
        ColourEditor backgroundRow, textRow, dimmedRow, accentRow;
        juce::Rectangle<int> contentArea;
        std::array<juce::Rectangle<int>, 4> rowAreas;

    private:
        std::array<ColourEditor*, 4> rows();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomThemeMenu)
    };
}
