/*
 * Builds, lays out and colours the settings overlay, and carries its choices to the preferences or
 * the processor. The constructor selects the stored box items with asynchronous notifications, so
 * a stored choice is applied by the same handlers as a click. Box item IDs are list positions
 * counted from 1, which the handlers turn back into indices. The layout cuts rows off the top of
 * the panel one after another, and painting hands the current theme's colours to the looks and
 * children before they draw.
 */
#include "editor/SettingsPanel.h"

#include "editor/ControlIcons.h"
#include "editor/EditorColours.h"
#include "engine/KorvaneAudioProcessor.h"
#include "kit/MakerWebSite.h"
#include "kit/PathShapes.h"
#include "kit/PreferencesStore.h"
#include "kit/UIFont.h"

namespace
{
    using Store = QM::PreferencesStore;

    const juce::String version = JucePlugin_VersionString;

    juce::String updatePageAddress()
    {
        return QM::makerWebSite() + "/plugin-version-check/?product-tag=Plugin-Korvane&product-version=" + version;
    }

    // A ComboBox reports 0 while nothing is selected, so valid IDs start at 1: with three items, 1
    // to 3 pass, 0 and 4 do not. The lower test runs first, so the cast sees positive numbers
    // only.
    bool isItemId (int id, size_t itemCount)
    {
        return id >= 1 && (size_t) id <= itemCount;
    }

    // A stored box choice is outside input: an ID the box does not have (a damaged
    // or hand-edited file, a later version's value) takes the key's default.
    int storedItemId (Store& preferences, const Store::IntKey& key, size_t itemCount)
    {
        const auto id = preferences.read (key);
        return isItemId (id, itemCount) ? id : key.defaultValue;
    }

    // One row of the panel, taken off the top of the working area and moved left.
    juce::Rectangle<int> takeRow (juce::Rectangle<int>& area, int height, int shiftLeft)
    {
        // The caller's area shrinks by the row, so repeated calls stack rows downwards. The shift
        // applies to the returned copy and does not add up from row to row.
        return area.removeFromTop (height).translated (-shiftLeft, 0);
    }

    // The tick-box rows: a margin at the right, the box square at the right end of the
    // rest, inset by a quarter of its side; the label from the row's text indent.
    void layOutTickBoxRow (juce::Rectangle<int> row, int rightMargin, int textIndent,
                           juce::Rectangle<int>& labelArea, juce::Rectangle<int>& toggleArea)
    {
        // The inner jmin keeps the rest from going negative when the margin is wider than the row.
        // A row 300 wide and 30 high at x 0 with a margin of 10 leaves 290; the side is 30, the
        // inset 7, and the toggle is a 16 pixel square at x 267.
        const auto remaining = row.getWidth() - juce::jmin (row.getWidth(), rightMargin);
        const auto side = juce::jmin (remaining, row.getHeight());
        const auto inset = (int) ((float) side * 0.25f);

        toggleArea = { row.getX() + remaining - side + inset, row.getY() + inset,
                       juce::jmax (0, side - 2 * inset), juce::jmax (0, row.getHeight() - 2 * inset) };
        labelArea = { row.getX() + textIndent, row.getY(), remaining - side, row.getHeight() };
    }

    juce::Rectangle<int> insetBox (juce::Rectangle<int> box)
    {
        // The inset is taken off on both sides, so a box of 200 by 28 loses 20 left and right and
        // 4 above and below, which leaves 160 by 20.
        return box.reduced ((int) ((float) box.getWidth() / 10.0f), (int) ((float) box.getHeight() / 7.0f));
    }
}

//==============================================================================
void SettingsPanel::TickBoxLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto area = button.getLocalBounds().toFloat();

    g.setColour (colour);
    g.fillPath (QM::fittedPath (makeTickBoxIcon(), area));

    // The tick is drawn into a smaller area inside the box: a button 14 pixels high is inset by 4
    // on each side, leaving 6 for the tick's height.
    if (button.getToggleState())
        g.fillPath (QM::fittedPath (makeTickIcon(), area.reduced (area.getHeight() / 3.5f)));
}

