/*
 * Connects one parameter with a callback in both directions. Edits go out through the setters, and
 * every reported change comes back through parameterValueChanged to onChange on the message
 * thread. The callback gets the value stored at the moment of delivery, not the one that was
 * reported.
 */
#include "kit/ParameterBinding.h"

namespace QM
{
    float storedPlainValue (const juce::RangedAudioParameter& parameter)
    {
        return parameter.convertFrom0to1 (parameter.getValue());
    }

    void setAsCompleteGesture (juce::RangedAudioParameter& parameter, float plainValue)
    {
        const auto normalised = parameter.convertTo0to1 (plainValue);

        // An unchanged value returns before the gesture opens, so the host sees no empty gesture.
        if (parameter.getValue() == normalised)
            return;

        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (normalised);
        parameter.endChangeGesture();
    }

    ParameterBinding::ParameterBinding (juce::RangedAudioParameter& parameterToBind,
                                        std::function<void (float)> callback)
        : parameter (parameterToBind),
          onChange (std::move (callback)),
          gesture (parameterToBind)
    {
        parameter.addListener (this);
    }

    ParameterBinding::~ParameterBinding()
    {
        // Unregistering comes first: a change arriving after the cancel could otherwise queue a
        // new update for an object being destroyed.
        parameter.removeListener (this);
        cancelPendingUpdate();
    }

    void ParameterBinding::sendInitialUpdate()
    {
        // Runs the callback directly, before returning; the constructor does not call it.
        handleAsyncUpdate();
    }

    float ParameterBinding::plainValue() const
    {
        return storedPlainValue (parameter);
    }

    void ParameterBinding::beginGesture()
    {
        gesture.begin();
    }

    // Only a value that differs from the stored one is written, so a control's echo is not.
    void ParameterBinding::setValueAsPartOfGesture (float plainValue)
    {
        const auto normalised = parameter.convertTo0to1 (plainValue);

        if (parameter.getValue() != normalised)
            parameter.setValueNotifyingHost (normalised);
    }

    void ParameterBinding::endGesture()
    {
        gesture.end();
    }

    void ParameterBinding::setValueAsCompleteGesture (float plainValue)
    {
        setAsCompleteGesture (parameter, plainValue);
    }

    void ParameterBinding::parameterValueChanged (int, float)
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        {
            // The direct call below delivers the current value, so an update still queued from
            // another thread would only repeat it.
            cancelPendingUpdate();
            handleAsyncUpdate();
        }
        else
        {
            // Several triggers before the message loop gets round to them merge into one call,
            // which reads the latest value.
            triggerAsyncUpdate();
        }
    }

    void ParameterBinding::handleAsyncUpdate()
    {
        if (onChange != nullptr)
            onChange (plainValue());
    }
}
