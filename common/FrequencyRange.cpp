/*
 * Builds logarithmic parameter ranges, in which equal steps of the 0 to 1 proportion multiply the
 * frequency by equal factors.
 */
#include "common/FrequencyRange.h"

#include <cmath>

namespace QM
{
juce::NormalisableRange<float> makeFrequencyRange (float start, float end)
{
    // Both ends must be above zero for the logarithms, and different, since toProportion divides
    // by logSpan.
    const float logStart = std::log (start);
    const float logSpan = std::log (end) - logStart;

    auto fromProportion = [logStart, logSpan] (float rangeStart, float rangeEnd, float proportion)
    {
        const float clamped = juce::jlimit (0.0f, 1.0f, proportion);
        // From 20 to 20000, a proportion of 0.5 gives about 632. The limit catches rounding in exp
        // that would land just past an end.
        return juce::jlimit (rangeStart, rangeEnd, std::exp (clamped * logSpan + logStart));
    };

    auto toProportion = [logStart, logSpan] (float rangeStart, float rangeEnd, float value)
    {
        return (std::log (juce::jlimit (rangeStart, rangeEnd, value)) - logStart) / logSpan;
    };

    auto snapToLegalValue = [] (float rangeStart, float rangeEnd, float value)
    {
        return juce::jlimit (rangeStart, rangeEnd, value);
    };

    return { start, end, fromProportion, toProportion, snapToLegalValue };
}

const juce::NormalisableRange<float> fullFrequencyRange = makeFrequencyRange (20.0f, 20000.0f);
} // namespace QM
