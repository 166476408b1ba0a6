#pragma once

#include "editor/CutoffLabel.h"
#include "engine/ColourTheme.h"
#include "kit/FrequencyVisualizer.h"
#include "kit/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class KorvaneAudioProcessor;

// The live spectrum of the processor's output with one draggable line per active
// crossover and an editable frequency label on top of each line.
class SpectrumDrawer : public juce::Component
{
public:
    // One crossover's line and label.
    struct CutoffHandle
    {
        // valueChanged receives the parameter's stored value (0..1) on the message thread.
        CutoffHandle (KorvaneAudioProcessor& processor, juce::RangedAudioParameter& parameter,
                      std::function<void (float)> valueChanged);

        juce::Rectangle<int> lineBounds;
        juce::Rectangle<int> labelBounds;
        CutoffLabel label;
        QM::ParameterBinding attachment;
        bool visible = true; // drawn and hit only while set
    };

    explicit SpectrumDrawer (KorvaneAudioProcessor& processor);
    ~SpectrumDrawer() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    // A change of the band count: shows the handles of the crossovers in use for n bands
    // and, when that adds a crossover, pushes the lower cutoffs below the higher ones.
    void setNumBands (int n);
    // After stored values were loaded: shows the handles for the stored band count and
    // places every line at its cutoff, moving no parameter.
    void resync();
    // Limits a handle's x between its neighbours and the edges.
    void constrainHandle (const CutoffHandle& handle, int& x) const;
    // Places a dragged handle at x, limited, and returns the normalised cutoff of its pixel.
    float moveHandle (CutoffHandle& handle, int x);

    int getNumBands() const noexcept { return numBands; }
    int getHandleGap() const noexcept { return handleGap; }
    const CutoffHandle* getDraggedHandle() const noexcept { return draggedHandle; }

    KorvaneAudioProcessor* processor;
    // The editor's timer drives its frames.
    QM::FrequencyVisualizer visualizer;
    CutoffHandle lowHandle, midHandle, highHandle;

private:
    bool pullSample (float& sample);
    static float valueOf (const CutoffHandle& handle);
    int pixelOf (float value) const;
    void followParameter (CutoffHandle& handle, float value);
    void placeHandle (CutoffHandle& handle, int x);
    void bandCountChanged (int n);
    void showBandCount (int n);
    void pushBelow (CutoffHandle& lower, float limit);
    const ColourTheme& currentTheme() const;

    juce::Rectangle<float> drawArea;
    float drawWidth = 0.0f, drawHeight = 0.0f;
    bool laidOut = false;
    int numBands = 4;
    CutoffHandle* draggedHandle = nullptr;
    int handleGap = 0;
    // Finished loads of stored values as of the last resync; a band count that arrives
    // while a load is running or not yet resynced is loaded, not changed.
    unsigned resyncedLoads;
    QM::ParameterBinding numBandsAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumDrawer)
};