//==============================================================================
SettingsPanel::SettingsPanel (KorvaneAudioProcessor& processorToUse, QM::PreferencesStore& preferencesToUse,
                              std::function<void()> themeChanged)
    : QM::OverlayPanel (3.2f, 14.0f),
      customThemeMenu (3.2f, 14.0f, 40.0f, 65.0f, &preferencesToUse, std::move (themeChanged)),
      processor (&processorToUse),
      preferences (&preferencesToUse),
      logo (updatePageAddress())
{
    const auto& theme = currentTheme (*processor);

    versionLabel.setText ("v" + version, juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, theme.text);
    versionLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (versionLabel);

    // IDs are index + 1, because a ComboBox reserves 0 for no selection.
    for (size_t i = 0; i < processor->colourThemes.size(); ++i)
        themeBox.addItem (processor->colourThemes[i].name, (int) i + 1);
    themeBox.setLookAndFeel (&themeBoxLook);
    themeBox.onChange = [this] { themeChosen(); };
    // The items must be in the box before one can be selected. The notification arrives in a later
    // message, after this constructor has returned; themeChosen then makes the theme current and
    // decides whether the gear button shows.
    themeBox.setSelectedId (storedItemId (*preferences, Store::theme, processor->colourThemes.size()),
                            juce::sendNotificationAsync);
    addAndMakeVisible (themeBox);

    addLabel (guiLabel, "GUI", juce::Justification::centredLeft);

    // The IDs 1, 2 and 3 stand for 30, 60 and 144 frames per second.
    for (size_t i = 0; i < frameRateOptions.size(); ++i)
        fpsBox.addItem (juce::String (frameRateOptions[i]), (int) i + 1);
    fpsBox.setLookAndFeel (&fpsBoxLook);
    fpsBox.onChange = [this] { fpsChosen(); };
    // Until the asynchronous callback reaches fpsChosen, frameRateChoice keeps its initial 60.
    fpsBox.setSelectedId (storedItemId (*preferences, Store::fps, frameRateOptions.size()), juce::sendNotificationAsync);
    addAndMakeVisible (fpsBox);

    addLabel (fpsLabel, "FPS", juce::Justification::centredLeft);

    customThemeLook.icon = makeGearIcon();
    customThemeButton.setLookAndFeel (&customThemeLook);
    customThemeButton.onClick = [this] { showCustomThemeMenu(); };
    addAndMakeVisible (customThemeButton);
    // Starts hidden; themeChosen shows it when the last theme in the list is selected.
    QM::setShownAndClickable (customThemeButton, false);

    addLabel (animLabel, "Anim Dist Funcs", juce::Justification::centredLeft);

    animToggle.setLookAndFeel (&tickBoxLook);
    animToggle.onClick = [this] { animDistFuncsToggled(); };
    // Read straight into the member and shown without a notification, so starting up does not
    // write the preference back.
    animateChoice = preferences->read (Store::animDistFuncs);
    animToggle.setToggleState (animateChoice, juce::dontSendNotification);
    addAndMakeVisible (animToggle);

    addLabel (hardClipLabel, "0dBFS Hard Clip", juce::Justification::centredLeft);

    // Left unticked until the editor shows the processor's flag (refreshHardClipToggle).
    hardClipToggle.setLookAndFeel (&tickBoxLook);
    hardClipToggle.onClick = [this] { hardClipToggled(); };
    addAndMakeVisible (hardClipToggle);

    addAndMakeVisible (logo);

    customThemeMenu.rowFont = QM::getUIFont (20.0f);
    // Added last, so that it lies in front of the other children when it opens over the whole
    // panel.
    addAndMakeVisible (customThemeMenu);
    QM::setShownAndClickable (customThemeMenu, false);
}

// Members are destroyed in reverse order of declaration. The looks are declared before the boxes,
// toggles and button that use them, so a component is gone before its look; keep that order when
// adding one.
SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::addLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    // Holds until the first paint, which sets the label colours again from the theme current at
    // that time.
    label.setColour (juce::Label::textColourId, currentTheme (*processor).text);
    label.setJustificationType (justification);
    addAndMakeVisible (label);
}

//==============================================================================
void SettingsPanel::refreshHardClipToggle()
{
    // With a notification the click handler would run, write the flag back and report a changed
    // state to the host, although the user did nothing.
    hardClipToggle.setToggleState (processor->hardClipOut.load(), juce::dontSendNotification);
}

void SettingsPanel::setCustomThemeButtonShown (bool shown)
{
    // The gear stands at the right end of the theme box's area, so the box's arrow gives way while
    // the gear is shown.
    themeBoxLook.showArrow = ! shown;
    QM::setShownAndClickable (customThemeButton, shown);
}

