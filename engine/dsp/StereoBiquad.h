#pragma once

#include "engine/dsp/MultibandCrossover.h"

#include "engine/dsp/SectionPairLanes.h"

#include <cstring>

// Two second-order sections on both channels of a stereo pair at once, in the four lanes
// of a Lanes::Float4: left and right of section a, then left and right of section b.
// Every lane runs exactly the operations of processBiquad in the same order, so each
// lane's result is bit for bit the one-channel result.
namespace StereoBiquad
{
using Lanes::Float4;
using Lanes::lane;

inline Float4 lanes (float leftA, float rightA, float leftB, float rightB) noexcept
{
    return Lanes::setLanes (leftA, rightA, leftB, rightB);
}

// Both channels of section a, repeated in the lanes of section b.
inline Float4 sectionA (Float4 v) noexcept { return Lanes::lowerPairTwice (v); }
// Both channels of section b, moved to the lanes of section a (and repeated).
inline Float4 sectionB (Float4 v) noexcept { return Lanes::upperPairTwice (v); }
// Section a's lanes of first, then section a's lanes of second.
inline Float4 joinSectionsA (Float4 first, Float4 second) noexcept { return Lanes::lowerPairs (first, second); }

// Flips the sign bit of section b's lanes, as scalar negation does.
inline Float4 negateSectionB (Float4 v) noexcept { return Lanes::bitXor (v, lanes (0.0f, 0.0f, -0.0f, -0.0f)); }

struct Coefficients
{
    Coefficients (const BiquadCoefficients& a, const BiquadCoefficients& b) noexcept
        : Coefficients (a, a, b, b)
    {
    }

    // Any set in any lane.
    Coefficients (const BiquadCoefficients& l0, const BiquadCoefficients& l1, const BiquadCoefficients& l2, const BiquadCoefficients& l3) noexcept
        : b0 (lanes (l0.b0, l1.b0, l2.b0, l3.b0)), b1 (lanes (l0.b1, l1.b1, l2.b1, l3.b1)), b2 (lanes (l0.b2, l1.b2, l2.b2, l3.b2)),
          a1 (lanes (l0.a1, l1.a1, l2.a1, l3.a1)), a2 (lanes (l0.a2, l1.a2, l2.a2, l3.a2))
    {
    }

    Float4 b0, b1, b2, a1, a2;
};

// The states of the four lanes, copied in from and back out to the one-channel states. A
// one-channel state is four floats in a row (x1, x2, y1, y2), so the copies are a transpose.
struct State
{
    void load (const BiquadState& leftA, const BiquadState& rightA, const BiquadState& leftB, const BiquadState& rightB) noexcept
    {
        x1 = row (leftA);
        x2 = row (rightA);
        y1 = row (leftB);
        y2 = row (rightB);
        Lanes::transpose (x1, x2, y1, y2);
    }

    void store (BiquadState& leftA, BiquadState& rightA, BiquadState& leftB, BiquadState& rightB) const noexcept
    {
        Float4 rows[] { x1, x2, y1, y2 };
        Lanes::transpose (rows[0], rows[1], rows[2], rows[3]);
        storeRow (leftA, rows[0]);
        storeRow (rightA, rows[1]);
        storeRow (leftB, rows[2]);
        storeRow (rightB, rows[3]);
    }

    Float4 x1 = Lanes::zero(), x2 = Lanes::zero(), y1 = Lanes::zero(), y2 = Lanes::zero();

private:
    static_assert (sizeof (BiquadState) == 4 * sizeof (float), "a state is one row of four floats");

    static Float4 row (const BiquadState& state) noexcept
    {
        float values[4];
        std::memcpy (values, &state, sizeof values);
        return Lanes::load (values);
    }

    static void storeRow (BiquadState& state, Float4 values) noexcept
    {
        float row[4];
        Lanes::store (row, values);
        std::memcpy (&state, row, sizeof row);
    }
};

// One direct-form-I step of all lanes (four, or eight for a SectionPair); flush treats the
// output before it is kept.
template <typename V, typename Sets, typename States, typename Flush>
inline V step (V x, const Sets& c, States& s, Flush&& flush) noexcept
{
    using namespace Lanes;
    V y = add (mul (c.b0, x), mul (c.b1, s.x1));
    y = add (y, mul (c.b2, s.x2));
    y = sub (y, mul (c.a1, s.y1));
    y = flush (sub (y, mul (c.a2, s.y2)));

    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

// processBiquad for all four lanes, including its flush of denormal outputs (a signed
// zero passes unchanged, as in the scalar test y != 0).
inline Float4 process (Float4 x, const Coefficients& c, State& s) noexcept
{
    return step (x, c, s, [] (Float4 y)
    {
        using namespace Lanes;
        const Float4 magnitude = bitAndNot (set (-0.0f), y);
        const Float4 tiny = bitAnd (lessThan (magnitude, set (1.1754944e-38f)), notEqual (y, zero()));
        return bitAndNot (tiny, y);
    });
}

// process inside a Lanes::FlushToZeroScope, where the mode flushes what the explicit test
// would (and the test would find nothing), so each lane still gives processBiquad's bits.
// Also for a SectionPair's lanes.
template <typename V, typename Sets, typename States>
inline V processInFlushToZeroScope (V x, const Sets& c, States& s) noexcept
{
    return step (x, c, s, [] (V y) { return Lanes::flushDenormalsInScope (y); });
}

// Two independent four-lane sections in one step: the lower half of V runs one, the upper
// half the other (see Lanes::SectionPairFor).
template <typename V>
struct SectionPair
{
    struct Coefficients
    {
        Coefficients (const StereoBiquad::Coefficients& lower, const StereoBiquad::Coefficients& upper) noexcept
            : b0 (join (lower.b0, upper.b0)), b1 (join (lower.b1, upper.b1)), b2 (join (lower.b2, upper.b2)),
              a1 (join (lower.a1, upper.a1)), a2 (join (lower.a2, upper.a2))
        {
        }

        V b0, b1, b2, a1, a2;
    };

    struct State
    {
        static State fromHalves (const StereoBiquad::State& lower, const StereoBiquad::State& upper) noexcept
        {
            return { join (lower.x1, upper.x1), join (lower.x2, upper.x2), join (lower.y1, upper.y1), join (lower.y2, upper.y2) };
        }

        StereoBiquad::State lowerHalf() const noexcept { return { Lanes::lowerHalf (x1), Lanes::lowerHalf (x2), Lanes::lowerHalf (y1), Lanes::lowerHalf (y2) }; }
        StereoBiquad::State upperHalf() const noexcept { return { Lanes::upperHalf (x1), Lanes::upperHalf (x2), Lanes::upperHalf (y1), Lanes::upperHalf (y2) }; }

        // This state's lower section with other's upper one.
        State withUpperHalfOf (const State& other) const noexcept
        {
            using Lanes::lowerThenUpperHalf;
            return { lowerThenUpperHalf (x1, other.x1), lowerThenUpperHalf (x2, other.x2), lowerThenUpperHalf (y1, other.y1),
                     lowerThenUpperHalf (y2, other.y2) };
        }

        V x1, x2, y1, y2;
    };

    static V join (Float4 lower, Float4 upper) noexcept { return Lanes::joinHalves<V> (lower, upper); }
};
} // namespace StereoBiquad
