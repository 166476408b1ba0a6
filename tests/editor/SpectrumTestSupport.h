/*
 * Lets the spectrum tests write cutoffs and the band count in plain units and see what reaches a
 * parameter's listeners. The cutoffs are written one by one, low first, and nothing here keeps
 * them in order or apart.
 */
#pragma once

#include "engine/KorvaneAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace spectrumtest
{
    // Records the change gestures of one parameter: true for a begin, false for an end.
    class GestureRecorder : private juce::AudioProcessorParameter::Listener
    {
    public:
        // The id has to name an existing parameter, as the pointer found for it is dereferenced at
        // once.
        GestureRecorder (KorvaneAudioProcessor& processor, const juce::String& id)
            : parameter (*processor.parameters.getParameter (id))
        {
            parameter.addListener (this);
        }

        // The parameter belongs to the processor, so a recorder has to be destroyed before the
        // processor is.
        ~GestureRecorder() override { parameter.removeListener (this); }

        std::vector<bool> gestures;
        int valueChanges = 0;

    private:
        void parameterValueChanged (int, float) override { ++valueChanges; }
        void parameterGestureChanged (int, bool starting) override { gestures.push_back (starting); }

        juce::AudioProcessorParameter& parameter;
    };

    inline float rawValue (KorvaneAudioProcessor& processor, const char* id)
    {
        return processor.parameters.getRawParameterValue (id)->load();
    }

    inline void setCutoffs (KorvaneAudioProcessor& processor, float low, float mid, float high)
    {
        processor.setParameterPlainValue (ParameterIds::lowBandCutoff, low);
        processor.setParameterPlainValue (ParameterIds::midBandCutoff, mid);
        processor.setParameterPlainValue (ParameterIds::highBandCutoff, high);
    }

    inline void setBandCount (KorvaneAudioProcessor& processor, int count)
    {
        processor.setParameterPlainValue (ParameterIds::numBands, (float) count);
    }
}
