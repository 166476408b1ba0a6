#include "editor/AttackReleaseLink.h"

#include "editor/ParameterAccess.h"
#include "engine/KorvaneAudioProcessor.h"

AttackReleaseLink::AttackReleaseLink (KorvaneAudioProcessor& processorToUse, const juce::String& bandId)
    : processor (processorToUse),
      bandName (bandId),
      attackAttachment (parameterById (processorToUse, ParameterIds::processAttack + bandId),
                        [this] (float value) { switchOtherOff (value != 0.0f, attack); }),
      releaseAttachment (parameterById (processorToUse, ParameterIds::processRelease + bandId),
                         [this] (float value) { switchOtherOff (value != 0.0f, release); })
{
    attackAttachment.sendInitialUpdate();
    releaseAttachment.sendInitialUpdate();
}

AttackReleaseLink::~AttackReleaseLink() = default;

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
