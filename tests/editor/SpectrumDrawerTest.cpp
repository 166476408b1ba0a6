/*
 * Drives the drawer through parameters, direct calls and synthetic mouse events, and reads back
 * handle geometry, cutoff values and gestures. A cutoff is a fraction of the width: its pixel is
 * that fraction times 728 with the decimals dropped, and moving a handle gives pixel / 728 back. A
 * press picks the dragged handle and opens a gesture, drags write limited values and the release
 * closes the gesture. The band count decides which handles are shown, can be hit and limit their
 * neighbours.
 */
#include "editor/SpectrumDrawer.h"

#include "../kit/GuiTestSupport.h"
#include "SpectrumTestSupport.h"

#include <gtest/gtest.h>

using namespace spectrumtest;

namespace
{
    // The drawer at the editor's default size: 728 x 120, handle gap 30.
    class SpectrumDrawerTest : public testing::Test
    {
    protected:
        void SetUp() override { drawer.setSize (728, 120); }

        const ColourTheme& theme() const { return processor.colourThemes[(size_t) processor.currentThemeIndex]; }

        // The ids arrive as C strings, so they are compared by content through juce::String;
        // comparing pointers would depend on where each literal is stored. An id other than the
        // low and mid ones gives the high handle.
        SpectrumDrawer::CutoffHandle& handleOf (const char* id)
        {
            if (juce::String (id) == ParameterIds::lowBandCutoff)
                return drawer.lowHandle;
            return juce::String (id) == ParameterIds::midBandCutoff ? drawer.midHandle : drawer.highHandle;
        }

        void press (int x, int y) { drawer.mouseDown (guitest::mouseEventAt (drawer, { (float) x, (float) y })); }
        void drag (int x, int y) { drawer.mouseDrag (guitest::mouseEventAt (drawer, { (float) x, (float) y })); }
        void release (int x, int y) { drawer.mouseUp (guitest::mouseEventAt (drawer, { (float) x, (float) y })); }

        KorvaneAudioProcessor processor;
        SpectrumDrawer drawer { processor };
    };
}

// A line is 4 wide, starts 2 left of its cutoff and stands below the 18 pixel label, hence 120 -
// 18 = 102 high. At 0.25 the cutoff is at 728 * 0.25 = 182, which puts the line at 180 and the
// label at 164.
TEST_F (SpectrumDrawerTest, DefaultLayoutPlacesTheVisualizerLinesAndLabels)
{
    EXPECT_EQ (drawer.getHandleGap(), 30);
    EXPECT_EQ (drawer.visualizer.getBounds(), juce::Rectangle<int> (0, 2, 728, 120));
    EXPECT_FLOAT_EQ (drawer.visualizer.getLineThickness(), 3.0f);

    // Defaults 0.25, 0.5 and 0.75 of the width: x = 182, 364 and 546.
    struct Case { const SpectrumDrawer::CutoffHandle& handle; int x; };
    for (const auto& c : { Case { drawer.lowHandle, 182 }, Case { drawer.midHandle, 364 }, Case { drawer.highHandle, 546 } })
    {
        EXPECT_EQ (c.handle.lineBounds, juce::Rectangle<int> (c.x - 2, 18, 4, 102));
        EXPECT_EQ (c.handle.labelBounds, juce::Rectangle<int> (c.x - 18, 0, 36, 18));
        EXPECT_EQ (c.handle.label.getBounds(), c.handle.labelBounds);
    }
}

TEST_F (SpectrumDrawerTest, HandlesFollowTheirParametersOnlyOnceLaidOut)
{
    // Both drawers follow the same processor, but this one has no size yet, so a cutoff can't be
    // turned into a pixel. The later setSize has to pick up the value set before it: 0.3 * 728 =
    // 218.4, cut to 218.
    SpectrumDrawer unplaced { processor };
    processor.setParameterPlainValue (ParameterIds::lowBandCutoff, 0.3f);
    EXPECT_TRUE (unplaced.lowHandle.lineBounds.isEmpty());
    EXPECT_EQ (drawer.lowHandle.lineBounds.getX(), 218 - 2);

    unplaced.setSize (728, 120);
    EXPECT_EQ (unplaced.lowHandle.lineBounds.getX(), 218 - 2);
}

