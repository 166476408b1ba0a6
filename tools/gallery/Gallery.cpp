/*
 * Builds sheets that show the editor's looks and widgets in one theme, with fixed states and
 * sizes. Each row function makes its components, wraps them with a caption and a size, and passes
 * them to GallerySheet::addRow, which places them, takes ownership and enlarges the sheet. The
 * sheet paints only the background, heading and captions; the widgets paint themselves as its
 * children. Looks come from the sheet, because the widgets refer to them long after the row
 * function has returned. A sheet also sets the processor's current theme, which some rows read, so
 * it must be constructed before its rows are added.
 */
#include "Gallery.h"

#include "editor/DistortionController.h"
#include "editor/LetterButtonsLook.h"
#include "editor/PresetParameterIds.h"
#include "editor/SettingsPanel.h"
#include "editor/TopBar.h"
#include "editor/TopBarPresetSelector.h"
#include "engine/KorvaneAudioProcessor.h"
#include "kit/BasicLinearSlider.h"
#include "kit/CustomThemeMenu.h"
#include "kit/Icons.h"
#include "kit/OverlayPanel.h"
#include "kit/PreferencesStore.h"
#include "kit/QMLogo.h"
#include "kit/SimpleButtonLook.h"
#include "kit/SimpleDropdownLook.h"
#include "kit/SimplePathButtonLook.h"
#include "kit/UIFont.h"

namespace
{
    constexpr int margin = 20;
    // Width of the column on the left that holds the row titles; the samples start to the right of
    // it.
    constexpr int titleWidth = 150;
    constexpr int gap = 24;
    constexpr int captionHeight = 18;

    // Fixed colours that the bars and the settings panel give their path buttons.
    const juce::Colour pathOutline { 0xFF292929 };
    const juce::Colour pathPlateOff { 0xFFBEBEBE };
    const juce::Colour pathPlateOn { 0xFFF24F4F };

    // A plain button painted as if the mouse held it down; a real press would not last
    // until the snapshot, because the button re-reads the mouse when it is placed.
    class HeldDownButton : public juce::TextButton
    {
    public:
        // Drops the flags that the button computed from the real mouse and always passes "not
        // highlighted, but down".
        void paintButton (juce::Graphics& g, bool, bool) override { juce::TextButton::paintButton (g, false, true); }
    };

    // Takes over the component. The size is only noted here; addRow applies it when it knows where
    // the cell lies.
    GallerySheet::Sample sample (const juce::String& caption, std::unique_ptr<juce::Component> component,
                                 int width, int height)
    {
        return { caption, std::move (component), width, height };
    }

    //==============================================================================
    void addSaveButtonRow (GallerySheet& sheet)
    {
        // The buttons hold just a pointer to the look and are painted later, so it must not be a
        // local of this function.
        auto& look = sheet.keepLook<QM::SimpleButtonLook>();
        // The height over 1.45, here about 27.6 for the 40-pixel buttons. The preset selector
        // sample derives its font the same way, so change the two together.
        look.font = QM::getUIFont (40.0f / 1.45f);
        look.lightColour = sheet.theme.background;
        look.darkColour = sheet.theme.text;
        look.activeColour = sheet.theme.accent;
        look.outlineDivisor = 8.5f;
        look.cornerDivisor = 7.0f;

        auto makeButton = [&look] (const juce::String& id, bool down)
        {
            std::unique_ptr<juce::TextButton> button;
            if (down)
                button = std::make_unique<HeldDownButton>();
            else
                button = std::make_unique<juce::TextButton>();

            // The caption travels as the component ID; no button text is set.
            button->setComponentID (id);
            button->setLookAndFeel (&look);
            return button;
        };

        std::vector<GallerySheet::Sample> samples;
        samples.push_back (sample ("released", makeButton ("Save", false), 90, 40));
        samples.push_back (sample ("held down", makeButton ("Save", true), 90, 40));
        samples.push_back (sample ("caption too wide", makeButton ("Save preset as", false), 90, 40));
        sheet.addRow ("Button look", std::move (samples));
    }

