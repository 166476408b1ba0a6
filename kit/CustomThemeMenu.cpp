/*
 * Lets the user edit four theme colours and stores each accepted one. A row writes its colour
 * straight into customColours through a pointer and then runs its callback, which saves that
 * colour and tells the owner. setColours() goes the other way, filling customColours and the row
 * texts without saving. Layout stacks the rows inside the panel and closes the gap when the dimmed
 * row is left out.
 */
#include "kit/CustomThemeMenu.h"

#include "kit/PreferencesStore.h"

namespace QM
{
    namespace
    {
        // The text a colour is stored and shown from: always all eight ARGB digits,
        // also for a stored colour whose alpha has a leading zero.
        juce::String argbHexText (juce::Colour colour)
        {
            // toHexString drops leading zeros: 0x0F474747 gives "f474747", which the padding turns
            // back into "0f474747", the eight digits setColourText() expects.
            return juce::String::toHexString (colour.getARGB()).paddedLeft ('0', 8);
        }
    }

    CustomThemeMenu::CustomThemeMenu (float widthDivisorToUse, float heightDivisorToUse, float cornerDivisorToUse,
                                      float outlineDivisorToUse, PreferencesStore* preferencesToUse,
                                      std::function<void()> onThemeChangedToUse)
        : OverlayPanel (widthDivisorToUse, heightDivisorToUse),
          preferences (preferencesToUse),
          onThemeChanged (std::move (onThemeChangedToUse)),
          cornerDivisor (cornerDivisorToUse),
          outlineDivisor (outlineDivisorToUse),
          backgroundRow ("Bg", "#000000", &themeColours, &rowFont, &customColours.background,
                         [this] { saveCustomColour (PreferencesStore::customThemeBackground, customColours.background); }),
          textRow ("Text", "#FFFFFF", &themeColours, &rowFont, &customColours.text,
                   [this] { saveCustomColour (PreferencesStore::customThemeText, customColours.text); }),
          dimmedRow ("Dimmed", "#474747", &themeColours, &rowFont, &customColours.dimmed,
                     [this] { saveCustomColour (PreferencesStore::customThemeDimmed, customColours.dimmed); }),
          accentRow ("Accent", "#999999", &themeColours, &rowFont, &customColours.accent,
                     [this] { saveCustomColour (PreferencesStore::customThemeAccent, customColours.accent); })
    {
        for (auto* row : rows())
            addAndMakeVisible (*row);
    }

    CustomThemeMenu::~CustomThemeMenu() = default;

    std::array<ColourEditor*, 4> CustomThemeMenu::rows()
    {
        // resized() pairs this order with rowAreas and laidOut by index, so the dimmed row has to
        // stay at index 2.
        return { &backgroundRow, &textRow, &dimmedRow, &accentRow };
    }

    void CustomThemeMenu::setColours (juce::Colour background, juce::Colour text, juce::Colour dimmed, juce::Colour accent)
    {
        customColours = { background, text, dimmed, accent };

        backgroundRow.setColourText (argbHexText (background));
        textRow.setColourText (argbHexText (text));
        dimmedRow.setColourText (argbHexText (dimmed));
        accentRow.setColourText (argbHexText (accent));
    }

    void CustomThemeMenu::saveCustomColour (const PreferencesStore::TextKey& key, juce::Colour colour)
    {
        // Saved before the call, because the owner reads the colours back from the preferences.
        // Both preferences and onThemeChanged must be set by then.
        preferences->setPreferenceText (key.name, argbHexText (colour));
        onThemeChanged();
    }

    void CustomThemeMenu::resized()
    {
        const auto height = (float) getHeight();
        setPanelOutline (height / cornerDivisor, height / outlineDivisor);
        OverlayPanel::resized();

        // The margin comes off both sides: a width of 300 with a divisor of 10 leaves 240. A
        // divisor of 2 or less leaves no content area, so the owner sets larger ones before
        // layout.
        const auto marginX = (int) ((float) panelBounds.getWidth() / marginXDivisor);
        const auto marginY = (int) ((float) panelBounds.getHeight() / marginYDivisor);
        contentArea = panelBounds.reduced (marginX, marginY);

        auto area = contentArea;
        const auto rowHeight = area.getHeight() / 4;

        // Rows keep a quarter of the height even when there are three: of 200, 25 goes at the top
        // and at the bottom, and three rows of 50 sit centred.
        if (! showDimmedRow)
        {
            area.removeFromTop (rowHeight / 2);
            area.removeFromBottom (rowHeight / 2);
        }

        // The dimmed row keeps its last area while it is left out.
        std::array<bool, 4> laidOut { true, true, showDimmedRow, true };

        for (size_t i = 0; i < rowAreas.size(); ++i)
            if (laidOut[i])
                rowAreas[i] = area.removeFromTop (rowHeight);

        // Taken before the loop below shrinks the first row, so it comes from the full row height.
        const auto inset = (int) ((float) rowAreas[0].getHeight() / rowInsetDivisor);
        const auto allRows = rows();

        for (size_t i = 0; i < rowAreas.size(); ++i)
        {
            // A row that is left out still holds its inset area from an earlier layout; insetting
            // it again would shrink it at every resize.
            if (laidOut[i])
            {
                // A row of 50 with an inset of 10 becomes 40 high and moves down 5, leaving 5 free
                // above and below. The jmin keeps the height from going negative.
                auto& rowArea = rowAreas[i];
                rowArea = rowArea.withHeight (rowArea.getHeight() - juce::jmin (rowArea.getHeight(), inset))
                                 .translated (0, inset / 2);
            }

            allRows[i]->setBounds (rowAreas[i]);
        }
    }

    void CustomThemeMenu::paint (juce::Graphics& g)
    {
        OverlayPanel::paint (g);

        // The owner can change themeColours directly, so the caret colour is copied again at each
        // paint.
        for (auto* row : rows())
            row->textEditorLook.caretColour = themeColours.text;
    }
}