TEST_F (SpectrumDrawerTest, BandCountShowsTheHandlesOfTheCrossoversInUse)
{
    struct Case { int bands; bool low, mid, high; };
    const Case cases[] { { 1, false, false, false }, { 2, true, false, false }, { 3, true, true, false }, { 4, true, true, true } };

    for (const auto& c : cases)
    {
        setBandCount (processor, c.bands);
        EXPECT_EQ (drawer.getNumBands(), c.bands);

        const bool expected[] { c.low, c.mid, c.high };
        const SpectrumDrawer::CutoffHandle* handles[] { &drawer.lowHandle, &drawer.midHandle, &drawer.highHandle };
        for (int i = 0; i < 3; ++i)
        {
            // A label counts as clickable when both flags are set, for itself and for its
            // children.
            bool self = false, children = false;
            handles[i]->label.getInterceptsMouseClicks (self, children);
            EXPECT_EQ (handles[i]->visible, expected[i]) << c.bands << " bands, handle " << i;
            EXPECT_EQ (handles[i]->label.isVisible(), expected[i]) << c.bands << " bands, handle " << i;
            EXPECT_EQ (self && children, expected[i]) << c.bands << " bands, handle " << i;
        }
    }
}

TEST_F (SpectrumDrawerTest, RaisingTheBandCountPushesLowerCutoffsBelowHigherOnes)
{
    struct Case { int from, to; float low, mid, high; float expectedLow, expectedMid; int lowGestures, midGestures; };
    // A push puts a cutoff 0.04 below the next higher one in use. In the second case mid 0.9 ends
    // at 0.7 - 0.04 = 0.66, and low 0.8 at 0.66 - 0.04 = 0.62. Low values that already keep their
    // order, as in the fourth case, get no gesture at all.
    const Case cases[] {
        { 2, 3, 0.6f, 0.5f, 0.75f, 0.46f, 0.5f, 1, 0 },
        { 2, 4, 0.8f, 0.9f, 0.7f, 0.62f, 0.66f, 1, 1 },
        // The low cutoff above the mid one, from two bands: both pushes of the low one count.
        { 2, 4, 0.7f, 0.5f, 0.75f, 0.46f, 0.5f, 2, 0 },
        { 3, 4, 0.3f, 0.5f, 0.75f, 0.3f, 0.5f, 0, 0 },
        // Lowering the band count moves nothing.
        { 4, 2, 0.6f, 0.5f, 0.3f, 0.6f, 0.5f, 0, 0 },
        { 3, 1, 0.6f, 0.5f, 0.3f, 0.6f, 0.5f, 0, 0 },
    };

    for (const auto& c : cases)
    {
        setBandCount (processor, c.from);
        // The cutoffs are written after the starting count because the step to that count can
        // itself be a raise. Going from the fifth case's 2 bands to the sixth one's 3 pushes low
        // from 0.6 to 0.46, and this line puts 0.6 back.
        setCutoffs (processor, c.low, c.mid, c.high);
        // The recorders start after the writes of the set-up, so they hold just what the change to
        // c.to causes, and they detach at the end of each pass.
        GestureRecorder lowGestures (processor, ParameterIds::lowBandCutoff);
        GestureRecorder midGestures (processor, ParameterIds::midBandCutoff);

        setBandCount (processor, c.to);

        const auto where = juce::String (c.from) + " to " + juce::String (c.to) + " bands from " + juce::String (c.low)
                           + ", " + juce::String (c.mid) + ", " + juce::String (c.high);
        EXPECT_NEAR (rawValue (processor, ParameterIds::lowBandCutoff), c.expectedLow, 1e-5f) << where;
        EXPECT_NEAR (rawValue (processor, ParameterIds::midBandCutoff), c.expectedMid, 1e-5f) << where;
        EXPECT_NEAR (rawValue (processor, ParameterIds::highBandCutoff), c.high, 1e-6f) << where;

        // Each push is one complete gesture, and the handle follows it.
        std::vector<bool> lowExpected, midExpected;
        for (int i = 0; i < c.lowGestures; ++i)
            lowExpected.insert (lowExpected.end(), { true, false });
        for (int i = 0; i < c.midGestures; ++i)
            midExpected.insert (midExpected.end(), { true, false });
        EXPECT_EQ (lowGestures.gestures, lowExpected) << where;
        EXPECT_EQ (midGestures.gestures, midExpected) << where;
        if (c.lowGestures > 0)
        {
            // The centre is the truncated pixel: 0.46 * 728 = 334.88 gives 334, with the line
            // starting at 332.
            EXPECT_EQ (drawer.lowHandle.lineBounds.getCentreX(),
                       (int) (728.0f * rawValue (processor, ParameterIds::lowBandCutoff))) << where;
        }
    }
}

