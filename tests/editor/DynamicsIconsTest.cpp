/*
 * Checks the geometry of the attack-only and release-only icons by their bounds, sub-path count,
 * winding rule and sampled points. Both icons go through one table and one set of points, and the
 * flag in the table decides whether those points are flipped vertically first.
 */
#include "editor/DynamicsIcons.h"

#include <gtest/gtest.h>

namespace
{
    int subPathCount (const juce::Path& path)
    {
        int count = 0;
        // The iterator stands before the first element until next() is called, so elementType is
        // only read after next() has returned true.
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                ++count;
        return count;
    }

    TEST (DynamicsIcons, AreOneRoundEndedArrowOf34By40PointingUpOrDown)
    {
        const struct
        {
            const char* name;
            juce::Path icon;
            bool pointsUp;
        } icons[] { { "attack only", makeAttackOnlyIcon(), true }, { "release only", makeReleaseOnlyIcon(), false } };

        for (const auto& icon : icons)
        {
            const auto bounds = icon.icon.getBounds();
            EXPECT_NEAR (bounds.getX(), 0.0f, 0.01f) << icon.name;
            EXPECT_NEAR (bounds.getY(), 0.0f, 0.01f) << icon.name;
            EXPECT_NEAR (bounds.getWidth(), 34.0f, 0.01f) << icon.name;
            EXPECT_NEAR (bounds.getHeight(), 40.0f, 0.01f) << icon.name;
            // One sub-path means a single outline, so an arrow assembled from separate shaft and
            // wing shapes fails here.
            EXPECT_EQ (subPathCount (icon.icon), 1) << icon.name;
            EXPECT_TRUE (icon.icon.isUsingNonZeroWinding()) << icon.name;

            // Points given for the upward arrow; the downward one is its mirror image.
            auto at = [&icon] (float x, float y) { return juce::Point<float> (x, icon.pointsUp ? y : 40.0f - y); };
            // For the downward arrow (17, 1) becomes (17, 39) and (10, 11.5) becomes (10, 28.5); x
            // stays as it is.
            for (const auto inside : { at (17.0f, 1.0f), at (17.0f, 20.0f), at (17.0f, 39.0f), at (10.0f, 11.5f),
                                       at (24.0f, 11.5f), at (1.0f, 20.0f), at (33.0f, 20.0f) })
                EXPECT_TRUE (icon.icon.contains (inside)) << icon.name << " " << inside.toString();

            // Above the wings, below them beside the shaft, and the round ends' corners.
            for (const auto outside : { at (6.0f, 4.0f), at (28.0f, 4.0f), at (6.0f, 32.0f), at (28.0f, 32.0f),
                                        at (14.5f, 39.5f), at (0.5f, 22.5f) })
                EXPECT_FALSE (icon.icon.contains (outside)) << icon.name << " " << outside.toString();
        }
    }
}