    void addPathButtonRow (GallerySheet& sheet)
    {
        std::vector<GallerySheet::Sample> samples;

        for (const auto style : { 0, 1, 2 })
        {
            // A new look for each style, because style and icon are fields of the look: with a
            // shared one, both buttons of every style would be painted in the last style set.
            auto& look = sheet.keepLook<QM::SimplePathButtonLook>();
            look.icon = style == 2 ? QM::makeUpDownMarkIcon() : QM::makeRightArrowIcon();
            look.style = style;
            look.iconColourOff = sheet.theme.text;
            look.iconColourOn = sheet.theme.accent;
            look.outlineColour = pathOutline;
            look.plateColourOff = pathPlateOff;
            look.plateColourOn = pathPlateOn;

            for (const auto on : { false, true })
            {
                auto button = std::make_unique<juce::ToggleButton>();
                button->setLookAndFeel (&look);
                // No notification, since only the painted state matters here. The same holds for
                // the other samples that set a value this way.
                button->setToggleState (on, juce::dontSendNotification);
                // Captions come out as "style 0 off", "style 0 on" and so on, six in all. Style 0
                // gets a cell half as wide as the other two.
                samples.push_back (sample ("style " + juce::String (style) + (on ? " on" : " off"),
                                           std::move (button), style == 0 ? 30 : 60, 40));
            }
        }

        sheet.addRow ("Path button look", std::move (samples));
    }

    //==============================================================================
    std::unique_ptr<juce::ComboBox> makeComboBox (QM::SimpleDropdownLook& look, const juce::String& placeholder)
    {
        auto box = std::make_unique<juce::ComboBox>();
        box->setLookAndFeel (&look);
        // The IDs start at 1 because a ComboBox uses 0 for "nothing selected", the state in which
        // the placeholder shows.
        box->addItem ("Soft Clip", 1);
        box->addItem ("Hard Clip", 2);
        box->setTextWhenNothingSelected (placeholder);
        return box;
    }

    // Makes a separate look on every call, so a caller may go on to change its fields without
    // altering boxes made earlier in the row. The caller gets a reference to it, and the sheet
    // keeps the look.
    QM::SimpleDropdownLook& keepDropdownLook (GallerySheet& sheet, bool showArrow, float fontHeight)
    {
        auto& look = sheet.keepLook<QM::SimpleDropdownLook> (juce::Justification::left, showArrow);
        look.backgroundColour = sheet.theme.background;
        look.foregroundColour = sheet.theme.text;
        look.boxFont = QM::getUIFont (fontHeight);
        look.itemFont = look.boxFont;
        return look;
    }

    void addDropdownRow (GallerySheet& sheet)
    {
        std::vector<GallerySheet::Sample> samples;

        // Shared by the first two boxes, which differ only in their selection. The font height is
        // the 30-pixel box height over 1.35, about 22.2.
        auto& plain = keepDropdownLook (sheet, false, 30.0f / 1.35f);
        auto chosen = makeComboBox (plain, {});
        // ID 2 is "Hard Clip" from makeComboBox. The second box selects nothing and so shows its
        // placeholder.
        chosen->setSelectedId (2, juce::dontSendNotification);
        samples.push_back (sample ("item chosen", std::move (chosen), 160, 30));
        samples.push_back (sample ("nothing chosen", makeComboBox (plain, "Init Preset"), 160, 30));

        auto& withArrow = keepDropdownLook (sheet, true, 29.0f / 1.3f);
        // The divisors are set on this look alone, for the one box with an arrow.
        withArrow.arrowAreaDivisor = 5.5f;
        withArrow.arrowWidthDivisor = 2.0f;
        withArrow.arrowHeightDivisor = 2.4f;
        samples.push_back (sample ("with arrow", makeComboBox (withArrow, "60 fps"), 173, 29));

        // Filled in the dimmed colour here; in the theme's background it would not show on the sheet.
        auto& filled = keepDropdownLook (sheet, false, 30.0f / 1.35f);
        filled.boxStyle = 1;
        filled.backgroundColour = sheet.theme.dimmed;
        samples.push_back (sample ("filled, dimmed", makeComboBox (filled, "Filled box"), 160, 30));

        sheet.addRow ("Drop-down look", std::move (samples));
    }

    // A pop-up menu as the look draws it, without opening a window.
    class PopupSample : public juce::Component
    {
    public:
        // Only a reference is kept, so the look must outlive the sample.
        explicit PopupSample (QM::SimpleDropdownLook& lookToUse) : look (lookToUse) {}