TEST_F (SpectrumDrawerTest, HandlesAreLimitedByTheirNeighboursAndTheEdges)
{
    // Gap 30 in a width of 728; cutoffs at the defaults (x = 182, 364, 546) unless given.
    struct Case { const char* handle; int bands; float low, mid, high; int lowest, highest; };
    // A neighbour in use limits a handle to 30 pixels from its own position, so mid runs from 182
    // + 30 = 212 to 546 - 30 = 516. Fixed limits also keep room for the handles beside it: low
    // stays at or under 728 - 60 = 668 once mid is in use, and mid and high at or over 60. With
    // low at 0.97 the lower limit of mid would be 706 + 30 = 736, so both limits meet at 668.
    const Case cases[] {
        { ParameterIds::lowBandCutoff, 1, 0.25f, 0.5f, 0.75f, 30, 698 },
        { ParameterIds::lowBandCutoff, 2, 0.25f, 0.5f, 0.75f, 30, 698 },
        { ParameterIds::lowBandCutoff, 3, 0.25f, 0.5f, 0.75f, 30, 334 },
        { ParameterIds::lowBandCutoff, 4, 0.25f, 0.5f, 0.75f, 30, 334 },
        { ParameterIds::lowBandCutoff, 3, 0.25f, 0.98f, 0.75f, 30, 668 },    // the cap before the mid handle
        { ParameterIds::lowBandCutoff, 3, 0.25f, 0.02f, 0.75f, 30, 30 },     // mid below the floor: held at the floor
        { ParameterIds::midBandCutoff, 3, 0.25f, 0.5f, 0.75f, 212, 698 },
        { ParameterIds::midBandCutoff, 4, 0.25f, 0.5f, 0.75f, 212, 516 },
        { ParameterIds::midBandCutoff, 4, 0.01f, 0.5f, 0.99f, 60, 668 },     // fixed floor and cap
        { ParameterIds::midBandCutoff, 4, 0.97f, 0.5f, 0.99f, 668, 668 },    // low above the cap
        { ParameterIds::highBandCutoff, 4, 0.25f, 0.5f, 0.75f, 394, 698 },
        { ParameterIds::highBandCutoff, 4, 0.25f, 0.01f, 0.75f, 60, 698 },
    };

    for (const auto& c : cases)
    {
        // The count goes to the drawer itself, and the numBands parameter keeps its value. The
        // cutoffs follow, so each case is measured from exactly the values listed.
        drawer.setNumBands (c.bands);
        setCutoffs (processor, c.low, c.mid, c.high);

        const auto where = juce::String (c.handle) + " with " + juce::String (c.bands) + " bands";
        // Positions far outside have to land on the limits, and the limits themselves have to come
        // through unchanged, which shows that both ends are inclusive.
        for (const auto& [x, expected] : { std::pair { -1000, c.lowest }, std::pair { 10000, c.highest },
                                          std::pair { c.lowest, c.lowest }, std::pair { c.highest, c.highest } })
        {
            int limited = x;
            drawer.constrainHandle (handleOf (c.handle), limited);
            EXPECT_EQ (limited, expected) << where << " at " << x;
        }
    }
}

