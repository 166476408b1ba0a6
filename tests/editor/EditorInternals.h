/*
 * Lets the tests look inside the editor, its lock manager and its bottom bar, and run the message
 * loop briefly. The editor and bottom bar wrappers keep only a reference and read the members at
 * each call, so they follow later changes but must not outlive the object they wrap. The lock
 * manager's wrapper has no state and is given its object with the call.
 */
#pragma once

#include "editor/BottomBar.h"
#include "editor/KorvaneAudioProcessorEditor.h"
#include "editor/LockManager.h"

// The editor's parameter rules answer a change on the message thread once the change is
// over; this runs the message loop long enough for them to act.
inline void letParameterRulesAct()
{
    // Blocks for 20 ms and must be called on the message thread. It returns when the time is up,
    // whether or not further messages are waiting.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// Read access to the editor's layout, state and parts, for the unit tests.
struct KorvaneAudioProcessorEditorInternals
{
    explicit KorvaneAudioProcessorEditorInternals (KorvaneAudioProcessorEditor& e) : editor (e) {}

    // Bands count from 0. The index is cast to size_t, so a negative band would turn into a huge
    // index instead of wrapping to the last one.
    juce::Rectangle<int> bandPanelBounds (int band) const { return editor.bandPanelBounds[(size_t) band]; }
    juce::Rectangle<int> spectrumBounds() const { return editor.spectrumBounds; }
    juce::Rectangle<int> topBarBounds() const { return editor.topBarBounds; }
    juce::Rectangle<int> bottomBarBounds() const { return editor.bottomBarBounds; }
    // A const method can hand out a mutable component because const covers the wrapper's
    // reference, not the editor behind it.
    juce::Component& bandPanel (int band) const { return editor.bandPanels[(size_t) band]; }
    SpectrumAnalyzer& spectrum() const { return editor.spectrumAnalyzer; }
    TopBar& topBar() const { return editor.topBar; }
    juce::Component& bottomBar() const { return editor.bottomBar; }
    SettingsPanel& settingsPanel() const { return editor.settingsPanel; }
    int frameRate() const { return editor.frameRate; }
    bool animateCurves() const { return editor.animateCurves; }
    QM::PreferencesStore& preferences() const { return editor.preferences; }
    const LockManager& lockManager() const { return editor.lockManager; }
    bool bypassCoverOn() const { return editor.bypassCoverOn; }
    float lastAnalyserRate() const { return editor.lastAnalyserRate; }
    // Despite the const, this call and the next one act on the editor and can change its state.
    void toggleSettingsPanel() const { editor.toggleSettingsPanel(); }
    void themeChanged() const { editor.themeChanged(); }

    KorvaneAudioProcessorEditor& editor;
};

struct LockManagerInternals
{
    // Snapshots are indexed by parameter type first and band second, with the enum's value used
    // directly as the first index.
    static float snapshot (const LockManager& lock, LockManager::BandParamType type, int band)
    {
        return lock.snapshots[(size_t) type][(size_t) band];
    }
};

struct BottomBarInternals
{
    explicit BottomBarInternals (BottomBar& b) : bar (b) {}

    // The areas are returned as copies, so a rectangle kept by a test stays as it was when the bar
    // is laid out again; fetch it anew after a resize.
    juce::Rectangle<int> bandLockArea() const { return bar.bandLockArea; }
    juce::Rectangle<int> masterAutoGainArea() const { return bar.masterAutoGainArea; }
    juce::Rectangle<int> masterInputArea() const { return bar.masterInputArea; }
    juce::Rectangle<int> oversamplingArea() const { return bar.oversamplingArea; }
    juce::Rectangle<int> masterOutputArea() const { return bar.masterOutputArea; }
    juce::Rectangle<int> masterMixArea() const { return bar.masterMixArea; }
    const juce::Path& separatorPath() const { return bar.separatorPath; }
    float separatorThickness() const { return bar.separatorStroke.getStrokeThickness(); }
    juce::Slider& masterInputSlider() const { return bar.masterInputSlider; }
    juce::Slider& oversamplingSlider() const { return bar.oversamplingSlider; }
    juce::Slider& masterOutputSlider() const { return bar.masterOutputSlider; }
    juce::Slider& masterMixSlider() const { return bar.masterMixSlider; }
    juce::ToggleButton& bandLockToggle() const { return bar.bandLockToggle; }
    juce::ToggleButton& masterAutoGainToggle() const { return bar.masterAutoGainToggle; }

    BottomBar& bar;
};
