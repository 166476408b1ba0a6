#pragma once

#include "engine/ColourTheme.h"

class KorvaneAudioProcessor;

// The colour theme the editor paints with: the processor's current entry of its
// theme table. Read afresh at every paint, so a theme change shows at the next one.
// The settings panel, the only writer of the index, keeps it within the table.
const ColourTheme& currentTheme (const KorvaneAudioProcessor& processor);