        void paint (juce::Graphics& g) override
        {
            // The background comes first, since the items are drawn on top of it.
            look.drawPopupMenuBackground (g, getWidth(), getHeight());

            // The texts outside ASCII are spelt as UTF-8 bytes, so they go through fromUTF8 below;
            // the plain const char* constructor of juce::String is for ASCII only.
            struct Item { const char* text; bool highlighted, hasSubMenu; };
            const Item items[] { { "Soft Clip", false, false }, { "Hard Clip", true, false },
                                 { "Saturation", false, true }, { "Tape", true, true },
                                 { "A preset name far too long for the menu", false, false },
                                 { "\xd0\xa2\xd1\x91\xd0\xbf\xd0\xbb\xd1\x8b\xd0\xb9 \xd0\xb1\xd0\xb0\xd1\x81", false, false },
                                 { "\xce\x9b\xce\xac\xce\xbc\xcf\x80\xce\xb1 (sans)", false, false },
                                 { "\xe6\xb8\xa9\xe6\x9a\x96\xe7\xa3\x81\xe5\xb8\xa6 (CJK)", false, false } };

            // Whole pixels per item: 264 / 8 = 33. With a height that does not divide evenly, the
            // rest stays empty at the bottom.
            const auto itemHeight = getHeight() / (int) std::size (items);
            for (int i = 0; i < (int) std::size (items); ++i)
                look.drawPopupMenuItem (g, { 0, i * itemHeight, getWidth(), itemHeight }, false, true,
                                        items[i].highlighted, false, items[i].hasSubMenu,
                                        juce::String::fromUTF8 (items[i].text), {}, nullptr, nullptr);
        }

    private:
        QM::SimpleDropdownLook& look;
    };

    void addPopupRow (GallerySheet& sheet)
    {
        auto& look = keepDropdownLook (sheet, false, 30.0f / 1.35f);
        // No combo box is painted with this look, so nothing else fills these fields in. 30 / 8
        // gives an outline of 3.75.
        look.outlineThickness = 30.0f / 8.0f; // as a 160 x 30 box leaves them
        look.itemTextInset = 16;
        look.lastBoxWidth = 160;

        std::vector<GallerySheet::Sample> samples;
        // The 8 is the number of entries in PopupSample's item list. Change it along with the
        // list, or the rows will no longer be 33 pixels high.
        samples.push_back (sample ("2nd and 4th highlighted", std::make_unique<PopupSample> (look), 160, 8 * 33));
        sheet.addRow ("Drop-down menu", std::move (samples));
    }

    //==============================================================================
    // The top bar's preset selector with a name of its own, styled as the top bar
    // styles it. Its presets folder is a temporary one, removed with the sample.
    class PresetSelectorSample : public juce::Component
    {
    public:
        PresetSelectorSample (KorvaneAudioProcessor& processor, const ColourTheme& themeToUse, const juce::String& name)
            : theme (themeToUse),
              folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("korvane-gallery-presets", {}, false)),
              selector (processor.storedValueLoads, "Korvane", processor.parameters, ids, identity, "2.1.0", [] {}, "",
                        folder)
        {
            identity.setName (name);
            selector.boxLook.textInsetDivisor = 30.0f;
            selector.boxLook.itemInsetDivisor = 20.0f;
            addAndMakeVisible (selector);
        }

