#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace QM
{
    // A host change gesture on one parameter that is never left open: end() closes it,
    // and so does the guard's end, so a control destroyed during a drag (its editor closed
    // mid-drag) leaves the host no gesture without its end.
    class ChangeGesture
    {
    public:
        explicit ChangeGesture (juce::RangedAudioParameter& parameter);
        ~ChangeGesture();

        // Begins a gesture unless one is open.
        void begin();
        // Ends the open gesture, if any.
        void end();
        bool isOpen() const noexcept { return open; }

    private:
        juce::RangedAudioParameter& parameter;
        bool open = false;

        JUCE_DECLARE_NON_COPYABLE (ChangeGesture)
    };

}
