#pragma once

#include "engine/parameters/ParamTypes.h"

// The value scales and text forms the parameter layout is built from: every float
// parameter holds a plain value in 0..1 or -1..1, and its unit lives in its text.
namespace ParameterScales
{
inline const juce::NormalisableRange<float> unitRange { 0.0f, 1.0f, 1.0e-7f, 1.0f, false };
inline const juce::NormalisableRange<float> bipolarRange { -1.0f, 1.0f, 1.0e-7f, 1.0f, false };
inline const QM::ParameterTextSpec decibelSpec { 1, true, true, " dB", {}, {} };
inline const QM::ParameterTextSpec percentSpec { 0, true, false, "%", {}, {} };
} // namespace ParameterScales
