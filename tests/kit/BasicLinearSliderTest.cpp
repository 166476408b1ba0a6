/*
 * Paints the linear slider off screen and checks its thumb, shadow and bar by the pixels they
 * leave, then checks its link to a processor parameter. The geometry tests set a size and a range,
 * paint at a chosen value and compare the thumb's measured edges with positions worked out from
 * the slider's size. The others compare pixel counts or whole images, or read the slider and the
 * parameter after changing one of them. The fixture supplies a vertical and a horizontal slider
 * and the processor whose parameter they attach to.
 */
#include "engine/KorvaneAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "kit/BasicLinearSlider.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour track { 0xFFF1F1F1 };
    const juce::Colour thumb { 0xFF292929 };

    // Where a line across the slider meets the thumb's outline: rows for a vertical
    // slider, columns for a horizontal one. The line must miss the track and the
    // thumb's rounded corners, so the outline is the only opaque track-coloured ink on it.
    juce::Range<int> thumbSpan (const juce::Image& image, bool vertical, int across)
    {
        // Searches a strip one pixel thick, so the extent of the matching ink along it is the
        // extent of the thumb.
        const auto ink = vertical ? guitest::boundsOf (image, { across, 0, 1, image.getHeight() }, guitest::opaque (track))
                                  : guitest::boundsOf (image, { 0, across, image.getWidth(), 1 }, guitest::opaque (track));
        return vertical ? ink.getVerticalRange() : ink.getHorizontalRange();
    }

    // masterInput: -1 .. 1, default 0.
    const juce::String bipolarParameter { ParameterIds::masterInput };

    class BasicLinearSliderTest : public testing::Test
    {
    protected:
        juce::Image paintAt (QM::BasicLinearSlider& s, double value)
        {
            // Without a notification an attached parameter keeps its value, so painting at a value
            // moves the slider alone.
            s.slider.setValue (value, juce::dontSendNotification);
            return guitest::paint (s);
        }

        // Members are destroyed in reverse order, so both sliders let go of the parameters before
        // the processor is gone.
        KorvaneAudioProcessor processor; // declared first: attachments point into its parameters
        QM::BasicLinearSlider vertical { true, 3.3f };
        QM::BasicLinearSlider horizontal { false, 3.3f };
    };

    TEST_F (BasicLinearSliderTest, VerticalThumbRunsFromTheBottomLessItsMarginToTheTop)
    {
        vertical.setSize (20, 140); // margin 20 / 7, track length L = 137.14, thumb 10 high
        vertical.slider.setRange (0.0, 1.0);
        EXPECT_EQ (vertical.slider.getBounds(), juce::Rectangle<int> (0, 0, 20, 140));

        // At 0 the thumb's top is at 137.14 - 10 = 127.14 and its bottom at the track's end; at
        // 0.5 the top is halfway up that travel, at 63.57.
        const auto length = 140.0f - 20.0f / 7.0f;
        const struct { double value; float top; } cases[] {
            { 0.0, length - 10.0f }, { 1.0, 0.0f }, { 0.5, (length - 10.0f) / 2.0f },
        };

        for (const auto& c : cases)
        {
            const auto image = paintAt (vertical, c.value);
            // Column 5 lies clear of the track, which runs down the middle around columns 9 and
            // 10. The tolerance of one pixel allows for edges that fall between pixels.
            const auto span = thumbSpan (image, true, 5);
            EXPECT_NEAR (span.getStart(), c.top, 1.0f) << c.value;
            EXPECT_NEAR (span.getEnd(), c.top + 10.0f, 1.0f) << c.value;

            // The shadow shows in the margin right below the thumb, faint.
            const auto shadow = image.getPixelAt (5, (int) (c.top + 11.5f));
            // 1.5 pixels below the thumb's bottom edge the alpha must be 51, give or take 6. At
            // value 0 that is row 138, still inside the height of 140.
            EXPECT_NEAR (shadow.getAlpha(), 0x33, 6) << c.value;
        }
    }

    TEST_F (BasicLinearSliderTest, HorizontalThumbRunsFromTheLeftToTheRightLessHalfItsLength)
    {
        horizontal.setSize (140, 20); // L = 17.14, thumb L / 2 wide
        horizontal.slider.setRange (0.0, 1.0);
        // There is no margin along the travel here: the thumb is 8.57 wide and its left edge runs
        // from 0 to 131.43, passing 32.86 at a quarter of the range.
        const auto length = 20.0f - 20.0f / 7.0f;

        const struct { double value; float left; } cases[] {
            { 0.0, 0.0f }, { 1.0, 140.0f - length / 2.0f }, { 0.25, 0.25f * (140.0f - length / 2.0f) },
        };

        for (const auto& c : cases)
        {
            const auto span = thumbSpan (paintAt (horizontal, c.value), false, 5);
            EXPECT_NEAR (span.getStart(), c.left, 1.0f) << c.value;
            EXPECT_NEAR (span.getEnd(), c.left + length / 2.0f, 1.0f) << c.value;
        }
    }

    TEST_F (BasicLinearSliderTest, AttachedSliderDrawsItsBarFromTheCentre)
    {
        vertical.attachToParameter (*processor.parameters.getParameter (bipolarParameter));
        vertical.setSize (20, 140);
        EXPECT_TRUE (vertical.look.parameterAttached);

        // Between the track's centre and the top thumb, the bar covers the track.
        const juce::Rectangle<int> upperTrack { 9, 20, 2, 40 };
        // At the middle value the thumb covers about rows 64 to 73, so it touches neither this
        // area nor the upper one, which ends at row 60.
        const juce::Rectangle<int> lowerTrack { 9, 75, 2, 40 };

        auto image = paintAt (vertical, 0.0); // the middle of -1 .. 1
        EXPECT_EQ (guitest::countPixels (image, upperTrack, guitest::opaque (thumb)), 0);
        EXPECT_EQ (guitest::countPixels (image, lowerTrack, guitest::opaque (thumb)), 0);
        EXPECT_EQ (guitest::countPixels (image, upperTrack, guitest::opaque (track)), upperTrack.getWidth() * upperTrack.getHeight());

        // The thumb is now at the top and the bar reaches from the centre up to it, filling all 80
        // pixels of the upper area and none of the lower.
        image = paintAt (vertical, 1.0);
        EXPECT_EQ (guitest::countPixels (image, upperTrack, guitest::opaque (thumb)), upperTrack.getWidth() * upperTrack.getHeight());
        EXPECT_EQ (guitest::countPixels (image, lowerTrack, guitest::opaque (thumb)), 0);

        image = paintAt (vertical, -1.0);
        EXPECT_EQ (guitest::countPixels (image, lowerTrack, guitest::opaque (thumb)), lowerTrack.getWidth() * lowerTrack.getHeight());
        EXPECT_EQ (guitest::countPixels (image, upperTrack, guitest::opaque (thumb)), 0);
    }

    TEST_F (BasicLinearSliderTest, AttachedHorizontalSliderAtTheCentreHasNoBar)
    {
        horizontal.attachToParameter (*processor.parameters.getParameter (bipolarParameter));
        horizontal.setSize (140, 20);

        const auto image = paintAt (horizontal, 0.0);
        const auto thumbLeft = thumbSpan (image, false, 5).getStart();
        // Stops two pixels short of the measured thumb, so that its softened edge is not counted
        // as bar.
        const juce::Rectangle<int> trackOutsideThumb { 0, 8, thumbLeft - 2, 2 };
        EXPECT_EQ (guitest::countPixels (image, trackOutsideThumb, guitest::opaque (thumb)), 0);

        // Unattached, the bar starts at the track's left end.
        QM::BasicLinearSlider unattached { false, 3.3f };
        unattached.setSize (140, 20);
        unattached.slider.setRange (-1.0, 1.0);
        // The same value in the same range puts the thumb in the same place, so the one area
        // serves for both sliders; here the bar runs through it.
        EXPECT_GT (guitest::countPixels (paintAt (unattached, 0.0), trackOutsideThumb, guitest::opaque (thumb)), 50);
    }

    TEST_F (BasicLinearSliderTest, SkewDoesNotMoveTheThumb)
    {
        vertical.setSize (20, 140);
        // With a skew of 0.3 the value 50 has a normalised position of about 0.81, yet the thumb
        // must stand at the plain proportion of 0.5.
        vertical.slider.setNormalisableRange ({ 0.0, 100.0, 0.0, 0.3 });
        const auto skewed = paintAt (vertical, 50.0);

        QM::BasicLinearSlider linear { true, 3.3f };
        linear.setSize (20, 140);
        linear.slider.setRange (0.0, 100.0);

        EXPECT_TRUE (guitest::samePixels (skewed, paintAt (linear, 50.0)));
        // Shows that the comparison can tell two thumb positions apart, without which the match
        // above would prove little.
        EXPECT_FALSE (guitest::samePixels (skewed, paintAt (linear, 25.0)));
    }

    TEST_F (BasicLinearSliderTest, ColoursComeFromTheOwner)
    {
        vertical.setSize (20, 140);
        vertical.setTrackColours (juce::Colour (0xFF3070B0), juce::Colour (0xFFB07030));

        const auto image = paintAt (vertical, 0.0);
        EXPECT_GT (guitest::countPixels (image, guitest::opaque (juce::Colour (0xFF3070B0))), 50);
        EXPECT_GT (guitest::countPixels (image, guitest::opaque (juce::Colour (0xFFB07030))), 20);
        // The wide tolerance also catches blended shades of the default track colour, so none of
        // it may remain beneath the new colours.
        EXPECT_EQ (guitest::countPixels (image, guitest::near (track, 40)), 0);
    }

    TEST_F (BasicLinearSliderTest, AttachmentFollowsTheParameterAndDoubleClickRestoresItsDefault)
    {
        auto* parameter = processor.parameters.getParameter (bipolarParameter);
        ASSERT_NE (parameter, nullptr);
        // Set before attaching, so the slider can show 0.25 only if the attachment takes over the
        // parameter's current value. The parameter works in 0 to 1, hence the conversion.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.25f));
        vertical.setSize (20, 140);
        vertical.attachToParameter (*processor.parameters.getParameter (bipolarParameter));

        EXPECT_DOUBLE_EQ (vertical.slider.getMinimum(), -1.0);
        EXPECT_DOUBLE_EQ (vertical.slider.getMaximum(), 1.0);
        EXPECT_NEAR (vertical.slider.getValue(), 0.25, 1e-5);

        // The synchronous notification lets the attachment write the parameter before the next
        // line reads it.
        vertical.slider.setValue (0.8, juce::sendNotificationSync);
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), 0.8f, 1e-5f);

        // The slider stands at 0.8, so a return to 0 can only come from the double click, and the
        // parameter has to follow.
        vertical.slider.mouseDoubleClick (guitest::mouseEventAt (vertical.slider, { 10.0f, 70.0f }, 2));
        EXPECT_NEAR (vertical.slider.getValue(), 0.0, 1e-5);
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), 0.0f, 1e-5f);

        // A second attachment replaces the first and takes over the slider.
        vertical.attachToParameter (*processor.parameters.getParameter (bipolarParameter));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (-0.5f));
        EXPECT_NEAR (vertical.slider.getValue(), -0.5, 1e-5);
    }
}
