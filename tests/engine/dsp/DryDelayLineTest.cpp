#include "engine/dsp/DryDelayLine.h"

#include <gtest/gtest.h>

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

    EXPECT_EQ (line.read (1), 20.0f);
    EXPECT_EQ (line.read (8), 13.0f);
    EXPECT_EQ (line.read (9), 20.0f); // distances wrap around the ring

    line.clear();
    line.write (5.0f);
    EXPECT_EQ (line.read (1), 5.0f);
    EXPECT_EQ (line.read (2), 0.0f);
}
