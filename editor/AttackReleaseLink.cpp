#include "editor/AttackReleaseLink.h"

#include "editor/ParameterAccess.h"
#include "engine/KorvaneAudioProcessor.h"

AttackReleaseLink::AttackReleaseLink (KorvaneAudioProcessor& processorToUse, const juce::String& bandId)
    : processor (processorToUse),
      bandName (bandId),
      // By Switch.
      relay ({ &parameterById (processorToUse, ParameterIds::processAttack + bandId),
               &parameterById (processorToUse, ParameterIds::processRelease + bandId) },
             [this] (size_t which, float value)
             {
                 if (value == 0.0f)
                     return false;

                 lastSwitchedOn = (int) which;
                 return true;
             },
             [this] { answerLastSwitchedOn(); })
{
    switchOtherOff (rawParameterValue (processor, ParameterIds::processAttack + bandId) != 0.0f, attack);
}

AttackReleaseLink::~AttackReleaseLink() = default;

void AttackReleaseLink::answerLastSwitchedOn()
{
    switchOtherOff (true, lastSwitchedOn.exchange (-1));
}

void AttackReleaseLink::switchOtherOff (bool switchedOn, int which)
{
    if (! switchedOn)
        return;

    if (which == attack)
        switchOff (ParameterIds::processRelease);
    else if (which == release)
        switchOff (ParameterIds::processAttack);
}

void AttackReleaseLink::switchOff (const char* stem)
{
    processor.setParameterPlainValue (stem + bandName, 0.0f);
}
