/*
 * Keeps a band's two switches from both staying on. The relay's first callback notes which switch
 * went on; its second takes that note and switches the other one off. That is a parameter change
 * too, but a value of 0 is not noted, so one answer does not set off another.
 */
#include "editor/AttackReleaseLink.h"

#include "engine/KorvaneAudioProcessor.h"
#include "kit/ParameterBinding.h"

AttackReleaseLink::AttackReleaseLink (KorvaneAudioProcessor& processorToUse, const juce::String& bandId)
    : processor (processorToUse),
      bandIndex (bandIndexFor (bandId)),
      // By Switch.
      relay ({ band().processAttack, band().processRelease },
             [this] (size_t which, float value)
             {
                 if (value == 0.0f)
                     return false;

                 lastSwitchedOn = (int) which;
                 return true;
             },
             [this] { answerLastSwitchedOn(); })
{
    switchOtherOff (QM::storedPlainValue (*band().processAttack) != 0.0f, attack);
}

AttackReleaseLink::~AttackReleaseLink() = default;

void AttackReleaseLink::answerLastSwitchedOn()
{
    // Taking the note leaves -1 behind, which matches neither switch, so a call with nothing new
    // changes nothing.
    switchOtherOff (true, lastSwitchedOn.exchange (-1));
}

const ParameterObjects::Band& AttackReleaseLink::band() const
{
    return processor.parameterObjects.bands[(size_t) bandIndex];
}

void AttackReleaseLink::switchOtherOff (bool switchedOn, int which)
{
    if (! switchedOn)
        return;

    if (which == attack)
        switchOff (*band().processRelease);
    else if (which == release)
        switchOff (*band().processAttack);
}

void AttackReleaseLink::switchOff (juce::RangedAudioParameter& parameter)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (0.0f));
}