void SettingsPanel::themeChosen()
{
    const auto id = themeBox.getSelectedId();

    if (! isItemId (id, processor->colourThemes.size()))
        return; // no theme is chosen; the current one stays

    // The preference keeps the ID counted from 1, while the processor gets an index: ID 3 is
    // stored as 3 and selects colourThemes[2].
    preferences->setPreferenceValue (Store::theme.name, id);
    processor->currentThemeIndex = id - 1;
    // The gear belongs to the last theme in the list, so a new theme has to be inserted before it,
    // not after it.
    setCustomThemeButtonShown (id == (int) processor->colourThemes.size());

    // The whole editor changes colour, also while this panel is hidden and its own
    // repaint would reach nothing.
    if (auto* editor = getParentComponent())
        editor->repaint();
    else
        repaint();
}

void SettingsPanel::fpsChosen()
{
    const auto id = fpsBox.getSelectedId();

    // With nothing selected, both the stored preference and the current rate stay as they are.
    if (! isItemId (id, frameRateOptions.size()))
        return;

    preferences->setPreferenceValue (Store::fps.name, id);
    frameRateChoice = frameRateOptions[(size_t) id - 1];

    // The callback carries no arguments, so the new rate has to be in frameRateChoice before the
    // call for a receiver to read it.
    if (onDisplayChoicesChanged != nullptr)
        onDisplayChoicesChanged();
}

void SettingsPanel::showCustomThemeMenu()
{
    QM::setShownAndClickable (customThemeMenu, true);
}

void SettingsPanel::animDistFuncsToggled()
{
    // The button flips its state before onClick runs, so this reads the new choice.
    animateChoice = animToggle.getToggleState();
    preferences->setPreferenceFlag (Store::animDistFuncs.name, animateChoice);

    if (onDisplayChoicesChanged != nullptr)
        onDisplayChoicesChanged();
}

void SettingsPanel::hardClipToggled()
{
    processor->hardClipOut.exchange (hardClipToggle.getToggleState());

    // No parameter changed, so the host must be told that the saved state did, or
    // the project would not count as modified and the change could be lost.
    processor->updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
}

//==============================================================================
void SettingsPanel::styleDropdownLook (QM::SimpleDropdownLook& look)
{
    look.outlineDivisor = 7.4f;
    look.cornerDivisor = 5.0f;
    look.textInsetDivisor = 17.0f;
    look.itemInsetDivisor = 17.0f;
    look.arrowAreaDivisor = 5.5f;
    look.arrowWidthDivisor = 2.0f;
    look.arrowHeightDivisor = 2.4f;
    // Both boxes take their font from the theme box's height: 26 pixels give a font height of 20.
    look.boxFont = QM::getUIFont ((float) themeBox.getHeight() / 1.3f);
    look.itemFont = look.boxFont;
}

