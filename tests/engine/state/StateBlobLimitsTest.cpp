#include "engine/state/StateBlobLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST (StateBlobLimits, CountsElementNestingOnly)
{
    const std::pair<const char*, int> cases[] {
        { "", 0 },
        { "no markup at all", 0 },
        { "<a/>", 1 },
        { "<a><b/><b></b></a>", 2 },
        { "<?xml version=\"1.0\"?><a><b x=\"1\"/></a>", 2 },
        { "<a x=\"<b><c>\" y='<d><e>'/>", 1 },
        { "<a x=\"/>\"><b/></a>", 2 },
        { "<a><!-- <b><c><d> --></a>", 1 },
        { "<a><![CDATA[<b><c>]]></a>", 1 },
        { "<!DOCTYPE a><a><b><c/></b></a>", 3 },
        { "<a></a><b><c/></b>", 2 },
        { "<a><b><c>", 3 }, // unclosed, as a parser would reject it: still counted
    };

    for (const auto& [text, depth] : cases)
        EXPECT_EQ (StateBlobLimits::nestingDepth (text, std::char_traits<char>::length (text)), depth) << text;
}

TEST (StateBlobLimits, StopsCountingPastTheLimit)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";

    EXPECT_EQ (StateBlobLimits::nestingDepth (deep.data(), deep.size(), 10), 11);
    EXPECT_FALSE (StateBlobLimits::isWithinLimits (deep.data(), (int) deep.size()));
}
} // namespace
