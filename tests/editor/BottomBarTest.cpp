/*
 * Checks the bottom bar's layout, separator, controls and painted texts against a real
 * KorvaneAudioProcessor. The fixture gives each test a fresh processor and a bar of 800 by 27, and
 * BottomBarInternals reaches the bar's areas, controls and separator path. Geometry is compared as
 * numbers, while texts, icon and colours are judged by painting the bar and comparing or counting
 * pixels. Parameters are set through the processor and read from the controls, and the other way
 * round.
 */
#include "EditorInternals.h"
#include "../kit/GuiTestSupport.h"
#include "engine/KorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // One horizontal stretch of the separator, given by its x range and the y of its starting
    // point.
    struct Segment
    {
        float start, end, y;
    };

    // Makes one segment of each sub-path. Lines only move the end, so several lines in one
    // sub-path become a single segment reaching to the last point, and their y is not looked at.
    // Other path elements are skipped.
    std::vector<Segment> segmentsOf (const juce::Path& path)
    {
        std::vector<Segment> segments;
        juce::Path::Iterator it (path);

        while (it.next())
        {
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
                segments.push_back ({ it.x1, it.x1, it.y1 });
            else if (it.elementType == juce::Path::Iterator::lineTo)
                segments.back().end = it.x1;
        }

        return segments;
    }

    class BottomBarTest : public testing::Test
    {
    protected:
        void SetUp() override { bar.setSize (800, 27); }

        // Looked up on each call, so it follows a theme index changed in the middle of a test.
        const ColourTheme& theme() const { return processor.colourThemes[(size_t) processor.currentThemeIndex]; }

        // The order of these members matters: the bar is built on the processor and the internals
        // on the bar, and they are destroyed in reverse.
        KorvaneAudioProcessor processor;
        BottomBar bar { processor };
        BottomBarInternals internals { bar };
    };

    TEST_F (BottomBarTest, LayoutAndSeparatorAt800By27)
    {
        // Auto gain ends at 66 + 19 = 85, exactly where the input area begins, so no separator
        // fits between the two.
        EXPECT_EQ (internals.masterAutoGainArea(), juce::Rectangle<int> (66, 5, 19, 17));
        EXPECT_EQ (internals.masterInputArea(), juce::Rectangle<int> (85, 0, 90, 27));
        EXPECT_EQ (internals.oversamplingArea(), juce::Rectangle<int> (239, 0, 63, 27));
        EXPECT_EQ (internals.bandLockArea(), juce::Rectangle<int> (373, 0, 54, 27));
        EXPECT_EQ (internals.masterOutputArea(), juce::Rectangle<int> (498, 0, 104, 27));
        EXPECT_EQ (internals.masterMixArea(), juce::Rectangle<int> (657, 0, 77, 27));
        EXPECT_EQ (internals.masterInputSlider().getBounds(), internals.masterInputArea());
        EXPECT_EQ (internals.bandLockToggle().getBounds(), internals.bandLockArea());

        // Start and end x of each segment from left to right: one before the first control, one in
        // each gap and one after the last. The second, for example, runs from 183.615 to 226.692,
        // between the input's right edge at 175 and the oversampling area at 239.
        const std::vector<std::pair<float, float>> expected { { 18.462f, 53.692f }, { 183.615f, 226.692f },
                                                              { 310.615f, 355.692f }, { 444.308f, 485.692f },
                                                              { 610.615f, 644.692f }, { 742.615f, 781.538f } };
        const auto segments = segmentsOf (internals.separatorPath());
        ASSERT_EQ (segments.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_NEAR (segments[i].start, expected[i].first, 1.0e-3f) << "segment " << i;
            EXPECT_NEAR (segments[i].end, expected[i].second, 1.0e-3f) << "segment " << i;
            EXPECT_FLOAT_EQ (segments[i].y, 14.5f) << "segment " << i;
        }

        EXPECT_NEAR (internals.separatorThickness(), 3.068f, 1.0e-3f);
    }

    TEST_F (BottomBarTest, AtEverySizeTheSeparatorLeavesAGapAroundEveryControlButBetweenAutoGainAndInput)
    {
        for (const auto& [width, height] : { std::pair { 400, 13 }, std::pair { 800, 27 }, std::pair { 1500, 50 } })
        {
            bar.setSize (width, height);
            // Auto gain and input count as one control here, which leaves five controls and
            // therefore six segments around them.
            const auto controls = { internals.masterAutoGainArea().getUnion (internals.masterInputArea()),
                                    internals.oversamplingArea(), internals.bandLockArea(),
                                    internals.masterOutputArea(), internals.masterMixArea() };
            const auto segments = segmentsOf (internals.separatorPath());
            ASSERT_EQ (segments.size(), 6u) << width;

            // Starting at 0 makes the first segment begin inside the bar; after that, each must
            // begin to the right of the one before it.
            float previousEnd = 0.0f;
            for (const auto& segment : segments)
            {
                EXPECT_LT (segment.start, segment.end) << width;
                EXPECT_GT (segment.start, previousEnd) << width;
                // Each segment must lie wholly to one side of each control. The comparisons are
                // strict, so a segment that merely touches a control's edge fails too.
                for (const auto& control : controls)
                    EXPECT_TRUE (segment.end < (float) control.getX() || segment.start > (float) control.getRight())
                        << width << ": a segment runs into a control at " << control.getX();
                previousEnd = segment.end;
            }
            EXPECT_LT (previousEnd, (float) width) << width;
        }
    }

    TEST_F (BottomBarTest, DragDistancesForTheFullRange)
    {
        EXPECT_EQ (internals.masterInputSlider().getMouseDragSensitivity(), 800);
        EXPECT_EQ (internals.oversamplingSlider().getMouseDragSensitivity(), 100);
        EXPECT_EQ (internals.masterOutputSlider().getMouseDragSensitivity(), 800);
        // Compared with a newly made slider, so the expected distance is JUCE's own default and
        // not a number fixed here.
        EXPECT_EQ (internals.masterMixSlider().getMouseDragSensitivity(), juce::Slider().getMouseDragSensitivity());
    }

    TEST_F (BottomBarTest, ControlsFollowTheirParametersBothWays)
    {
        processor.setParameterPlainValue (ParameterIds::oversampleRate, 3.0f);
        processor.setParameterPlainValue (ParameterIds::masterInputAutoComp, 1.0f);
        processor.setParameterPlainValue (ParameterIds::bandLock, 1.0f);
        // The controls are read right after the writes, with no message loop in between, so they
        // must have followed before the setters returned.
        EXPECT_EQ (internals.oversamplingSlider().getValue(), 3.0);
        EXPECT_TRUE (internals.masterAutoGainToggle().getToggleState());
        EXPECT_TRUE (internals.bandLockToggle().getToggleState());

        // Synchronous notification runs the slider's listeners inside setValue, so the parameter
        // already holds the new value when it is read below.
        internals.masterMixSlider().setValue (0.25, juce::sendNotificationSync);
        internals.masterOutputSlider().setValue (-0.5, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (ParameterIds::masterMix)->load(), 0.25f);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (ParameterIds::masterOutput)->load(), -0.5f);
    }

    TEST_F (BottomBarTest, ValueTextsFollowTheParameters)
    {
        const auto oversamplingArea = internals.oversamplingArea();
        // Splits the area into caption and value: at a width of 63 the caption gets 63 / 1.7 = 37
        // whole pixels and the value the remaining 26.
        const auto captionWidth = (int) ((float) oversamplingArea.getWidth() / 1.7f);
        const auto captionArea = oversamplingArea.withWidth (captionWidth);
        const auto valueArea = oversamplingArea.withTrimmedLeft (captionWidth);

        const auto at1x = guitest::paint (bar);
        processor.setParameterPlainValue (ParameterIds::oversampleRate, 3.0f);
        const auto at8x = guitest::paint (bar);

        EXPECT_TRUE (guitest::samePixels (at1x.getClippedImage (captionArea), at8x.getClippedImage (captionArea)));
        EXPECT_FALSE (guitest::samePixels (at1x.getClippedImage (valueArea), at8x.getClippedImage (valueArea)));
        // The images would also differ if the value had simply vanished, so this makes sure that
        // text is still drawn there.
        EXPECT_GT (guitest::countPixels (at8x, valueArea, guitest::opaque (theme().text)), 0);
    }

    TEST_F (BottomBarTest, TheLockIconAndTheTextsFollowTheLockAndTheTheme)
    {
        const auto lockArea = internals.bandLockArea();

        for (int themeIndex : { 0, 1, 7 })
        {
            processor.currentThemeIndex = themeIndex;
            for (bool locked : { false, true })
            {
                processor.setParameterPlainValue (ParameterIds::bandLock, locked ? 1.0f : 0.0f);
                guitest::paint (bar); // the bar hands the theme to the lock's look when it paints
                const auto image = guitest::paint (bar);
                // The icon takes the text colour when locked and the dimmed one when not. The
                // colour not in use must be absent from the whole lock area, so a leftover of the
                // other state fails.
                const auto iconColour = locked ? theme().text : theme().dimmed;
                const auto otherColour = locked ? theme().dimmed : theme().text;

                EXPECT_GT (guitest::countPixels (image, lockArea, guitest::opaque (iconColour)), 20) << themeIndex << locked;
                EXPECT_EQ (guitest::countPixels (image, lockArea, guitest::opaque (otherColour)), 0) << themeIndex << locked;
                // The mix text keeps the full text colour whether or not the bands are locked.
                EXPECT_GT (guitest::countPixels (image, internals.masterMixArea(), guitest::opaque (theme().text)), 0);
                // This strip holds the first separator segment, from about 18 to 54, and ends
                // before auto gain at 66, so dimmed pixels in it come from the separator and not
                // from a control.
                EXPECT_GT (guitest::countPixels (image, { 0, 0, 60, 27 }, guitest::opaque (theme().dimmed)), 0)
                    << "separator, theme " << themeIndex;
            }
        }
    }
}
