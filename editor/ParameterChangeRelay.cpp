/*
 * Registers with the listed parameters for its whole lifetime, turns the index in a value callback
 * into a list position and passes it to the heard callback. When that returns true, an async
 * update is posted, and requests made before it is delivered merge into one run of the rule.
 */
#include "editor/ParameterChangeRelay.h"

#include "kit/ParameterBinding.h"

ParameterChangeRelay::ParameterChangeRelay (std::vector<juce::RangedAudioParameter*> parametersToHear, Heard heardCallback,
                                            Rule ruleToRun)
    : parameters (std::move (parametersToHear)),
      heard (std::move (heardCallback)),
      rule (std::move (ruleToRun))
{
    for (auto* parameter : parameters)
        parameter->addListener (this);
}

ParameterChangeRelay::~ParameterChangeRelay()
{
    // Each removal waits for a listener call in progress on another thread.
    for (auto* parameter : parameters)
        parameter->removeListener (this);

    // Comes after the removals, because a listener call still running could post another update.
    cancelPendingUpdate();
}

void ParameterChangeRelay::parameterValueChanged (int parameterIndex, float)
{
    for (size_t position = 0; position < parameters.size(); ++position)
    {
        auto& parameter = *parameters[position];

        if (parameter.getParameterIndex() == parameterIndex)
        {
            if (heard (position, QM::storedPlainValue (parameter)))
                triggerAsyncUpdate();
            return;
        }
    }
}

void ParameterChangeRelay::handleAsyncUpdate()
{
    rule();
}
