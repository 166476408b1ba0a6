#pragma once

#include "kit/CustomThemeMenu.h"
#include "kit/OverlayPanel.h"
#include "kit/QMLogo.h"
#include "kit/SimpleDropdownLook.h"
#include "kit/SimplePathButtonLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class KorvaneAudioProcessor;

namespace QM
{
    class PreferencesStore;
}

// The settings overlay over the whole editor: version, colour theme (with the
// custom-theme menu for the "Custom" theme), refresh rate, curve animation, the
// 0 dBFS hard clip and the maker's logo with its links. Theme, rate and animation
// are kept in the preferences; the hard clip is the processor's flag, saved with
// the plug-in state. Message thread only.
class SettingsPanel : public QM::OverlayPanel
{
public:
    // Draws a toggle as a rounded box, with a tick while on; no text.
    class TickBoxLook : public juce::LookAndFeel_V4
    {
    public:
        void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Colour colour { 0xFF292929 };
    };

    SettingsPanel (KorvaneAudioProcessor& processor, QM::PreferencesStore& preferences, std::function<void()> themeChanged);
    ~SettingsPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shows the processor's hard-clip flag in the tick box, without acting on it.
    void refreshHardClipToggle();

    void themeChosen();
    void fpsChosen();
    void showCustomThemeMenu();
    void animDistFuncsToggled();
    void hardClipToggled();
    void styleDropdownLook (QM::SimpleDropdownLook& look);

    int frameRateChoice = 60;   // frames per second that the editor's timer follows
    bool animateChoice = true;  // whether the band panels animate their curves
    // Called after either choice changed.
    std::function<void()> onDisplayChoicesChanged;
    QM::CustomThemeMenu customThemeMenu;
    KorvaneAudioProcessor* processor;
    QM::PreferencesStore* preferences;
    const std::vector<int> frameRateOptions { 30, 60, 144 };
    juce::Rectangle<int> versionArea, guiLabelArea, themeBoxArea, customThemeButtonArea, fpsLabelArea, fpsBoxArea,
        animLabelArea, animToggleArea, hardClipLabelArea, hardClipToggleArea, logoLinksArea;
    juce::Label versionLabel;
    QM::SimpleDropdownLook themeBoxLook { juce::Justification::left, true };
    QM::SimpleDropdownLook fpsBoxLook { juce::Justification::left, true };
    TickBoxLook tickBoxLook;
    juce::ToggleButton animToggle, hardClipToggle;
    juce::ComboBox themeBox, fpsBox;
    juce::Label guiLabel, fpsLabel, animLabel, hardClipLabel;
    QM::SimplePathButtonLook customThemeLook;
    juce::TextButton customThemeButton;
    QM::QMLogo logo;

private:
    void addLabel (juce::Label& label, const juce::String& text, juce::Justification justification);
    void setCustomThemeButtonShown (bool shown);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
