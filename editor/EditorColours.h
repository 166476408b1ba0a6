#pragma once

#include "engine/ColourTheme.h"
#include "kit/SimplePathButtonLook.h"

class KorvaneAudioProcessor;

// The processor's current colour theme. Read it afresh at every paint, so a theme
// change shows at the next repaint.
const ColourTheme& currentTheme (const KorvaneAudioProcessor& processor);

// The editor's path-button looks take two theme colours for the icon, off and on,
// and fixed colours for the outline and the plates.
void setPathButtonColours (QM::SimplePathButtonLook& look, juce::Colour iconOff, juce::Colour iconOn);
