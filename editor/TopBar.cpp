/*
 * Wires up, lays out and colours the row of controls at the top of the editor. The constructor
 * ties the controls to parameters, the randomiser or a callback, and the band count comes back
 * through its binding to choose an icon. Resizing cuts the bounds into areas, mostly as fractions
 * of the width that earlier cuts left, so the order of the cuts shapes the result. Painting reads
 * the theme afresh and hands its colours to the looks the child controls draw with.
 */
#include "editor/TopBar.h"

#include "editor/ControlIcons.h"
#include "editor/EditorColours.h"
#include "editor/LayoutProportions.h"
#include "editor/PresetParameterIds.h"
#include "engine/KorvaneAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "kit/UIFont.h"

//==============================================================================
TopBar::TextButtonsLook::TextButtonsLook (KorvaneAudioProcessor& processorToUse) : processor (&processorToUse) {}

// One look serves both toggles and tells them apart by component ID: "S" is the slope, and any
// other ID is drawn as linear phase.
void TopBar::TextButtonsLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto& theme = currentTheme (*processor);
    const auto on = button.getToggleState();
    const auto isSlope = button.getComponentID() == "S";

    const auto text = isSlope ? juce::String (on ? "12" : "24") + " dB/oct" : juce::String ("Lin-Phase");
    // Either slope is a setting in its own right, so its text keeps the full colour in both
    // states.
    g.setColour (isSlope || on ? theme.text : theme.dimmed);
    g.setFont (QM::getUIFont ((float) button.getHeight() / 1.1f));
    g.drawText (text, button.getLocalBounds().toFloat(), juce::Justification::centred, true);
}

//==============================================================================
TopBar::TopBar (KorvaneAudioProcessor& processorToUse, std::function<void()> onSettingsClickedToUse)
    : processor (processorToUse),
      onSettingsClicked (std::move (onSettingsClickedToUse)),
      bandCountAttachment (*processor.parameterObjects.numBands,
                           [this] (float plainValue) { updateBandCountIcon ((int) plainValue); }),
      randomizer (processor.parameters, [] {}),
      presetParameterIds (makePresetParameterIds()),
      presetSelector (processor.storedValueLoads, "Korvane", processor.parameters, presetParameterIds,
                      processor.presetIdentity, JucePlugin_VersionString, [] {}, ""),
      textButtonsLook (processor)
{
    // A JUCE component does not own its look, so each look set in this constructor is a member
    // declared before its button and destroyed after it.
    bandCountButton.setLookAndFeel (&bandCountLook);
    addAndMakeVisible (bandCountButton);
    bandCountAttachment.sendInitialUpdate();
    bandCountButton.onClick = [this] { cycleBandCount(); };

    presetSelector.boxLook.textInsetDivisor = 30.0f;
    presetSelector.boxLook.itemInsetDivisor = 20.0f;
    addAndMakeVisible (presetSelector);

    settingsLook.icon = makeGearIcon();
    settingsButton.setLookAndFeel (&settingsLook);
    // Calling an empty std::function throws, so the constructor has to be given a real callback.
    settingsButton.onClick = [this] { onSettingsClicked(); };
    addAndMakeVisible (settingsButton);

    // Without this ID drawToggleButton would label the slope toggle "Lin-Phase".
    slopeToggle.setComponentID ("S");
    slopeToggle.setLookAndFeel (&textButtonsLook);
    slopeAttachment = std::make_unique<QM::ButtonBinding> (*processor.parameterObjects.softerMultibandSlope, slopeToggle);
    addAndMakeVisible (slopeToggle);

    linearPhaseToggle.setComponentID ("L");
    linearPhaseToggle.setLookAndFeel (&textButtonsLook);
    linearPhaseAttachment = std::make_unique<QM::ButtonBinding> (*processor.parameterObjects.linearPhase, linearPhaseToggle);
    addAndMakeVisible (linearPhaseToggle);

    randomiseLook.icon = makeRandomiseIcon();
    randomiseButton.setLookAndFeel (&randomiseLook);
    randomiseButton.onClick = [this] { randomizer.randomize(); };
    addAndMakeVisible (randomiseButton);
}

// Members are destroyed in reverse order of declaration, so the toggle bindings go before the
// toggles they were made for.
TopBar::~TopBar() = default;

// Keeps the count as well as the icon, so the next click steps on from the value the binding last
// reported.
void TopBar::updateBandCountIcon (int count)
{
    bandCount = count;
    bandCountLook.icon = makeBandCountIcon (count);
}

void TopBar::cycleBandCount()
{
    bandCount = bandCount == 4 ? 1 : bandCount + 1;
    // The icon is left to the binding's callback, which receives the new value.
    bandCountAttachment.setValueAsCompleteGesture ((float) bandCount);
}

//==============================================================================
void TopBar::mouseUp (const juce::MouseEvent& event)
{
    // The point of release decides: a press on the title that is dragged off it switches nothing.
    if (! titleArea.toFloat().contains (event.position))
        return;

    // Switched without a gesture, as a click of the title is no drag of a control.
    const auto bypassed = QM::storedPlainValue (*processor.parameterObjects.bypassAll);
    processor.setParameterPlainValue (ParameterIds::bypassAll, bypassed == 0.0f ? 1.0f : 0.0f);
}

