#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>
#include <vector>

namespace QM
{
// Gives a fixed set of parameters new random values, each drawn between its own
// normalised bounds, while keeping linked parameters (the crossover cutoffs) in
// order and apart. Runs on the message thread; writes notify the host like a
// control does, but without a change gesture.
class Randomizer
{
public:
    struct RandomizableParam
    {
        juce::String paramId;
        float lowerBound;
        float upperBound;
        std::vector<juce::String> lowerNeighbours; // their current values raise the lower bound
        std::vector<juce::String> upperNeighbours; // their current values lower the upper bound
        float gap;                                 // kept from a neighbour that moved a bound
        bool enabled;                              // whether this record constrains the records it neighbours
    };

    // onRandomised runs at the end of every pass.
    Randomizer (juce::AudioProcessorValueTreeState& state, std::function<void()> onRandomised);

    // One pass over every record in table order; each write takes effect before the next record.
    void randomize();

private:
    struct Interval
    {
        float lower, upper;
    };

    Interval drawInterval (const RandomizableParam& record) const;
    static Interval keepGap (Interval interval, bool raised, bool lowered, float gap);
    std::optional<float> neighbourValue (const juce::String& paramId) const;

    juce::AudioProcessorValueTreeState& state;
    std::vector<RandomizableParam> params;
    juce::Random random;
    std::function<void()> onRandomised;
};

// The records every randomiser copies: which parameters take part and within which bounds.
const std::vector<Randomizer::RandomizableParam>& randomizableParams();
} // namespace QM
