#pragma once

#include "engine/dsp/EnvelopeFollower.h"
#include "engine/dsp/WideFloatLanes.h"

#include <algorithm>
#include <array>

// Followers stepped side by side, one per lane of V (Lanes::Float4, or Lanes::Float8 in
// the AVX2 copies). Each lane runs the operations of EnvelopeFollower::step in the same
// order, so the states are to the bit those of stepping each follower alone. For
// followers with decibel output off, stepped inside a Lanes::FlushToZeroScope.
template <typename V = Lanes::Float4>
class EnvelopeFollowerLanes
{
public:
    static constexpr size_t width = sizeof (V) / sizeof (float);
    using Followers = std::array<EnvelopeFollower, width>;

    explicit EnvelopeFollowerLanes (const Followers& followers) noexcept : EnvelopeFollowerLanes (followers.data()) {}

    // The width followers from followers on.
    explicit EnvelopeFollowerLanes (const EnvelopeFollower* followers) noexcept
        : state (gather (followers, [] (const EnvelopeFollower& f) { return f.state; })),
          attack (gather (followers, [] (const EnvelopeFollower& f) { return f.attack; })),
          release (gather (followers, [] (const EnvelopeFollower& f) { return f.release; })),
          rms (Lanes::notEqual (gather (followers, [] (const EnvelopeFollower& f) { return f.rms ? 1.0f : 0.0f; }), Lanes::broadcast<V> (0.0f))),
          allRms (std::all_of (followers, followers + width, [] (const EnvelopeFollower& f) { return f.rms; }))
    {
    }

    void step (V samples) noexcept
    {
        using namespace Lanes;
        V x = bitAndNot (broadcast<V> (-0.0f), samples);
        x = allRms ? mul (x, x) : Lanes::select (rms, mul (x, x), x);
        const V coefficient = Lanes::select (greaterThan (x, state), attack, release);
        const V next = add (mul (sub (state, x), coefficient), x);
        // The state never goes below +0, where the scalar flush and this one agree.
        state = flushDenormalsInScope (next);
    }

    // EnvelopeFollower::level of each lane.
    V level() const noexcept { return Lanes::select (rms, Lanes::sqrt (state), state); }

    // The followers with the lanes' states.
    Followers stepped (Followers followers) const noexcept
    {
        storeStates (followers.data());
        return followers;
    }

    // The lanes' states into the width followers from followers on.
    void storeStates (EnvelopeFollower* followers) const noexcept
    {
        float states[width];
        Lanes::store (states, state);

        for (size_t i = 0; i < width; ++i)
            followers[i].state = states[i];
    }

private:
    template <typename Field>
    static V gather (const EnvelopeFollower* followers, Field&& field) noexcept
    {
        float values[width];

        for (size_t i = 0; i < width; ++i)
            values[i] = field (followers[i]);

        return Lanes::loadLanes<V> (values);
    }

    V state, attack, release, rms;
    // As every meter and detector is: the lanes then skip the selection.
    bool allRms;
};
