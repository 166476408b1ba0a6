/*
 * Sends the host's gesture calls in pairs, with a flag that turns repeated begins and ends into
 * no-ops.
 */
#include "kit/ChangeGesture.h"

namespace QM
{
    ChangeGesture::ChangeGesture (juce::RangedAudioParameter& parameterToUse) : parameter (parameterToUse) {}

    ChangeGesture::~ChangeGesture()
    {
        end();
    }

    void ChangeGesture::begin()
    {
        if (open)
            return;

        // Set first, so a listener calling back in finds it open.
        open = true;
        parameter.beginChangeGesture();
    }

    void ChangeGesture::end()
    {
        if (! open)
            return;

        open = false;
        parameter.endChangeGesture();
    }
}
