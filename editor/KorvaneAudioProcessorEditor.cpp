#include "editor/KorvaneAudioProcessorEditor.h"

#include "editor/EditorColours.h"
#include "editor/LayoutProportions.h"
#include "engine/KorvaneAudioProcessor.h"

KorvaneAudioProcessorEditor::KorvaneAudioProcessorEditor (KorvaneAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      processor (processorToUse),
      toggleSettingsPanel ([this] { setSettingsPanelShown (! settingsPanel.isVisible()); }),
      themeChanged ([this] { loadCustomTheme(); }),
      bandPanels { {
          DistortionController (processorToUse, bandIds[0], &processorToUse.bandShaperStates[0], &animateCurves),
          DistortionController (processorToUse, bandIds[1], &processorToUse.bandShaperStates[1], &animateCurves),
          DistortionController (processorToUse, bandIds[2], &processorToUse.bandShaperStates[2], &animateCurves),
          DistortionController (processorToUse, bandIds[3], &processorToUse.bandShaperStates[3], &animateCurves),
      } },
      spectrumAnalyzer (processorToUse),
      preferences ("Korvane"),
      windowSize (*this, preferences, { minimumWidth, maximumWidth, minimumHeight }),
      lockManager (processorToUse),
      topBar (processorToUse, toggleSettingsPanel),
      bottomBar (processorToUse),
      settingsPanel (processorToUse, preferences, themeChanged),
      soloReset (*processorToUse.parameterObjects.numBands, [this] (float value) { numBandsChanged (value); }),
      attackReleaseLinks { {
          AttackReleaseLink (processorToUse, bandIds[0]),
          AttackReleaseLink (processorToUse, bandIds[1]),
          AttackReleaseLink (processorToUse, bandIds[2]),
          AttackReleaseLink (processorToUse, bandIds[3]),
      } },
      bypassAllAttachment (*processorToUse.parameterObjects.bypassAll, [this] (float value) { bypassAllChanged (value); })
{
    // Built before the links, as in declaration order, but its first update belongs to
    // construction too: opening with fewer bands clears the solo of the hidden ones.
    soloReset.sendInitialUpdate();

    setResizable (true, true);

    auto& limits = *getConstrainer();
    limits.setMinimumWidth (minimumWidth);
    limits.setMaximumWidth (maximumWidth);
    limits.setMinimumHeight (minimumHeight);
    limits.setFixedAspectRatio (2.0);

    // A damaged or hand-edited width opens at the nearest size within the constrainer's limits:
    // below twice the minimum height, the height would fall under its minimum.
    const auto width = juce::jlimit (juce::jmax (minimumWidth, 2 * minimumHeight), maximumWidth,
                                     preferences.read (QM::PreferencesStore::width));
    setSize (width, truncated ((float) width * 0.5f));

    settingsPanel.onDisplayChoicesChanged = [this] { takeDisplayChoices(); };
    takeDisplayChoices();
    startRefreshTimer();

    for (auto& panel : bandPanels)
    {
        panel.onEditorRepaintNeeded = [this] { repaint(); };
        addAndMakeVisible (panel);
    }
    addAndMakeVisible (spectrumAnalyzer);
    addAndMakeVisible (topBar);
    addAndMakeVisible (bottomBar);
    addAndMakeVisible (settingsPanel);
    setSettingsPanelShown (false);

    bypassAllAttachment.sendInitialUpdate();

    const auto colours = loadCustomTheme();
    settingsPanel.customThemeMenu.setColours (juce::Colour (colours.background), juce::Colour (colours.text),
                                              juce::Colour (colours.dimmed), juce::Colour (colours.accent));
}

KorvaneAudioProcessorEditor::~KorvaneAudioProcessorEditor() = default;

void KorvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (currentTheme (processor).background);
}

void KorvaneAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    if (! bypassCoverOn)
        return;

    const auto& theme = currentTheme (processor);
    g.fillAll (theme.background.withAlpha ((juce::uint8) 0x80));

    // The title stays uncovered where the top bar draws it, and a click on it there
    // switches the bypass off again.
    g.setFont (topBar.titleFont);
    g.setColour (theme.text);
    g.drawText ("Korvane", topBar.titleArea.translated (topBarBounds.getX(), topBarBounds.getY()).toFloat(),
                juce::Justification::centred, true);
}

void KorvaneAudioProcessorEditor::resized()
{
    // Whatever size a host imposes, the layout keeps to an allowed one.
    layoutArea = windowSize.layoutArea();
    const auto width = layoutArea.getWidth();
    const auto height = layoutArea.getHeight();

    settingsPanel.setBounds (layoutArea);

    layoutArea.removeFromBottom (truncated ((float) height / 35.0f));

    bottomBarBounds = layoutArea.removeFromBottom (truncated ((float) layoutArea.getHeight() / 14.0f));
    bottomBar.setBounds (bottomBarBounds);

    const auto bandRow = layoutArea.removeFromBottom (truncated ((float) layoutArea.getHeight() / 2.5f));
    const auto rowHeight = bandRow.getHeight();
    auto row = bandRow.reduced (truncated ((float) width / 50.0f), truncated ((float) rowHeight / 20.0f))
                   .translated (0, -truncated ((float) rowHeight / 15.0f));

    // A quarter of the row, then a third, a half and all of what is left.
    for (int band = 0; band < maxBandCount; ++band)
    {
        const auto column = row.removeFromLeft (truncated ((float) row.getWidth() / (float) (maxBandCount - band)));
        bandPanelBounds[(size_t) band] = column.reduced (truncated ((float) column.getWidth() / 14.0f), 0);
        bandPanels[(size_t) band].setBounds (bandPanelBounds[(size_t) band]);
    }

    const auto spectrumStrip = layoutArea.removeFromBottom (truncated ((float) layoutArea.getHeight() / 1.3f));
    spectrumBounds = spectrumStrip.reduced (truncated ((float) width / 80.0f),
                                            truncated ((float) spectrumStrip.getHeight() / 12.0f));
    spectrumAnalyzer.setBounds (spectrumBounds);

    const auto topStrip = layoutArea.reduced (truncated ((float) width / 60.0f), 0);
    topBarBounds = topStrip.translated (0, truncated ((float) topStrip.getHeight() / 25.0f));
    topBar.setBounds (topBarBounds);
}