void TopBar::resized()
{
    const auto height = getHeight();
    layoutArea = getLocalBounds();

    // withY moves the area without changing its height, so everything cut from it sits lower too,
    // by 5 pixels at a height of 85.
    auto area = layoutArea.withY (truncated ((float) height / 17.0f));
    // Each divisor applies to the width still left: of 940 pixels the title takes 200, and the
    // band count then takes 740 / 5.5, which is 134.
    titleArea = area.removeFromLeft (truncated ((float) area.getWidth() / 4.7f));
    area = area.withY (area.getY() + truncated ((float) height / 40.0f));

    // Insets are measured on the full height: at 60 with divisor 6 a strip moves down 10 and
    // becomes 40 tall, never less than 0.
    const auto verticalInset = [height] (juce::Rectangle<int> strip, float divisor)
    {
        const auto inset = truncated ((float) height / divisor);
        return strip.withY (strip.getY() + inset).withHeight (juce::jmax (0, height - 2 * inset));
    };

    bandCountArea = verticalInset (area.removeFromLeft (truncated ((float) area.getWidth() / 5.5f)), 6.0f);

    auto toggleColumn = verticalInset (area.removeFromLeft (truncated ((float) area.getWidth() / 7.0f)), 5.0f);
    // The shift overlaps the band-count strip but stays in the margin trimmed from it below: at a
    // width of 940 it is 8 pixels against a margin of 14.
    toggleColumn = toggleColumn.translated (-truncated ((float) toggleColumn.getWidth() / 10.0f), 0);
    // The linear-phase toggle gets the remainder, including an odd pixel: a column 35 tall splits
    // into 17 and 18.
    slopeArea = toggleColumn.removeFromTop (truncated ((float) toggleColumn.getHeight() * 0.5f));
    linearPhaseArea = toggleColumn;

    settingsArea = area.removeFromRight (truncated ((float) area.getWidth() / 9.0f));
    // Reuses the settings width rather than a new fraction, so both strips start equally wide;
    // this must precede the trimming of settingsArea below.
    randomiseArea = area.removeFromRight (settingsArea.getWidth());

    presetArea = verticalInset (area, 3.5f);
    presetArea = presetArea.translated (-truncated ((float) presetArea.getWidth() / 150.0f), 0);

    // Trims both sides by the fraction, so a width of 90 with divisor 9 ends at 70. Applied after
    // all cuts, it leaves the neighbouring areas where they are.
    const auto insetBy = [] (juce::Rectangle<int> r, float widthDivisor, float heightDivisor)
    {
        return r.reduced (truncated ((float) r.getWidth() / widthDivisor), truncated ((float) r.getHeight() / heightDivisor));
    };

    bandCountArea = insetBy (bandCountArea, 9.0f, 6.0f);
    settingsArea = insetBy (settingsArea, 4.4f, 4.4f);
    randomiseArea = insetBy (randomiseArea, 4.4f, 4.0f);
    randomiseArea = randomiseArea.translated (truncated ((float) randomiseArea.getWidth() / 3.5f), 0);

    bandCountButton.setBounds (bandCountArea);
    slopeToggle.setBounds (slopeArea);
    linearPhaseToggle.setBounds (linearPhaseArea);

    // Fonts and proportions are set before setBounds, because JUCE calls a component's resized
    // from within setBounds when its size changes.
    const auto presetFont = QM::getUIFont ((float) presetArea.getHeight() / 1.45f);
    presetSelector.boxLook.boxFont = presetFont;
    presetSelector.boxLook.itemFont = presetFont;
    presetSelector.saveLook.font = presetFont;
    presetSelector.arrowAreaWidthDivisor = 7.0f;
    presetSelector.arrowInsetDivisor = 3.3f;
    presetSelector.arrowOffset = -(float) presetArea.getWidth() / 100.0f;
    presetSelector.boxLook.outlineDivisor = 8.5f;
    presetSelector.boxLook.cornerDivisor = 7.0f;
    presetSelector.saveLook.outlineDivisor = 8.5f;
    presetSelector.saveLook.cornerDivisor = 7.0f;

    presetSelector.setBounds (presetArea);
    settingsButton.setBounds (settingsArea);
    randomiseButton.setBounds (randomiseArea);

    titleFont = QM::getUIFont ((float) titleArea.getHeight() / 1.15f);
}

void TopBar::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme (processor);

    g.setColour (theme.text);
    g.setFont (titleFont);
    g.drawText ("Korvane", titleArea.toFloat(), juce::Justification::centred, true);

    // JUCE paints a component before its children, so colours set here are in place when the
    // buttons and the selector draw in the same pass.
    setPathButtonColours (bandCountLook, theme.text, theme.dimmed);
    setPathButtonColours (settingsLook, theme.text, theme.accent);
    setPathButtonColours (randomiseLook, theme.text, theme.accent);

    presetSelector.textColour = theme.text;
    presetSelector.backgroundColour = theme.background;
    presetSelector.accentColour = theme.accent;
    presetSelector.saveLook.lightColour = theme.background;
    presetSelector.saveLook.darkColour = theme.text;
    presetSelector.saveLook.activeColour = theme.accent;
    presetSelector.boxLook.backgroundColour = theme.background;
    presetSelector.boxLook.foregroundColour = theme.text;
    presetSelector.previousButton.setColours (theme.text, theme.text, theme.accent);
    presetSelector.nextButton.setColours (theme.text, theme.text, theme.accent);
}