void SettingsPanel::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    setPanelOutline ((float) height / 40.0f, (float) height / 65.0f);
    QM::OverlayPanel::resized();
    // A working copy that the rows are cut from; panelBounds itself stays whole.
    auto area = panelBounds;

    customThemeMenu.marginXDivisor = 10.0f;
    customThemeMenu.marginYDivisor = 4.5f;
    customThemeMenu.rowInsetDivisor = 2.0f;
    for (auto* row : { &customThemeMenu.backgroundRow, &customThemeMenu.textRow, &customThemeMenu.dimmedRow,
                       &customThemeMenu.accentRow })
        row->fontHeightDivisor = 1.2f;
    customThemeMenu.setBounds (0, 0, width, height);

    versionArea = area.removeFromTop ((int) ((float) area.getHeight() / 5.0f));
    versionLabel.setFont (QM::getUIFont ((float) versionArea.getHeight() * 0.5f));

    const auto shiftLeft = (int) ((float) area.getWidth() / 60.0f);
    const auto textIndent = (int) ((float) area.getWidth() / 12.0f);
    // The version strip is already off, so this is a seventh of the remaining four fifths. A panel
    // area 350 high gives 70 to the version and 40 to a row, and the four rows leave 120 for the
    // logo.
    const auto rowHeight = (int) ((float) area.getHeight() / 7.0f);
    const auto labelWidth = juce::jmin (area.getWidth(), (int) ((float) area.getWidth() / 3.5f));

    const auto themeRow = takeRow (area, rowHeight, shiftLeft);
    const auto fpsRow = takeRow (area, rowHeight, shiftLeft);

    guiLabelArea = themeRow.withTrimmedLeft (textIndent).withWidth (labelWidth);
    // Kept without the inset as well, because the gear button's square is measured from it further
    // down.
    const auto fullThemeBoxArea = themeRow.withTrimmedLeft (labelWidth);
    fpsLabelArea = fpsRow.withTrimmedLeft (textIndent).withWidth (labelWidth);
    themeBoxArea = insetBox (fullThemeBoxArea);
    fpsBoxArea = insetBox (fpsRow.withTrimmedLeft (labelWidth));

    const auto rowFont = QM::getUIFont ((float) rowHeight / 1.7f);
    for (auto* label : { &guiLabel, &fpsLabel, &animLabel, &hardClipLabel })
        label->setFont (rowFont);

    const auto rightMargin = (int) ((float) area.getWidth() / 27.0f);
    auto animRow = takeRow (area, rowHeight, shiftLeft);
    // Lowers this row alone, by 2 pixels at a height of 40; the next row is cut from the area and
    // does not move with it.
    animRow = animRow.translated (0, (int) ((float) animRow.getHeight() / 15.0f));
    layOutTickBoxRow (animRow, rightMargin, textIndent, animLabelArea, animToggleArea);
    layOutTickBoxRow (takeRow (area, rowHeight, shiftLeft), rightMargin, textIndent, hardClipLabelArea, hardClipToggleArea);

    // Takes whatever the four rows left over. From a height of 120, 17 pixels come off at the top
    // and at the bottom, and the remaining 86 then move up by 7.
    logoLinksArea = area.reduced ((int) ((float) area.getWidth() / 6.0f), (int) ((float) area.getHeight() / 7.0f));
    logoLinksArea = logoLinksArea.translated (0, -(int) ((float) logoLinksArea.getHeight() / 12.0f));
    logo.linkWidthDivisor = 2.45f;
    logo.dividerInsetDivisor = 6.0f;

    // The button's square: in practice the row's height, at the right of the full box area.
    const auto boxWidth = fullThemeBoxArea.getWidth();
    const auto rowH = (float) themeRow.getHeight();
    const auto side = juce::jmin (boxWidth, (int) ((float) boxWidth / ((float) boxWidth / rowH)));
    // With a row 40 high and a box area 300 wide, the square has a side of 40, moves 26 to the
    // left and loses 11 on each side, which leaves a gear of 18 by 18.
    customThemeButtonArea = juce::Rectangle<int> (fullThemeBoxArea.getRight() - side, themeRow.getY(), side, side)
                                .translated (-(int) ((float) boxWidth / 11.5f), 0)
                                .reduced ((int) ((float) side / 3.5f));

    versionLabel.setBounds (versionArea);
    guiLabel.setBounds (guiLabelArea);
    themeBox.setBounds (themeBoxArea);
    customThemeButton.setBounds (customThemeButtonArea);
    fpsLabel.setBounds (fpsLabelArea);
    fpsBox.setBounds (fpsBoxArea);
    animLabel.setBounds (animLabelArea);
    animToggle.setBounds (animToggleArea);
    hardClipLabel.setBounds (hardClipLabelArea);
    hardClipToggle.setBounds (hardClipToggleArea);
    logo.setBounds (logoLinksArea);

    // Must follow the setBounds calls, since the fonts are derived from the theme box's new
    // height.
    styleDropdownLook (themeBoxLook);
    styleDropdownLook (fpsBoxLook);
}

//==============================================================================
void SettingsPanel::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme (*processor);

    // Choosing a theme changes an index and asks for a repaint, so this is where the new colours
    // are picked up. A parent paints before its children, so they draw with them in the same pass.
    setPanelColours (theme.background, theme.dimmed);
    QM::OverlayPanel::paint (g);

    for (auto* look : { &fpsBoxLook, &themeBoxLook })
    {
        look->backgroundColour = theme.background;
        look->foregroundColour = theme.text;
    }

    // JUCE signals a colour change only when the value differs, so setting the same colours again
    // on a later paint does not trigger another repaint.
    for (auto* label : { &guiLabel, &fpsLabel, &animLabel, &hardClipLabel })
        label->setColour (juce::Label::textColourId, theme.text);
    versionLabel.setColour (juce::Label::textColourId, theme.dimmed);

    logo.textColour = theme.text;
    logo.accentColour = theme.accent;
    tickBoxLook.colour = theme.text;

    customThemeMenu.setPanelColours (theme.background, theme.dimmed);
    customThemeMenu.themeColours = { theme.background, theme.text, theme.dimmed, theme.accent };

    setPathButtonColours (customThemeLook, theme.text, theme.accent);
}
