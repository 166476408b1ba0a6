/*
 * Runs a table of generated texts through isWithinLimits, which looks at a blob's length and tag
 * depth before anything else reads it.
 */
#include "engine/state/StateBlobLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Opens depth tags and closes none, so depth 2 gives "<a><a>".
std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    return text;
}

TEST (StateBlobLimits, BoundsSizeAndNestingOnly)
{
    // One element of 38894 characters: its length and 2000 attributes must not count as nesting.
    const auto manyAttributes = "<a" + std::string (20000, ' ') + [] {
        std::string attributes;
        for (int i = 0; i < 2000; ++i)
            attributes += " a" + std::to_string (i) + "='1'";
        return attributes;
    }() + "/>";

    const struct { const char* what; std::string text; bool within; } cases[] {
        { "as deep as allowed", nested (StateBlobLimits::deepestNesting), true },
        { "one level deeper", nested (StateBlobLimits::deepestNesting + 1), false },
        { "100000 levels", nested (100000), false },
        { "too large", std::string ((size_t) StateBlobLimits::largestSize + 1, ' '), false },
        { "many attributes", manyAttributes, true },
    };

    // The label names the failing row.
    for (const auto& c : cases)
        EXPECT_EQ (StateBlobLimits::isWithinLimits (c.text.data(), (int) c.text.size()), c.within) << c.what;
}
} // namespace