void KorvaneAudioProcessorEditor::timerCallback()
{
    if (storedValuesToResync())
        resync();

    const auto sampleRate = processor.currentSampleRate.load();
    if (! (sampleRate == lastAnalyserRate))
    {
        lastAnalyserRate = sampleRate;
        spectrumAnalyzer.drawer.visualizer.setSampleRate (sampleRate);
    }

    // With animation off, a curve is drawn again only when something it shows changed.
    for (auto& panel : bandPanels)
        if (panel.redrawsEveryFrame())
            panel.repaint();

    // One analyser frame: drains the processor's analyser queue and redraws the curve.
    spectrumAnalyzer.drawer.visualizer.update();
}

// Once the processor is prepared, and again after every load of stored values (a state
// restore, a preset) on whichever thread it ran, once it is over.
bool KorvaneAudioProcessorEditor::storedValuesToResync() const
{
    const auto& loads = processor.storedValueLoads;
    return processor.readyForEditor.load() && ! loads.isLoading()
           && resyncedLoads != std::optional<unsigned> (loads.finishedLoads());
}

// What every view takes in from the processor outside its parameters' own callbacks.
void KorvaneAudioProcessorEditor::resync()
{
    const auto firstResync = ! resyncedLoads.has_value();
    resyncedLoads = processor.storedValueLoads.finishedLoads();
    topBar.presetSelector.syncWithProcessorState();

    // After a load the lock may have taken its snapshot already, before an edit that
    // followed at once; a fresh one now would swallow that edit.
    if (firstResync)
        lockManager.storeValues();
    else
        lockManager.storeValuesAfterLoad();

    settingsPanel.refreshHardClipToggle();
    spectrumAnalyzer.drawer.resync();
    resetHiddenSolos ((int) soloReset.plainValue());
}

void KorvaneAudioProcessorEditor::showBandCount (int bandCount)
{
    if (bandCount == shownBandCount)
        return;

    shownBandCount = bandCount;

    // Any count outside 1 to 3 shows all four bands.
    const auto activeCount = bandCount >= 1 && bandCount < maxBandCount ? bandCount : maxBandCount;

    for (int band = 0; band < maxBandCount; ++band)
    {
        if (band < activeCount)
            bandPanels[(size_t) band].activate();
        else
            bandPanels[(size_t) band].deactivate();
    }

    repaint();
}

KorvaneAudioProcessorEditor::CustomColours KorvaneAudioProcessorEditor::loadCustomTheme()
{
    using Store = QM::PreferencesStore;
    auto& custom = processor.colourThemes.back();

    custom.accent = preferences.readColour (Store::customThemeAccent);
    custom.dimmed = preferences.readColour (Store::customThemeDimmed);
    custom.text = preferences.readColour (Store::customThemeText);
    custom.background = preferences.readColour (Store::customThemeBackground);

    repaint();
    return { custom.background.getARGB(), custom.text.getARGB(), custom.dimmed.getARGB(), custom.accent.getARGB() };
}

void KorvaneAudioProcessorEditor::bypassAllChanged (float value)
{
    bypassCoverOn = value != 0.0f;
    repaint();
}

void KorvaneAudioProcessorEditor::numBandsChanged (float value)
{
    const auto bandCount = (int) value;
    showBandCount (bandCount);

    // A loaded band count waits for the load's other values: the resync clears the solos
    // it hides, whichever thread loaded them and in whatever order they arrived.
    const auto& loads = processor.storedValueLoads;
    if (! (resyncedLoads.has_value() ? loads.loadedSince (*resyncedLoads) : loads.isLoading()))
        resetHiddenSolos (bandCount);
}

void KorvaneAudioProcessorEditor::resetHiddenSolos (int bandCount)
{
    // Band 1 is always shown, so its solo is never touched.
    for (int band = maxBandCount - 1; band >= 1; --band)
        if (bandCount < band + 1)
            processor.setParameterPlainValue (bandParameterId (ParameterIds::solo, band), 0.0f);
}

void KorvaneAudioProcessorEditor::setSettingsPanelShown (bool shown)
{
    QM::setShownAndClickable (settingsPanel, shown);
}

void KorvaneAudioProcessorEditor::takeDisplayChoices()
{
    if (settingsPanel.frameRateChoice != frameRate)
    {
        frameRate = settingsPanel.frameRateChoice;
        startRefreshTimer();
    }

    animateCurves = settingsPanel.animateChoice;

    for (auto& panel : bandPanels)
        panel.repaint();
}

void KorvaneAudioProcessorEditor::startRefreshTimer()
{
    if (frameRate > 0)
    {
        spectrumAnalyzer.drawer.visualizer.setFrameRate ((float) frameRate);
        startTimer (1000 / frameRate);
    }
    else
        stopTimer();
}
