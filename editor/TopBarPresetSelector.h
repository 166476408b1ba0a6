#pragma once

#include "engine/state/StoredValueLoads.h"
#include "kit/PresetSelector.h"

// The top bar's preset selector. Presets written by the first version of the
// plug-in (a "plugin_version" starting with "1", or none) described up to three
// bands with IDs ending in "Low", "Mid" and "High" (or bare stems in one-band
// mode), a "multiband" switch instead of a band count, and two crossovers; after
// the usual apply, they are moved onto the four-band parameters. Each apply is
// marked as a load of stored values.
class TopBarPresetSelector : public QM::PresetSelector
{
public:
    // The rest as for QM::PresetSelector.
    template <typename... PresetSelectorArguments>
    explicit TopBarPresetSelector (StoredValueLoads& loads, PresetSelectorArguments&&... arguments)
        : QM::PresetSelector (std::forward<PresetSelectorArguments> (arguments)...), storedValueLoads (loads)
    {
    }

    void applyPreset (const juce::XmlElement& preset) override;

private:
    void convertFirstVersionPreset (const juce::XmlElement& preset);

    StoredValueLoads& storedValueLoads;
};