TEST_F (SpectrumDrawerTest, MovingAHandlePlacesItsLineAndLabelAndGivesItsValue)
{
    // The result is the pixel the handle really got over the width, not the one asked for: further
    // down, 700 is held at 546 - 30 = 516 and gives 516 / 728. The high handle limits the mid one
    // here because four bands are in use by default.
    EXPECT_FLOAT_EQ (drawer.moveHandle (drawer.midHandle, 401), 401.0f / 728.0f);
    EXPECT_EQ (drawer.midHandle.lineBounds, juce::Rectangle<int> (399, 18, 4, 102));
    EXPECT_EQ (drawer.midHandle.labelBounds, juce::Rectangle<int> (383, 0, 36, 18));
    EXPECT_EQ (drawer.midHandle.label.getBounds(), drawer.midHandle.labelBounds);

    // Beyond the high handle: held one gap before it.
    EXPECT_FLOAT_EQ (drawer.moveHandle (drawer.midHandle, 700), 516.0f / 728.0f);
}

TEST_F (SpectrumDrawerTest, PressesHitTheLineWidenedOnBothSides)
{
    // The low line stands at 180..183; the zone reaches 6 pixels further each way.
    struct Case { int x, y; bool hit; };
    // The zone starts at 180 - 6 = 174 and is 4 + 2 * 6 = 16 wide, so 189 is its last column and
    // 190 is outside. It isn't widened vertically: rows 18 to 119 hit, while 17 belongs to the
    // label and 120 is below the drawer.
    const Case cases[] { { 174, 60, true }, { 189, 60, true }, { 173, 60, false }, { 190, 60, false },
                         { 182, 18, true }, { 182, 119, true }, { 182, 17, false }, { 182, 120, false } };

    for (const auto& c : cases)
    {
        GestureRecorder gestures (processor, ParameterIds::lowBandCutoff);
        press (c.x, c.y);
        EXPECT_EQ (drawer.getDraggedHandle() == &drawer.lowHandle, c.hit) << c.x << ", " << c.y;
        // This is read before the release, when a hit has its begin but no end yet. The release
        // then clears the dragged handle, so the next case starts without one.
        EXPECT_EQ (gestures.gestures, c.hit ? std::vector<bool> { true } : std::vector<bool> {});
        release (c.x, c.y);
        EXPECT_EQ (drawer.getDraggedHandle(), nullptr);
    }
}

TEST_F (SpectrumDrawerTest, OverlappingZonesTakeTheLowerHandleAndHiddenHandlesAreNotHit)
{
    // Equal low and mid cutoffs (as automation may leave them) draw one line, x = 655.
    setCutoffs (processor, 0.9f, 0.9f, 0.99f);
    // Cutoffs written through the parameters aren't spaced apart as a drag would space them. The
    // two zones therefore coincide, and the order in which handles are tested decides.
    ASSERT_EQ (drawer.lowHandle.lineBounds, drawer.midHandle.lineBounds);
    press (655, 60);
    EXPECT_EQ (drawer.getDraggedHandle(), &drawer.lowHandle);
    release (655, 60);

    // Lines from x = 216, 220 and 223, 4 wide: their zones run from 210, 214 and 217, 16 wide.
    setCutoffs (processor, 0.30f, 0.305f, 0.31f);
    ASSERT_EQ (drawer.midHandle.lineBounds.getX(), 220);
    ASSERT_EQ (drawer.highHandle.lineBounds.getX(), 223);
    // 227 lies in the zones of mid (214 to 229) and high (217 to 232), and mid wins. 231 lies in
    // the high zone alone.
    press (227, 60);
    EXPECT_EQ (drawer.getDraggedHandle(), &drawer.midHandle);
    release (227, 60);
    press (231, 60);
    EXPECT_EQ (drawer.getDraggedHandle(), &drawer.highHandle);
    release (231, 60);

    // Lowering the count hides handles without moving the cutoffs. So 231 would still meet the
    // high zone, and 218 below would meet all three, if hidden handles were tested.
    setBandCount (processor, 3);
    press (231, 60);
    EXPECT_EQ (drawer.getDraggedHandle(), nullptr);

    setBandCount (processor, 1);
    press (218, 60);
    EXPECT_EQ (drawer.getDraggedHandle(), nullptr);
}

