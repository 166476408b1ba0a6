#pragma once

#include <juce_graphics/juce_graphics.h>

namespace QM
{
    // An installed outline typeface with glyphs for the characters of the text, as the
    // platform's font configuration ranks them: the first that has them all, or else the
    // one that has the most. Null when none has any of them, and on platforms without
    // such a configuration (there the framework's own fallback applies). Results are
    // kept, so asking again for the same text costs a look-up. Message thread only.
    juce::Typeface::Ptr findInstalledTypefaceFor (const juce::String& text);

    // The framework opens the first face of a font collection: swaps the offset of the
    // wanted face into the first place of the collection's header. A single font has
    // only face 0. False, with the bytes unchanged, for a face the data does not have.
    bool moveFaceToFront (juce::MemoryBlock& fontFileBytes, int faceIndex);
}
