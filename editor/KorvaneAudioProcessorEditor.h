#pragma once

#include "editor/AttackReleaseLink.h"
#include "editor/BottomBar.h"
#include "editor/DistortionController.h"
#include "editor/LockManager.h"
#include "editor/SettingsPanel.h"
#include "editor/SpectrumAnalyzer.h"
#include "editor/TopBar.h"
#include "editor/WindowSizeKeeper.h"
#include "engine/parameters/ParameterIds.h"
#include "kit/PreferencesStore.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>

class KorvaneAudioProcessor;

// The plug-in's editor window: four band panels, the spectrum display, the top and
// bottom bars and the settings overlay, laid out in proportion to a 2:1 window that
// the host can resize and that reopens at its last width. Its timer animates the band
// panels and carries the processor's published values into the interface; it also
// holds the editor-side parameter rules (band lock, attack/release exclusion, solo
// reset). Message thread only.
class KorvaneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Timer
{
public:
    static constexpr int minimumWidth = 500;
    static constexpr int maximumWidth = 1500;
    static constexpr int minimumHeight = 251;

    explicit KorvaneAudioProcessorEditor (KorvaneAudioProcessor& processor);
    ~KorvaneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    struct CustomColours
    {
        juce::uint32 background, text, dimmed, accent;
    };

    // Reads the custom colours from the preferences into the last ("Custom") theme,
    // whichever theme is current, and repaints.
    CustomColours loadCustomTheme();

private:
    // Lets the unit tests read the layout and the timer's state.
    friend struct KorvaneAudioProcessorEditorInternals;

    void bypassAllChanged (float value);
    void numBandsChanged (float value);
    void showBandCount (int bandCount);
    void resetHiddenSolos (int bandCount);
    bool storedValuesToResync() const;
    void resync();
    void setSettingsPanelShown (bool shown);
    void startRefreshTimer();
    void takeDisplayChoices();

    KorvaneAudioProcessor& processor;
    // Declared and set before every member that is handed them, so none ever holds an
    // empty or unfinished function. The top bar's settings button calls the first, the
    // custom-theme menu the second after it has stored new custom colours.
    const std::function<void()> toggleSettingsPanel;
    const std::function<void()> themeChanged;
    // Finished loads of stored values that every view has taken in; none before the
    // first tick that finds the processor prepared.
    std::optional<unsigned> resyncedLoads;
    int frameRate = 60;
    bool animateCurves = true;
    float lastAnalyserRate = 0.0f;
    std::array<DistortionController, maxBandCount> bandPanels;
    SpectrumAnalyzer spectrumAnalyzer;
    QM::PreferencesStore preferences;
    WindowSizeKeeper windowSize;
    LockManager lockManager;
    TopBar topBar;
    BottomBar bottomBar;
    SettingsPanel settingsPanel;
    int shownBandCount = maxBandCount;
    juce::Rectangle<int> layoutArea;
    std::array<juce::Rectangle<int>, maxBandCount> bandPanelBounds;
    juce::Rectangle<int> spectrumBounds, topBarBounds, bottomBarBounds;
    // The band count: shows the band panels and clears the solo of the bands above it.
    QM::ParameterBinding soloReset;
    std::array<AttackReleaseLink, maxBandCount> attackReleaseLinks;
    QM::ParameterBinding bypassAllAttachment;
    bool bypassCoverOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvaneAudioProcessorEditor)
};
