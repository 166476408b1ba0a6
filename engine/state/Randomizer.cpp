/*
 * Draws new values for the parameters listed in a table of records. For each record, drawInterval
 * narrows the fixed bounds by the current values of linked parameters, keepGap pulls the moved
 * ends further in where there is room, and randomize writes a value from what is left. Since each
 * write lands before the next record is handled, table order matters: a later cutoff sees the new
 * values of earlier ones and the old values of those still to come. All bounds and values are
 * normalised.
 */
#include "engine/state/Randomizer.h"

#include "engine/parameters/ParameterIds.h"

#include <algorithm>

namespace QM
{
namespace
{
using Record = Randomizer::RandomizableParam;

constexpr float cutoffGap = 0.1f;

// The cutoffs are the only linked records, listed from low to high. Parameters left out, such as
// the input and output levels, solo and bypass, keep their values.
std::vector<Record> buildRandomizableParams()
{
    namespace id = ParameterIds;
    std::vector<Record> records;
    auto registerParam = [&records] (Record record) { records.push_back (std::move (record)); };
    // With no neighbours the bounds never move, so the gap of 0 has no effect.
    auto registerUnlinked = [&registerParam] (const juce::String& paramId, float lowerBound, float upperBound) {
        registerParam ({ paramId, lowerBound, upperBound, {}, {}, 0.0f, true });
    };

    registerParam ({ id::lowBandCutoff, 0.1f, 0.5f, {}, { id::midBandCutoff, id::highBandCutoff }, cutoffGap, true });
    registerParam ({ id::midBandCutoff, 0.25f, 0.75f, { id::lowBandCutoff }, { id::highBandCutoff }, cutoffGap, true });
    registerParam ({ id::highBandCutoff, 0.5f, 0.9f, { id::lowBandCutoff, id::midBandCutoff }, {}, cutoffGap, true });

    for (int band = 0; band < maxBandCount; ++band)
    {
        registerUnlinked (bandParameterId (id::mix, band), 0.5f, 1.0f);
        registerUnlinked (bandParameterId (id::drive, band), 0.0f, 1.0f);
        registerUnlinked (bandParameterId (id::dynamicsSensitivity, band), 0.25f, 0.75f);
        // Bounds are normalised, so 0 to 1 covers the whole list of curves, and likewise both
        // positions of a switch.
        registerUnlinked (bandParameterId (id::distIndex, band), 0.0f, 1.0f);
        registerUnlinked (bandParameterId (id::processAttack, band), 0.0f, 1.0f);
        registerUnlinked (bandParameterId (id::processRelease, band), 0.0f, 1.0f);
    }

    registerUnlinked (id::numBands, 0.0f, 1.0f);
    registerUnlinked (id::softerMultibandSlope, 0.0f, 1.0f);
    registerUnlinked (id::linearPhase, 0.0f, 1.0f);
    return records;
}
} // namespace

// Built on first use rather than at load: the band IDs it reads are themselves
// a static of another file.
const std::vector<Randomizer::RandomizableParam>& randomizableParams()
{
    static const auto records = buildRandomizableParams();
    return records;
}

Randomizer::Randomizer (juce::AudioProcessorValueTreeState& stateToRandomise, std::function<void()> callback)
    : state (stateToRandomise),
      params (randomizableParams()),
      onRandomised (std::move (callback))
{
    // The assert only acts in debug builds; randomize tests the callback again before calling it.
    jassert (onRandomised != nullptr);
    random.setSeedRandomly();
}

void Randomizer::randomize()
{
    for (const auto& record : params)
    {
        const auto interval = drawInterval (record);

        // A record whose ID names no parameter is skipped, and the pass goes on.
        if (auto* parameter = state.getParameter (record.paramId))
            parameter->setValueNotifyingHost (interval.lower + random.nextFloat() * (interval.upper - interval.lower));
    }

    if (onRandomised != nullptr)
        onRandomised();
}

// The highest lower neighbour and the lowest upper neighbour win, and only if they lie inside the
// record's own bounds. For the low cutoff, bounds of 0.1 to 0.5 with the middle one at 0.3 shrink
// to 0.1 to 0.3, and the gap then makes it 0.1 to 0.2.
Randomizer::Interval Randomizer::drawInterval (const RandomizableParam& record) const
{
    Interval interval { record.lowerBound, record.upperBound };
    bool raised = false;
    bool lowered = false;

    for (const auto& id : record.lowerNeighbours)
    {
        if (const auto value = neighbourValue (id); value && *value > interval.lower)
        {
            interval.lower = *value;
            raised = true;
        }
    }

    for (const auto& id : record.upperNeighbours)
    {
        if (const auto value = neighbourValue (id); value && *value < interval.upper)
        {
            // Stops the upper end from dropping below the lower one. With a lower bound of 0.1 and
            // a neighbour at 0.05 both ends become 0.1, and the draw gives just that value.
            interval.upper = std::max (*value, interval.lower);
            lowered = true;
        }
    }

    return keepGap (interval, raised, lowered, record.gap);
}

// Keeps the gap from whichever side moved, but only where that leaves room to draw.
Randomizer::Interval Randomizer::keepGap (Interval interval, bool raised, bool lowered, float gap)
{
    // Both gaps are applied or neither. With neighbours at 0.4 and 0.7 the range becomes 0.5 to
    // 0.6; with 0.4 and 0.55 the gaps would cross, so it stays 0.4 to 0.55.
    if (raised && lowered)
    {
        if (interval.upper - gap > interval.lower + gap)
            interval = { interval.lower + gap, interval.upper - gap };
    }
    else if (raised)
    {
        if (interval.upper > interval.lower + gap)
            interval.lower += gap;
    }
    else if (lowered)
    {
        if (interval.upper - gap > interval.lower)
            interval.upper -= gap;
    }

    return interval;
}

// The normalised value of a neighbour, or nothing when it names no parameter or
// no enabled record of the table.
std::optional<float> Randomizer::neighbourValue (const juce::String& paramId) const
{
    const auto* parameter = state.getParameter (paramId);

    if (parameter == nullptr)
        return {};

    // Searches the table as well as the tree, because a parameter outside the table or with a
    // disabled record must not move a bound.
    const auto record = std::find_if (params.begin(), params.end(),
                                      [&paramId] (const RandomizableParam& r) { return r.paramId == paramId; });

    if (record == params.end() || ! record->enabled)
        return {};

    return parameter->getValue();
}
} // namespace QM