        // Runs before the members are destroyed, so the selector still exists when the folder is
        // removed.
        ~PresetSelectorSample() override { folder.deleteRecursively(); }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (theme.background);
            // A parent paints before its children, so the selector has its colours by the time it
            // draws itself.
            selector.setThemeColours (theme.text, theme.background, theme.accent);
        }

        void resized() override
        {
            // Everything here follows the sample's size: at 335 x 23 the font height is 23 / 1.45,
            // about 15.9, and the arrow offset is -3.35.
            const auto font = QM::getUIFont ((float) getHeight() / 1.45f);
            selector.boxLook.boxFont = font;
            selector.boxLook.itemFont = font;
            selector.saveLook.font = font;
            selector.arrowAreaWidthDivisor = 7.0f;
            selector.arrowInsetDivisor = 3.3f;
            selector.arrowOffset = -(float) getWidth() / 100.0f;
            selector.boxLook.outlineDivisor = 8.5f;
            selector.boxLook.cornerDivisor = 7.0f;
            selector.saveLook.outlineDivisor = 8.5f;
            selector.saveLook.cornerDivisor = 7.0f;
            // Last, so that any layout this sets off in the selector finds the fonts and divisors
            // already in place.
            selector.setBounds (getLocalBounds());
        }

    private:
        // Refers to the sheet's theme, which must therefore outlive the sample.
        const ColourTheme& theme;
        const juce::File folder;
        const std::vector<juce::String> ids = makePresetParameterIds();
        PresetIdentity identity;
        // Must stay below folder, ids and identity: members are constructed in the order of
        // declaration, and the selector's constructor is given all three. It is also destroyed
        // before them.
        TopBarPresetSelector selector;
    };

    void addPresetSelectorRow (GallerySheet& sheet)
    {
        // Covers a short name, one with an asterisk, one wider than the box, and scripts that the
        // usual font may lack. The names are UTF-8 and are converted below.
        const struct { const char* caption; const char* name; } names[] {
            { "init", "-init-" },
            { "modified", "Warm Tape*" },
            { "long name", "A preset name far too long for the box of the selector" },
            { "Cyrillic", "\xd0\xa2\xd1\x91\xd0\xbf\xd0\xbb\xd1\x8b\xd0\xb9 \xd0\xbb\xd0\xb0\xd0\xbc\xd0\xbf\xd0\xbe\xd0\xb2\xd1\x8b\xd0\xb9 \xd0\x96" },
            { "Greek: a font that has it", "\xce\x9b\xce\xac\xce\xbc\xcf\x80\xce\xb1 \xce\xa9" },
            { "Chinese: a CJK font", "\xe6\xb8\xa9\xe6\x9a\x96\xe7\xa3\x81\xe5\xb8\xa6 Warm 01" },
        };

        std::vector<GallerySheet::Sample> samples;
        for (const auto& n : names)
            samples.push_back (sample (n.caption, std::make_unique<PresetSelectorSample> (sheet.processor, sheet.theme,
                                                                                         juce::String::fromUTF8 (n.name)),
                                       335, 23));
        sheet.addRow ("Preset selector", std::move (samples));
    }

    //==============================================================================
    std::unique_ptr<QM::BasicLinearSlider> makeSlider (const ColourTheme& theme, bool vertical, double proportion)
    {
        auto slider = std::make_unique<QM::BasicLinearSlider> (vertical, 3.3f);
        slider->look.barThicknessFactor = 1.085f;
        slider->setTrackColours (theme.text, theme.accent);
        slider->slider.setRange (-1.0, 1.0);
        // Maps a proportion from 0 to 1 onto the range from -1 to 1: 0.5 gives 0, the centre, and
        // 0.8 gives 0.6.
        slider->slider.setValue (-1.0 + 2.0 * proportion, juce::dontSendNotification);
        return slider;
    }

    void addSliderRow (GallerySheet& sheet)
    {
        std::vector<GallerySheet::Sample> samples;

        // Upright sliders first, 20 x 140, including both ends of the range; the lying ones below
        // swap width and height.
        for (const auto proportion : { 0.0, 0.5, 0.8, 1.0 })
            samples.push_back (sample (juce::String (proportion * 100.0, 0) + " %",
                                       makeSlider (sheet.theme, true, proportion), 20, 140));

        for (const auto proportion : { 0.0, 0.3, 1.0 })
            samples.push_back (sample (juce::String (proportion * 100.0, 0) + " %",
                                       makeSlider (sheet.theme, false, proportion), 140, 20));

        // As a parameter-attached slider draws its bar: from the centre, flat ends.
        auto centred = makeSlider (sheet.theme, false, 0.8);
        // Changes this slider only, as each one has a look of its own. Its value is 0.6, so the
        // bar has a visible length to the right of the centre.
        centred->look.parameterAttached = true;
        samples.push_back (sample ("80 % from centre", std::move (centred), 140, 20));

        sheet.addRow ("Linear slider", std::move (samples));
    }

    //==============================================================================
    void addLetterButtonsRow (GallerySheet& sheet)
    {
        // One look serves all eight buttons: it can tell them apart by their component ID and
        // toggle state, and nothing in it is changed from one to the next.
        auto& look = sheet.keepLook<LetterButtonsLook> (sheet.processor);
        std::vector<GallerySheet::Sample> samples;

        for (const auto* letter : { "A", "S", "B", "A-" })
        {
            for (const auto on : { false, true })
            {
                auto button = std::make_unique<juce::ToggleButton>();
                button->setComponentID (letter);
                button->setLookAndFeel (&look);
                button->setToggleState (on, juce::dontSendNotification);
                samples.push_back (sample (juce::String (letter) + (on ? " on" : " off"), std::move (button), 30, 22));
            }
        }

        sheet.addRow ("Letter buttons", std::move (samples));
    }

    //==============================================================================
    // Something to show through the overlay's backdrop.
    class OverlaySample : public juce::Component
    {
    public:
        explicit OverlaySample (const ColourTheme& themeToUse) : theme (themeToUse)
        {
            // Given once in the constructor, unlike the outline, which depends on the height and
            // is set again in resized.
            overlay.setPanelColours (theme.background, theme.dimmed);
            addAndMakeVisible (overlay);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (theme.background);
            g.setColour (theme.accent);
            // The ellipse fills the left quarter less 10 pixels on each side: 80 x 180 in a 400 x
            // 200 sample. The overlay is a child and so is drawn over it.
            g.fillEllipse (getLocalBounds().removeFromLeft (getWidth() / 4).reduced (10).toFloat());
            g.setColour (theme.text);
            g.setFont (QM::getUIFont (18.0f));
            g.drawText ("Underneath", getLocalBounds().removeFromRight (getWidth() / 4), juce::Justification::centred);
        }

        void resized() override
        {
            overlay.setBounds (getLocalBounds());
            // At a height of 200 these come to 5 and about 3.1.
            overlay.setPanelOutline ((float) getHeight() / 40.0f, (float) getHeight() / 65.0f);
        }

    private:
        const ColourTheme& theme;
        QM::OverlayPanel overlay { 3.2f, 14.0f };
    };

    void addOverlayRow (GallerySheet& sheet)
    {
        std::vector<GallerySheet::Sample> samples;
        samples.push_back (sample ("400 x 200", std::make_unique<OverlaySample> (sheet.theme), 400, 200));
        sheet.addRow ("Overlay panel", std::move (samples));
    }

    //==============================================================================
    std::unique_ptr<QM::QMLogo> makeLogo (const ColourTheme& theme, float linkWidthDivisor, float dividerInsetDivisor)
    {
        auto logo = std::make_unique<QM::QMLogo> ("https://example.com/update");
        // Passed in because they vary with the place: the sample sized as in the settings uses
        // 2.45 and 6, the other two 2.55 and 8.
        logo->linkWidthDivisor = linkWidthDivisor;
        logo->dividerInsetDivisor = dividerInsetDivisor;
        logo->textColour = theme.text;
        logo->accentColour = theme.accent;
        return logo;
    }

    void addLogoRow (GallerySheet& sheet)
    {
        std::vector<GallerySheet::Sample> samples;
        samples.push_back (sample ("300 x 168", makeLogo (sheet.theme, 2.55f, 8.0f), 300, 168));
        samples.push_back (sample ("200 x 86, as in the settings", makeLogo (sheet.theme, 2.45f, 6.0f), 200, 86));
        samples.push_back (sample ("120 x 30", makeLogo (sheet.theme, 2.55f, 8.0f), 120, 30));
        sheet.addRow ("Logo and links", std::move (samples));
    }

    // The custom-theme menu as the settings panel sets it up, over a sample backdrop.
    class CustomThemeMenuSample : public juce::Component
    {
    public:
        explicit CustomThemeMenuSample (const ColourTheme& themeToUse) : theme (themeToUse)
        {
            menu.marginXDivisor = 10.0f;
            menu.marginYDivisor = 4.5f;
            menu.rowInsetDivisor = 2.0f;
            menu.rowFont = QM::getUIFont (20.0f);
            menu.setPanelColours (theme.background, theme.dimmed);
            // The sheet's own theme, in the order background, text, dimmed, accent. The colours
            // given to setColours below are fixed and thus the same on every sheet.
            menu.themeColours = { theme.background, theme.text, theme.dimmed, theme.accent };
            menu.setColours (juce::Colour (0xFF0A0B0C), juce::Colour (0xFFF0E8D8), juce::Colour (0xFF4A5A6A), juce::Colour (0xFFE0604A));
            addAndMakeVisible (menu);
        }

        void paint (juce::Graphics& g) override { g.fillAll (theme.background); }
        void resized() override { menu.setBounds (getLocalBounds()); }

    private:
        const ColourTheme& theme;
        // Never read or written by the sample: no row is edited.
        QM::PreferencesStore preferences { "Korvane" };
        // Must stay below preferences, whose address it is given: that way the store is
        // constructed before the menu and destroyed after it.
        QM::CustomThemeMenu menu { 3.2f, 14.0f, 40.0f, 65.0f, &preferences, [] {} };
    };

    void addCustomThemeMenuRow (GallerySheet& sheet)
    {
        std::vector<GallerySheet::Sample> samples;
        samples.push_back (sample ("800 x 400", std::make_unique<CustomThemeMenuSample> (sheet.theme), 800, 400));
        sheet.addRow ("Custom theme menu", std::move (samples));
    }

    // The settings panel with the sheet's theme chosen, over a sample backdrop. Its
    // choices go to the preferences of the gallery's temporary home.
    class SettingsPanelSample : public juce::Component
    {
    public:
        SettingsPanelSample (KorvaneAudioProcessor& processor, int themeIndex)
            : theme (processor.colourThemes[(size_t) themeIndex]), panel (processor, preferences, [] {})
        {
            // Combo box IDs start at 1 and theme indices at 0, hence the + 1. The notification is
            // synchronous, so the panel has reacted before the constructor goes on, with no need
            // for a running message loop.
            panel.themeBox.setSelectedId (themeIndex + 1, juce::sendNotificationSync);
            panel.fpsBox.setSelectedId (2, juce::sendNotificationSync);
            panel.refreshHardClipToggle();
            addAndMakeVisible (panel);
        }

        void paint (juce::Graphics& g) override { g.fillAll (theme.background); }
        void resized() override { panel.setBounds (getLocalBounds()); }

    private:
        const ColourTheme& theme;
        // Must stay above the panel, which is given this store in its constructor.
        QM::PreferencesStore preferences { "Korvane" };
        SettingsPanel panel;
    };

    void addTopBarRow (GallerySheet& sheet)
    {
        std::vector<GallerySheet::Sample> samples;
        // Both bars share the sheet's processor and so show the same state at two sizes. Their
        // callback does nothing.
        samples.push_back (sample ("774 x 51, at 800 x 400", std::make_unique<TopBar> (sheet.processor, [] {}), 774, 51));
        samples.push_back (sample ("484 x 32, the smallest", std::make_unique<TopBar> (sheet.processor, [] {}), 484, 32));
        sheet.addRow ("Top bar", std::move (samples));
    }

    void addSettingsPanelRow (GallerySheet& sheet)
    {
        std::vector<GallerySheet::Sample> samples;
        // The sheet's constructor has set currentThemeIndex to its own theme, so this is the theme
        // the sheet is painted in.
        samples.push_back (sample ("800 x 400", std::make_unique<SettingsPanelSample> (sheet.processor, sheet.processor.currentThemeIndex), 800, 400));
        samples.push_back (sample ("500 x 251", std::make_unique<SettingsPanelSample> (sheet.processor, sheet.processor.currentThemeIndex), 500, 251));
        sheet.addRow ("Settings panel", std::move (samples));
    }
}

