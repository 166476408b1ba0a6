/*
 * Builds the preset ID list in a fixed order: 9 global IDs, 11 stems for 4 bands and 3 switches,
 * which makes 9 + 44 + 3 = 56.
 */
#include "editor/PresetParameterIds.h"

#include "engine/parameters/ParameterIds.h"

std::vector<juce::String> makePresetParameterIds()
{
    using namespace ParameterIds;
    std::vector<juce::String> ids { lowBandCutoff, midBandCutoff, highBandCutoff, numBands, bandLock,
                                    oversampleRate, masterMix, masterInput, masterOutput };

    // The band loop is the inner one, so the IDs of one stem stand together.
    for (const auto* stem : { mix, drive, input, output, dynamicsSensitivity, distIndex, solo, bypass,
                              processAttack, processRelease, inputAutoComp })
        for (int band = 0; band < maxBandCount; ++band)
            ids.push_back (bandParameterId (stem, band));

    for (const auto* id : { masterInputAutoComp, softerMultibandSlope, linearPhase })
        ids.push_back (id);

    return ids;
}
