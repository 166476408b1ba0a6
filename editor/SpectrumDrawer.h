#pragma once

#include "editor/CutoffLabel.h"
#include "engine/ColourTheme.h"
#include "kit/ChangeGesture.h"
#include "kit/FrequencyVisualizer.h"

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
        // valueChanged receives the parameter's new value (0..1) on the message thread.
        CutoffHandle (KorvaneAudioProcessor& processor, const char* parameterId,
                      std::function<void (float)> valueChanged);

        const char* parameterId;
        juce::Rectangle<int> lineBounds;
        juce::Rectangle<int> labelBounds;
        CutoffLabel label;
        juce::ParameterAttachment attachment;
        // A drag's gesture, ended by the release or by the handle's end.
        QM::ChangeGesture gesture;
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

    // Shows the handles of the crossovers in use for n bands and, when that adds a
    // crossover, pushes the lower cutoffs below the higher ones.
    void setNumBands (int n);
    // Limits a handle's x between its neighbours and the edges.
    void constrainHandle (const CutoffHandle& handle, int& x) const;
    // Places a handle at x, limited, and returns the normalised cutoff of its pixel.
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
    float rawValue (const char* parameterId) const;
    int pixelOf (float value) const;
    void followParameter (CutoffHandle& handle, float value);
    void pushBelow (CutoffHandle& lower, float limit);
    const ColourTheme& currentTheme() const;

    juce::Rectangle<float> drawArea;
    float drawWidth = 0.0f, drawHeight = 0.0f;
    bool laidOut = false;
    int numBands = 4;
    CutoffHandle* draggedHandle = nullptr;
    int handleGap = 0;
    juce::ParameterAttachment numBandsAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumDrawer)
};