// The panels show whatever the processor last published; Main runs audio through it first.
void addBandPanelRow (GallerySheet& sheet)
{
    static bool animateCurves = true; // the editor's default; outlives every sheet
    auto& processor = sheet.processor;
    auto panelFor = [&processor] (int band)
    {
        // The index counts from 0, while the captions count from 1. ID and shaper state must come
        // from the same index, or a panel would show one band's curve under another's parameters.
        return std::make_unique<DistortionController> (processor, bandIds[(size_t) band],
                                                       &processor.bandShaperStates[(size_t) band], &animateCurves);
    };

    // The editor's band-panel sizes at 800 x 400 and at 1500 x 750.
    std::vector<GallerySheet::Sample> samples;
    samples.push_back (sample ("band 1, editor 800 x 400", panelFor (0), 166, 130));
    samples.push_back (sample ("band 1, editor 1500 x 750", panelFor (0), 310, 244));

    auto beyondBandCount = panelFor (1);
    // Affects this panel alone; the next sample makes a fresh, active one for the same band.
    beyondBandCount->deactivate();
    samples.push_back (sample ("band 2, beyond the band count", std::move (beyondBandCount), 166, 130));
    samples.push_back (sample ("band 2, 1500 x 750", panelFor (1), 310, 244));
    sheet.addRow ("Band panel", std::move (samples));
}

