/*
 * Tracks whether a drag is open, so that destruction in mid-drag can still close the parameter's
 * gesture.
 */
#include "kit/SliderBinding.h"

namespace QM
{
    // The ID must name an existing parameter, as the lookup's result is dereferenced.
    SliderBinding::SliderBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                                  juce::Slider& sliderToBind)
        : slider (sliderToBind),
          parameter (*state.getParameter (parameterID)),
          attachment (state, parameterID, sliderToBind)
    {
        slider.addListener (this);
    }

    SliderBinding::~SliderBinding()
    {
        slider.removeListener (this);

        if (dragging)
            parameter.endChangeGesture();
    }
}
