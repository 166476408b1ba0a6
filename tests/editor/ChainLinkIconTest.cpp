#include "editor/ChainLinkIcon.h"

#include <gtest/gtest.h>

namespace
{
    TEST (ChainLinkIcon, IsTwoOpenRoundedLinksJoinedByABarOf50By17)
    {
        const auto icon = makeChainLinkIcon();
        const auto bounds = icon.getBounds();
        EXPECT_NEAR (bounds.getX(), 0.0f, 0.01f);
        EXPECT_NEAR (bounds.getY(), 0.0f, 0.01f);
        EXPECT_NEAR (bounds.getWidth(), 50.0f, 0.01f);
        EXPECT_NEAR (bounds.getHeight(), 17.0f, 0.01f);
        EXPECT_TRUE (icon.isUsingNonZeroWinding());

        // The rings of both links, their far ends and the bar between their centres.
        for (const auto inside : { juce::Point<float> (12.7f, 0.8f), { 12.7f, 16.2f }, { 37.3f, 0.8f }, { 37.3f, 16.2f },
                                   { 0.8f, 8.5f }, { 49.2f, 8.5f }, { 25.0f, 8.5f }, { 15.0f, 8.5f }, { 35.0f, 8.5f } })
            EXPECT_TRUE (icon.contains (inside)) << inside.toString();

        // Each link is open above and below the bar, the links stand apart beside it, and the
        // round ends leave the corners empty.
        for (const auto outside : { juce::Point<float> (15.0f, 4.5f), { 15.0f, 12.5f }, { 35.0f, 4.5f }, { 35.0f, 12.5f },
                                    { 25.0f, 3.0f }, { 25.0f, 14.0f }, { 0.5f, 0.5f }, { 49.5f, 16.5f } })
            EXPECT_FALSE (icon.contains (outside)) << outside.toString();
    }
}