//==============================================================================
GallerySheet::GallerySheet (KorvaneAudioProcessor& processorToUse, int themeIndex)
    : theme (processorToUse.colourThemes[(size_t) themeIndex]), processor (processorToUse)
{
    // The settings row reads this index back, so on a shared processor add all rows of one sheet
    // before making the next.
    processor.currentThemeIndex = themeIndex;
    // Leaves room for the heading, which paint draws from y = 10 to 46; the first row starts at
    // 60.
    nextRowTop = margin + 40;
    // Only a starting size, 190 x 60; addRow enlarges it with each row.
    setSize (margin * 2 + titleWidth, nextRowTop);
}

GallerySheet::~GallerySheet() = default;

void GallerySheet::paint (juce::Graphics& g)
{
    g.fillAll (theme.background);

    g.setColour (theme.text);
    g.setFont (QM::getUIFont (26.0f));
    g.drawText ("Theme: " + theme.name, margin, margin / 2, getWidth() - 2 * margin, 36, juce::Justification::centredLeft);

    // Recorded by addRow, with areas already in sheet coordinates. Row titles stand centred beside
    // their row, sample captions at the top of the strip beneath it.
    for (const auto& caption : captions)
    {
        g.setColour (caption.isTitle ? theme.text : theme.dimmed);
        g.setFont (QM::getUIFont (caption.isTitle ? 16.0f : 12.0f));
        g.drawText (caption.text, caption.area, caption.isTitle ? juce::Justification::centredLeft
                                                                : juce::Justification::centredTop);
    }
}

