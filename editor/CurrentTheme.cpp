/*
 * Indexes the processor's theme table directly, so the index must be valid.
 */
#include "editor/CurrentTheme.h"

#include "engine/KorvaneAudioProcessor.h"

const ColourTheme& currentTheme (const KorvaneAudioProcessor& processor)
{
    return processor.colourThemes[(size_t) processor.currentThemeIndex];
}
