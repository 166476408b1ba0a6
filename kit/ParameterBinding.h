#pragma once

#include "kit/ChangeGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace QM
{
    // Hears one parameter on the message thread and writes it with host notification.
    //
    // What a listener is told is the value a host sent, which may be NaN or inf; the
    // parameter itself keeps a readable one. So the callback always receives the plain
    // value the parameter holds when the change is delivered, never the value sent: at
    // once on the message thread, else from there shortly after. A gesture still open
    // when the binding goes away (its control destroyed mid-drag) is ended then.
    class ParameterBinding : private juce::AudioProcessorParameter::Listener,
                             private juce::AsyncUpdater
    {
    public:
        ParameterBinding (juce::RangedAudioParameter& parameter, std::function<void (float plainValue)> onChange);
        ~ParameterBinding() override;

        // Calls back with the stored value now.
        void sendInitialUpdate();
        float plainValue() const;

        void beginGesture();
        void setValueAsPartOfGesture (float plainValue);
        void endGesture();
        void setValueAsCompleteGesture (float plainValue);

        juce::RangedAudioParameter& parameter;

    private:
        void parameterValueChanged (int parameterIndex, float sentValue) override;
        void parameterGestureChanged (int, bool) override {}
        void handleAsyncUpdate() override;
        std::function<void (float)> onChange;
        ChangeGesture gesture;
    };

    // The plain value a parameter holds.
    float storedPlainValue (const juce::RangedAudioParameter& parameter);

    // One complete host gesture setting a plain value, when it differs from the stored one.
    void setAsCompleteGesture (juce::RangedAudioParameter& parameter, float plainValue);
}