// Places one row below the last. The first pass finds the tallest sample; the second centres each
// sample in its cell, both ways, and takes over its component. The samples are moved from and must
// not be used afterwards.
void GallerySheet::addRow (const juce::String& title, std::vector<Sample> samples)
{
    int rowHeight = 0;
    for (const auto& s : samples)
        rowHeight = juce::jmax (rowHeight, s.height);

    captions.push_back ({ title, { margin, nextRowTop, titleWidth, rowHeight }, true });

    auto x = margin + titleWidth;
    for (auto& s : samples)
    {
        // At least 90 wide, to give the caption of a narrow sample some room. A 20-pixel slider
        // then sits 35 pixels into its cell.
        const auto cellWidth = juce::jmax (s.width, 90);
        const auto top = nextRowTop + (rowHeight - s.height) / 2;
        s.component->setBounds (x + (cellWidth - s.width) / 2, top, s.width, s.height);
        addAndMakeVisible (*s.component);
        captions.push_back ({ s.caption, { x, nextRowTop + rowHeight + 2, cellWidth, captionHeight }, false });
        // Comes last, since s.component is null after the move. The component itself stays where
        // it is in memory, so the pointer held by addAndMakeVisible remains valid.
        widgets.push_back (std::move (s.component));
        x += cellWidth + gap;
    }

    nextRowTop += rowHeight + captionHeight + gap;
    // The loop leaves one gap too many in x, which is taken off again. Three 90-pixel cells end
    // with x = 170 + 3 * 114 = 512, so the width becomes 512 + 20 - 24 = 508. The width never
    // shrinks, so the widest row decides it.
    setSize (juce::jmax (getWidth(), x + margin - gap), nextRowTop + margin);
}

void addAllGalleryRows (GallerySheet& sheet)
{
    // The order of the calls is the order of the rows from top to bottom. The band panels are not
    // among them: they need audio to have run first, so addBandPanelRow is left to the caller.
    addSaveButtonRow (sheet);
    addPathButtonRow (sheet);
    addDropdownRow (sheet);
    addPopupRow (sheet);
    addPresetSelectorRow (sheet);
    addSliderRow (sheet);
    addLetterButtonsRow (sheet);
    addOverlayRow (sheet);
    addLogoRow (sheet);
    addCustomThemeMenuRow (sheet);
    addSettingsPanelRow (sheet);
    addTopBarRow (sheet);
}