TEST_F (SpectrumDrawerTest, DraggingMovesTheCutoffAsOneGestureWithinItsLimits)
{
    // Attached before the press, which is where the begin comes from.
    GestureRecorder gestures (processor, ParameterIds::lowBandCutoff);
    press (182, 60);

    drag (300, 60);
    EXPECT_NEAR (rawValue (processor, ParameterIds::lowBandCutoff), 300.0f / 728.0f, 1e-6f);
    EXPECT_EQ (drawer.lowHandle.lineBounds.getX(), 298);

    // Up and down change nothing.
    drag (300, 2);
    drag (300, 500);
    EXPECT_NEAR (rawValue (processor, ParameterIds::lowBandCutoff), 300.0f / 728.0f, 1e-6f);

    // Stops one gap before the mid handle, and at the left edge's gap.
    drag (600, 60);
    EXPECT_NEAR (rawValue (processor, ParameterIds::lowBandCutoff), 334.0f / 728.0f, 1e-6f);
    drag (-50, 60);
    EXPECT_NEAR (rawValue (processor, ParameterIds::lowBandCutoff), 30.0f / 728.0f, 1e-6f);

    release (-50, 60);
    EXPECT_EQ (gestures.gestures, (std::vector<bool> { true, false }));
    // Three of the five drags change the value, to 300, 334 and 30 over 728. The two vertical ones
    // repeat 300 and cause no notification, and the release adds none either.
    EXPECT_EQ (gestures.valueChanges, 3);

    // Without a hit, neither a drag nor a release does anything.
    drag (400, 60);
    release (400, 60);
    EXPECT_EQ (gestures.gestures.size(), 2u);
    EXPECT_NEAR (rawValue (processor, ParameterIds::lowBandCutoff), 30.0f / 728.0f, 1e-6f);
}

TEST_F (SpectrumDrawerTest, LinesAreDrawnInTheTextColourOnlyForVisibleHandles)
{
    processor.currentThemeIndex = 3;
    setBandCount (processor, 2);
    const auto image = guitest::paint (drawer);
    // Takes one pixel column in rows 30 to 109, clear of the labels, which end at 18, and of the
    // bottom edge. The columns used below lie inside the lines from 180, 362 and 544, so a drawn
    // line fills all 80 pixels.
    const auto column = [] (int x) { return juce::Rectangle<int> (x, 30, 1, 80); };

    EXPECT_EQ (guitest::countPixels (image, column (181), guitest::opaque (theme().text)), 80);
    EXPECT_EQ (guitest::countPixels (image, column (365), guitest::opaque (theme().text)), 0);
    EXPECT_EQ (guitest::countPixels (image, column (547), guitest::opaque (theme().text)), 0);
    // The curve has the accent colour, which keeps it apart from the lines in the counts above.
    EXPECT_EQ (drawer.visualizer.curveColour, theme().accent);
}

TEST_F (SpectrumDrawerTest, PullsTheVisualizersSamplesFromTheAnalyserQueue)
{
    for (int i = 0; i < 100; ++i)
        processor.analyserQueue.tryPush (0.5f);

    // One update has to drain all 100 samples; a single one left over would make tryPop return
    // true.
    drawer.visualizer.update();
    float sample = 0.0f;
    EXPECT_FALSE (processor.analyserQueue.tryPop (sample));
}

TEST_F (SpectrumDrawerTest, PressesOnTheCurveReachTheDrawerAndPressesOnALabelTheLabel)
{
    // The curve covers the whole drawer but lets clicks through to it.
    drawer.setVisible (true);
    // JUCE components start out invisible, and getComponentAt finds nothing in an invisible one,
    // hence the setVisible call.
    EXPECT_EQ (drawer.getComponentAt (juce::Point<int> { 182, 60 }), &drawer);
    EXPECT_EQ (drawer.getComponentAt (juce::Point<int> { 400, 100 }), &drawer);

    const auto labelCentre = drawer.lowHandle.labelBounds.getCentre();
    const auto* hit = drawer.getComponentAt (labelCentre);
    ASSERT_NE (hit, nullptr);
    // A child component inside the label may be the one found at its centre, and it counts as the
    // label.
    EXPECT_TRUE (hit == &drawer.lowHandle.label || drawer.lowHandle.label.isParentOf (hit));

    // A hidden handle's label takes nothing.
    setBandCount (processor, 1);
    EXPECT_EQ (drawer.getComponentAt (labelCentre), &drawer);
}
