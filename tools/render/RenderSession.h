#pragma once

#include "RenderOptions.h"

#include <juce_core/juce_core.h>

#include <ostream>

namespace KorvaneRender
{

// Runs one render as the options describe, reporting latency and speed (or the
// parameter list) on the given stream. Needs a juce::ScopedJuceInitialiser_GUI.
juce::Result runRenderSession (const RenderOptions& options, std::ostream& report);

} // namespace KorvaneRender
