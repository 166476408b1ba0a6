#pragma once

#include "engine/dsp/EnvelopeFollower.h"
#include "engine/dsp/FloatLanes.h"

#include <array>

// Four followers stepped side by side, one per lane. Each lane runs the operations of
// EnvelopeFollower::step in the same order, so the states are to the bit those of
// stepping each follower alone. For followers with decibel output off, stepped inside a
// Lanes::FlushToZeroScope.
class EnvelopeFollowerLanes
{
public:
    explicit EnvelopeFollowerLanes (const std::array<EnvelopeFollower, 4>& followers) noexcept
        : state (gather (followers, [] (const EnvelopeFollower& f) { return f.state; })),
          attack (gather (followers, [] (const EnvelopeFollower& f) { return f.attack; })),
          release (gather (followers, [] (const EnvelopeFollower& f) { return f.release; })),
          rms (Lanes::notEqual (gather (followers, [] (const EnvelopeFollower& f) { return f.rms ? 1.0f : 0.0f; }), Lanes::zero())),
          allRms (followers[0].rms && followers[1].rms && followers[2].rms && followers[3].rms)
    {
    }

    void step (Lanes::Float4 samples) noexcept
    {
        using namespace Lanes;
        Float4 x = bitAndNot (set (-0.0f), samples);
        x = allRms ? mul (x, x) : select (rms, mul (x, x), x);
        const Float4 coefficient = select (greaterThan (x, state), attack, release);
        const Float4 next = add (mul (sub (state, x), coefficient), x);
        // The state never goes below +0, where the scalar flush and this one agree.
        state = flushDenormalsInScope (next);
    }

    // EnvelopeFollower::level of each lane.
    Lanes::Float4 level() const noexcept { return Lanes::select (rms, Lanes::sqrt (state), state); }

    // The followers with the lanes' states.
    std::array<EnvelopeFollower, 4> stepped (std::array<EnvelopeFollower, 4> followers) const noexcept
    {
        for (int i = 0; i < 4; ++i)
            followers[(size_t) i].state = Lanes::lane (state, i);

        return followers;
    }

private:
    template <typename Field>
    static Lanes::Float4 gather (const std::array<EnvelopeFollower, 4>& followers, Field&& field) noexcept
    {
        return Lanes::setLanes (field (followers[0]), field (followers[1]), field (followers[2]), field (followers[3]));
    }

    Lanes::Float4 state, attack, release, rms;
    // As every meter and detector is: the lanes then skip the selection.
    bool allRms;
};
