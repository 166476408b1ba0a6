/*
 * Checks a ring buffer whose length is rounded up to a power of two: its size, reading by distance
 * back from the newest sample, and block writes. The last check uses the single-sample write,
 * itself checked against literal values, as the reference for block writes.
 */
#include "engine/dsp/DryDelayLine.h"

#include <gtest/gtest.h>

#include <vector>

TEST (DryDelayLine, HoldsTheSmallestPowerOfTwoAtLeastTheLengthAsked)
{
    const struct { int minimumLength, size; } cases[] = {
        { -3, 1 }, { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 1000, 1024 }, { 1024, 1024 }, { 44100 + 512, 65536 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DryDelayLine (c.minimumLength).size(), c.size) << c.minimumLength;
}

TEST (DryDelayLine, ReadsBackWhatWasWrittenAcrossTheWrap)
{
    DryDelayLine line (8);

    for (int i = 1; i <= 20; ++i)
        line.write ((float) i);

    // Twenty writes into eight slots leave only 13 to 20, and distance 1 means the newest.
    EXPECT_EQ (line.read (1), 20.0f);
    EXPECT_EQ (line.read (8), 13.0f);
    EXPECT_EQ (line.read (9), 20.0f); // distances wrap around the ring

    line.clear();
    line.write (5.0f);
    EXPECT_EQ (line.read (1), 5.0f);
    // An older sample would show here if clearing kept the contents.
    EXPECT_EQ (line.read (2), 0.0f);
}

TEST (DryDelayLine, ABlockWriteLeavesWhatSingleWritesLeave)
{
    DryDelayLine blocks (8), singles (8);
    float next = 1.0f;

    // Blocks that end before, at and across the ring's end, none, and longer than the ring.
    for (const int blockLength : { 3, 5, 6, 1, 11, 2, 0, 8, 17 })
    {
        std::vector<float> block ((size_t) blockLength);
        for (auto& sample : block)
        {
            sample = next++;
            singles.write (sample);
        }

        blocks.write (block.data(), blockLength);

        for (int back = 1; back <= blocks.size(); ++back)
            EXPECT_EQ (blocks.read (back), singles.read (back)) << "block " << blockLength << ", back " << back;
    }
}
