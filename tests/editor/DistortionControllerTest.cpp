/*
 * Exercises a DistortionController on a real KorvaneAudioProcessor: layout, drive and mix pad,
 * links between controls and parameters, hover readouts, drawn curve and painted pixels.
 * DistortionControllerInternals opens the panel's private state to the tests, and HostRecorder
 * notes, in order, the gestures and value changes a host would hear. DistortionControllerTest
 * calls mouse handlers directly, while HoveredPanelTest puts the panel in a window and sends the
 * mouse through the framework. Fixed coordinates belong to a panel of 166 x 130, so a change of
 * layout moves them too. The curve is checked by turning path points back into values and
 * comparing them with processBlock's output.
 */
#include "editor/DistortionController.h"
#include "engine/KorvaneAudioProcessor.h"
#include "engine/dsp/DistortionCurve.h"

#include "../kit/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

// Reads the panel's layout and children and runs its private steps, for the tests.
struct DistortionControllerInternals
{
    // Keeps a reference, not a copy, so the getters read the panel's present state and the panel
    // has to outlive this object.
    explicit DistortionControllerInternals (DistortionController& panelToRead) : panel (panelToRead) {}

    juce::Rectangle<float> displayArea() const { return panel.displayArea; }
    juce::Rectangle<float> padArea() const { return panel.padArea; }
    float displayCornerSize() const { return panel.displayCornerSize; }
    float displayOutlineThickness() const { return panel.displayOutlineThickness; }
    float pointSize() const { return panel.pointSize; }
    float curveThickness() const { return panel.curveStroke.getStrokeThickness(); }
    float shapeFontHeight() const { return panel.shapeBoxLook.boxFont.getHeight(); }
    juce::Point<float> padPoint() const { return { panel.padPointX, panel.padPointY }; }

    QM::BasicLinearSlider& inputSlider() const { return panel.inputSlider; }
    QM::BasicLinearSlider& outputSlider() const { return panel.outputSlider; }
    QM::BasicLinearSlider& sensitivitySlider() const { return panel.sensitivitySlider; }
    juce::ComboBox& shapeBox() const { return panel.shapeBox; }
    juce::ToggleButton& autoGainToggle() const { return panel.autoGainToggle; }
    juce::ToggleButton& soloToggle() const { return panel.soloToggle; }
    juce::ToggleButton& bypassToggle() const { return panel.bypassToggle; }
    juce::ToggleButton& attackOnlyToggle() const { return panel.attackOnlyToggle; }
    juce::ToggleButton& releaseOnlyToggle() const { return panel.releaseOnlyToggle; }
    juce::TextButton& previousShapeButton() const { return panel.previousShapeButton; }
    juce::TextButton& nextShapeButton() const { return panel.nextShapeButton; }
    juce::Colour sensitivityThumbColour() const { return panel.sensitivitySlider.look.thumbColour; }
    juce::Colour shapeBoxTextColour() const { return panel.shapeBoxLook.foregroundColour; }

    // Runs both steps directly and reads the settings at the moment of the call, so a test can
    // check the curve without a paint.
    juce::Path curvePath() const { return panel.makeCurvePath (panel.readCurveSettings()); }

    // The text the display would show while the mouse is over this control; none for a
    // control without a readout.
    std::optional<juce::String> readoutTextFor (const juce::Component& control) const
    {
        for (const auto& readout : panel.hoverReadouts())
        {
            // Controls are matched by address. For a BasicLinearSlider the caller therefore has to
            // pass the inner slider, as the tests do with inputSlider().slider, and not the
            // component around it.
            if (readout.control == &control)
            {
                juce::String text;
                // The first call makes a function and the second runs it; that function writes
                // into text by reference.
                panel.readoutTextFor (readout) (text);
                return text;
            }
        }

        return std::nullopt;
    }

    bool hoverReadoutActive() const { return panel.hoverReadoutActive; }

    // What the display shows now, through the function the last paint installed.
    juce::String installedReadoutText() const
    {
        // This runs whatever is installed, even after the hover has ended, so hoverReadoutActive
        // has to be checked apart from this text.
        juce::String text;
        panel.hoverReadoutText (text);
        return text;
    }

    DistortionController& panel;
};

namespace
{
    // What the host hears from the processor: gestures and value changes, by parameter ID.
    class HostRecorder : private juce::AudioProcessorListener
    {
    public:
        explicit HostRecorder (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
        {
            // Events count from here on: settings a test makes before it builds the recorder stay
            // out of the list.
            processor.addListener (this);
        }

        // The processor outlives the recorder in these tests, so it must not be left with a
        // pointer to a listener that is gone.
        ~HostRecorder() override { processor.removeListener (this); }

        // Entries read begin, value or end, then a space and the parameter ID, in order of
        // arrival. The new value is not kept; tests read it from the parameter.
        juce::StringArray events;

    private:
        juce::String idOf (int index) const
        {
            // The listener gets an index, while the tests compare IDs. This needs the parameter at
            // that index to be of a type that carries an ID.
            return dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index])->paramID;
        }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            events.add ("value " + idOf (index));
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            events.add ("begin " + idOf (index));
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            events.add ("end " + idOf (index));
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        juce::AudioProcessor& processor;
    };

    // Compares position and size one by one with a thousandth of a pixel to spare, since sums of
    // floats need not match bit for bit. The text in what names the case in a failure.
    void expectRectangleNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const juce::String& what)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-3f) << what;
        EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-3f) << what;
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-3f) << what;
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-3f) << what;
    }

    // Whether a component takes clicks itself, and whether its children do.
    std::pair<bool, bool> clickInterception (const juce::Component& component)
    {
        bool self = false, children = false;
        component.getInterceptsMouseClicks (self, children);
        return { self, children };
    }

    // The first flag stands for the component itself and the second for its children, in the order
    // clickInterception returns them. With both off, a click goes to whatever lies behind.
    const std::pair<bool, bool> takesClicks { true, true }, ignoresClicks { false, false };

    std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        // For the two element types taken here x1, y1 is the point itself. Curve elements, where
        // it would be a control point, and closing elements are passed over.
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
                points.emplace_back (it.x1, it.y1);
        return points;
    }

    // The display's inputs: -1 first, then steps of 1 / width by repeated addition up to 1.
    std::vector<float> displayInputs (float displayWidth)
    {
        std::vector<float> inputs { -1.0f };
        // The inputs span 2 in steps of 1 / width, which makes about two points per pixel. A width
        // of 128.35 gives 257 inputs, the last one near 0.995 and not 1.
        const auto step = 1.0f / displayWidth;
        // Adding step by step gathers float rounding that a product of index and step would not
        // have. The tests pair these inputs with path points by index, so the rounding must not
        // shift the count.
        for (auto x = -1.0f + step; x <= 1.0f; x += step)
            inputs.push_back (x);
        return inputs;
    }

    // Holds band 1's panel on a processor of its own. The framework builds a new fixture for each
    // test, so parameters, meters and theme start from their defaults each time.
    class DistortionControllerTest : public testing::Test
    {
    protected:
        // This is the panel's size in an editor of 800 x 400, and the pixel numbers written out in
        // the tests rest on it.
        void SetUp() override { panel.setSize (166, 130); }

        void set (const juce::String& id, float plainValue) { processor.setParameterPlainValue (id, plainValue); }
        // Reads the raw value that the parameter tree keeps in plain units: distIndexBand1 gives
        // 21 for the 21st curve, not a fraction of its range.
        float value (const juce::String& id) const { return processor.parameters.getRawParameterValue (id)->load(); }

        // The position counts from the panel's top left corner. The event is passed straight to a
        // handler, so no hit test decides which component gets it.
        juce::MouseEvent at (float x, float y, int clicks = 1) { return guitest::mouseEventAt (panel, { x, y }, clicks); }

        const ColourTheme& theme() const { return processor.colourThemes[(size_t) processor.currentThemeIndex]; }

        // The value each path point stands for, read back through the display's mapping.
        std::vector<float> drawnValues()
        {
            // Undoes the display's mapping, in which the bottom edge is -1 and the top edge is 1.
            // At 166 x 130 the area is 65.7 high and ends at 86.525, so y = 53.675 gives 32.85 /
            // 32.85 - 1 = 0.
            const auto area = internals.displayArea();
            std::vector<float> values;
            for (const auto point : pointsOf (internals.curvePath()))
                values.push_back ((area.getBottom() - point.y) / (area.getHeight() * 0.5f) - 1.0f);
            return values;
        }

        KorvaneAudioProcessor processor; // declared first: the panel's attachments point into it
        // The panel keeps a pointer to this flag, so it is declared before the panel, and a test
        // switches animation by assigning to it.
        bool animate = false;
        DistortionController panel { processor, "Band1", &processor.bandShaperStates[0], &animate };
        DistortionControllerInternals internals { panel };
    };

    //==============================================================================
    TEST_F (DistortionControllerTest, LayoutCutsTheRowsAndColumnsWithTruncatedProportions)
    {
        using R = juce::Rectangle<int>;
        // The five toggles fill the width of the shape box without gaps. At 166 wide they start at
        // 17, 43, 69, 95 and 122 and end at 149, which is 17 + 132. The last two share what the
        // truncated widths of the first three leave over, hence 27 beside 26.
        const struct
        {
            int width, height;
            R input, output, shapeBox, sensitivity, a, s, b, attack, release, previous, next;
        } cases[] {
            // The editor at 800 x 400.
            { 166, 130, { 0, 19, 12, 111 }, { 154, 19, 12, 111 }, { 17, 110, 132, 19 }, { 17, 93, 132, 15 },
              { 17, 1, 26, 17 }, { 43, 1, 26, 17 }, { 69, 1, 26, 17 }, { 95, 4, 27, 11 }, { 122, 4, 27, 11 },
              { 115, 116, 15, 7 }, { 130, 116, 15, 7 } },
            // The editor at 1500 x 750.
            { 310, 244, { 0, 36, 24, 208 }, { 286, 36, 24, 208 }, { 34, 206, 242, 36 }, { 34, 175, 242, 26 },
              { 34, 3, 48, 30 }, { 82, 3, 48, 30 }, { 130, 3, 48, 30 }, { 178, 9, 49, 18 }, { 227, 9, 49, 18 },
              { 214, 217, 28, 14 }, { 241, 217, 28, 14 } },
            // Small and odd: the shape row and the toggle row keep their full height (insets truncate to 0).
            { 101, 77, { 0, 11, 7, 66 }, { 94, 11, 7, 66 }, { 10, 65, 81, 12 }, { 10, 56, 81, 8 },
              { 10, 0, 16, 11 }, { 26, 0, 16, 11 }, { 42, 0, 16, 11 }, { 58, 2, 16, 7 }, { 74, 2, 17, 7 },
              { 70, 69, 9, 5 }, { 79, 69, 9, 5 } },
        };

        for (const auto& c : cases)
        {
            // setSize lays the panel out before it returns, so the bounds can be read at once.
            panel.setSize (c.width, c.height);
            const auto size = juce::String (c.width) + " x " + juce::String (c.height);
            EXPECT_EQ (internals.inputSlider().getBounds(), c.input) << size;
            EXPECT_EQ (internals.outputSlider().getBounds(), c.output) << size;
            EXPECT_EQ (internals.shapeBox().getBounds(), c.shapeBox) << size;
            EXPECT_EQ (internals.sensitivitySlider().getBounds(), c.sensitivity) << size;
            EXPECT_EQ (internals.autoGainToggle().getBounds(), c.a) << size;
            EXPECT_EQ (internals.soloToggle().getBounds(), c.s) << size;
            EXPECT_EQ (internals.bypassToggle().getBounds(), c.b) << size;
            EXPECT_EQ (internals.attackOnlyToggle().getBounds(), c.attack) << size;
            EXPECT_EQ (internals.releaseOnlyToggle().getBounds(), c.release) << size;
            EXPECT_EQ (internals.previousShapeButton().getBounds(), c.previous) << size;
            EXPECT_EQ (internals.nextShapeButton().getBounds(), c.next) << size;
        }
    }

    TEST_F (DistortionControllerTest, DisplayPadAndPointSizesFollowTheDisplayRectangle)
    {
        // The pad is the display shrunk by the outline's thickness on each side: 18.825 + 3.65 =
        // 22.475 and 128.35 - 7.3 = 121.05. The corner is 1.9 times that thickness, the point a
        // twelfth of the display's width and the curve's stroke a 25th of its height. The font
        // height is that of the shape box divided by 1.35.
        const struct
        {
            int width, height;
            juce::Rectangle<float> display, pad;
            float corner, outline, point, stroke, font;
        } cases[] {
            { 166, 130, { 18.825f, 20.825f, 128.35f, 65.7f }, { 22.475f, 24.475f, 121.05f, 58.4f },
              6.935f, 3.65f, 128.35f / 12.0f, 65.7f / 25.0f, 19.0f / 1.35f },
            { 310, 244, { 37.4f, 39.4f, 235.2f, 122.4f }, { 44.2f, 46.2f, 221.6f, 108.8f },
              12.92f, 6.8f, 19.6f, 122.4f / 25.0f, 36.0f / 1.35f },
            { 101, 77, { 11.1f, 12.1f, 78.8f, 39.6f }, { 13.3f, 14.3f, 74.4f, 35.2f },
              4.18f, 2.2f, 78.8f / 12.0f, 39.6f / 25.0f, 12.0f / 1.35f },
        };

        for (const auto& c : cases)
        {
            panel.setSize (c.width, c.height);
            const auto size = juce::String (c.width) + " x " + juce::String (c.height);
            expectRectangleNear (internals.displayArea(), c.display, "display " + size);
            expectRectangleNear (internals.padArea(), c.pad, "pad " + size);
            EXPECT_NEAR (internals.displayCornerSize(), c.corner, 1.0e-3f) << size;
            EXPECT_NEAR (internals.displayOutlineThickness(), c.outline, 1.0e-3f) << size;
            EXPECT_NEAR (internals.pointSize(), c.point, 1.0e-3f) << size;
            EXPECT_NEAR (internals.curveThickness(), c.stroke, 1.0e-3f) << size;
            EXPECT_NEAR (internals.shapeFontHeight(), c.font, 1.0e-2f) << size;
        }
    }

    //==============================================================================
    TEST_F (DistortionControllerTest, PadPressAndDragSetDriveAndMixInOneGesturePerParameter)
    {
        // The pad's bounds are written out so that the expected values do not rest on what the
        // panel reports. For the press at (50, 40), drive is 27.525 / 121.05 = 0.227 and mix is 1
        // - 15.525 / 58.4 = 0.734. Mix is turned round because y grows downwards.
        const juce::Rectangle<float> pad { 22.475f, 24.475f, 121.05f, 58.4f };
        HostRecorder host (processor);

        panel.mouseDown (at (50.0f, 40.0f));
        EXPECT_NEAR (value ("driveBand1"), (50.0f - pad.getX()) / pad.getWidth(), 1.0e-6f);
        EXPECT_NEAR (value ("mixBand1"), 1.0f - (40.0f - pad.getY()) / pad.getHeight(), 1.0e-6f);
        // Both gestures open before either value goes out, so the host sees each change inside its
        // gesture. The order within a pair is checked as well: mix comes first for the gestures,
        // drive first for the values.
        EXPECT_EQ (host.events.joinIntoString (", "), "begin mixBand1, begin driveBand1, value driveBand1, value mixBand1");
        EXPECT_NEAR (internals.padPoint().x, 50.0f, 1.0e-3f);
        EXPECT_NEAR (internals.padPoint().y, 40.0f, 1.0e-3f);

        // Far beyond the display the point stays on the pad's edge and the gesture stays open.
        host.events.clear();
        panel.mouseDrag (at (500.0f, 400.0f));
        EXPECT_FLOAT_EQ (value ("driveBand1"), 1.0f);
        EXPECT_FLOAT_EQ (value ("mixBand1"), 0.0f);
        // There is no begin or end here, because one gesture per parameter spans the whole drag
        // until mouseUp.
        EXPECT_EQ (host.events.joinIntoString (", "), "value driveBand1, value mixBand1");
        EXPECT_NEAR (internals.padPoint().x, pad.getRight(), 1.0e-3f);
        EXPECT_NEAR (internals.padPoint().y, pad.getBottom(), 1.0e-3f);

        host.events.clear();
        panel.mouseUp (at (500.0f, 400.0f));
        EXPECT_EQ (host.events.joinIntoString (", "), "end mixBand1, end driveBand1");
    }

    TEST_F (DistortionControllerTest, PressInTheOutlineMarginClampsToThePadEdge)
    {
        // (20, 22) lies inside the display (from 18.825, 20.825) but left of and above the pad.
        set ("driveBand1", 0.5f);
        // Both coordinates fall 2.475 short of the pad, which without a clamp would give drive
        // -0.02 and mix 1.04. Drive starts at 0.5 so that arriving at 0 is a real change.
        panel.mouseDown (at (20.0f, 22.0f));
        EXPECT_FLOAT_EQ (value ("driveBand1"), 0.0f);
        EXPECT_FLOAT_EQ (value ("mixBand1"), 1.0f);
        panel.mouseUp (at (20.0f, 22.0f));
    }

    TEST_F (DistortionControllerTest, PressOutsideTheDisplayStartsNothing)
    {
        HostRecorder host (processor);

        // The display reaches from 18.825 to 147.175 across and from 20.825 to 86.525 down. The
        // four points lie to the left, above, below and to the right of it, the last by a third of
        // a pixel.
        for (const auto outside : { juce::Point<float> (10.0f, 50.0f), { 80.0f, 10.0f }, { 80.0f, 88.0f }, { 147.5f, 50.0f } })
        {
            panel.mouseDown (at (outside.x, outside.y));
            // The drag and the release lie well inside the display but must still do nothing,
            // because it is the press that decides whether a drag counts.
            panel.mouseDrag (at (80.0f, 50.0f));
            panel.mouseUp (at (80.0f, 50.0f));
        }

        EXPECT_TRUE (host.events.isEmpty()) << host.events.joinIntoString (", ");
        EXPECT_FLOAT_EQ (value ("driveBand1"), 0.0f);
        EXPECT_FLOAT_EQ (value ("mixBand1"), 0.0f);
    }

    TEST_F (DistortionControllerTest, DoubleClickOnTheDisplayZeroesDriveAndMix)
    {
        set ("driveBand1", 0.6f);
        set ("mixBand1", 0.3f);

        panel.mouseDoubleClick (at (10.0f, 50.0f, 2)); // beside the display: nothing
        EXPECT_FLOAT_EQ (value ("driveBand1"), 0.6f);

        // The handler is called alone here, without the two presses that come before it in real
        // use. HoveredPanelTest runs the full sequence.
        panel.mouseDoubleClick (at (80.0f, 50.0f, 2));
        EXPECT_FLOAT_EQ (value ("driveBand1"), 0.0f);
        EXPECT_FLOAT_EQ (value ("mixBand1"), 0.0f);
        // Zero drive is the pad's left edge and zero mix its bottom edge, so the point ends in the
        // bottom left corner.
        EXPECT_NEAR (internals.padPoint().x, internals.padArea().getX(), 1.0e-3f);
        EXPECT_NEAR (internals.padPoint().y, internals.padArea().getBottom(), 1.0e-3f);
    }

    TEST_F (DistortionControllerTest, HostChangesMoveThePadPointAndTheControls)
    {
        const auto pad = internals.padArea();
        // One point lies between the edges and two lie in opposite corners: drive 1 with mix 0 is
        // bottom right, drive 0 with mix 1 is top left. A swapped axis or a mix that is not turned
        // round would show.
        const struct { float drive, mix; } cases[] { { 0.25f, 0.75f }, { 1.0f, 0.0f }, { 0.0f, 1.0f } };

        for (const auto& c : cases)
        {
            set ("driveBand1", c.drive);
            set ("mixBand1", c.mix);
            EXPECT_NEAR (internals.padPoint().x, pad.getX() + pad.getWidth() * c.drive, 1.0e-3f) << c.drive;
            EXPECT_NEAR (internals.padPoint().y, pad.getY() + pad.getHeight() * (1.0f - c.mix), 1.0e-3f) << c.mix;
        }

        set ("inputBand1", 0.5f);
        set ("outputBand1", -0.25f);
        set ("dynamicsSensitivityBand1", 0.75f);
        set ("soloBand1", 1.0f);
        set ("bypassBand1", 1.0f);
        set ("inputAutoCompBand1", 1.0f);
        set ("distIndexBand1", 21.0f);
        // 0.5, -0.25 and 0.75 have exact binary forms, so these values can be compared without a
        // wider tolerance.
        EXPECT_DOUBLE_EQ (internals.inputSlider().slider.getValue(), 0.5);
        EXPECT_DOUBLE_EQ (internals.outputSlider().slider.getValue(), -0.25);
        EXPECT_DOUBLE_EQ (internals.sensitivitySlider().slider.getValue(), 0.75);
        EXPECT_TRUE (internals.soloToggle().getToggleState());
        EXPECT_TRUE (internals.bypassToggle().getToggleState());
        EXPECT_TRUE (internals.autoGainToggle().getToggleState());
        // The parameter holds the menu's item ID, which counts from 1, so 21 picks the item at
        // index 20.
        EXPECT_EQ (internals.shapeBox().getSelectedId(), 21);
        EXPECT_EQ (internals.shapeBox().getText(), "Neat Fold");

        // And the other way: a control moved in the panel reaches the parameter.
        internals.releaseOnlyToggle().setToggleState (true, juce::sendNotificationSync);
        // With the synchronous notification the parameter has changed when the call returns. An
        // asynchronous one would still be waiting when the checks below run.
        internals.outputSlider().slider.setValue (0.5, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value ("processReleaseBand1"), 1.0f);
        EXPECT_NEAR (value ("outputBand1"), 0.5f, 1.0e-6f);
    }

    TEST_F (DistortionControllerTest, ResizingReplacesThePadPointFromTheParameters)
    {
        set ("driveBand1", 0.5f);
        set ("mixBand1", 0.5f);
        // The point has to be worked out again for the new pad, since its old pixels mean another
        // value there. Halfway is 44.2 + 110.8 = 155 across and 46.2 + 54.4 = 100.6 down.
        panel.setSize (310, 244);
        EXPECT_NEAR (internals.padPoint().x, 44.2f + 221.6f / 2.0f, 1.0e-3f);
        EXPECT_NEAR (internals.padPoint().y, 46.2f + 108.8f / 2.0f, 1.0e-3f);
    }

    TEST_F (DistortionControllerTest, ShapeButtonsStepAndWrapWithoutAGesture)
    {
        // The first two cases go past the ends of the range of 1 to 48, the other two step inside
        // it.
        const struct { float start; bool next; float expected; } cases[] {
            { 48.0f, true, 1.0f }, { 1.0f, false, 48.0f }, { 5.0f, true, 6.0f }, { 5.0f, false, 4.0f },
        };

        for (const auto& c : cases)
        {
            set ("distIndexBand1", c.start);
            // Built after the starting value is set, and anew for each case, so the list holds
            // just what the click causes.
            HostRecorder host (processor);
            auto& button = c.next ? internals.nextShapeButton() : internals.previousShapeButton();
            // Runs the handler itself. Button::triggerClick would post a message instead, and its
            // effect would come too late for the checks below.
            button.onClick();

            EXPECT_FLOAT_EQ (value ("distIndexBand1"), c.expected) << c.start << (c.next ? " next" : " previous");
            EXPECT_EQ (host.events.joinIntoString (", "), "value distIndexBand1");
            EXPECT_EQ (internals.shapeBox().getSelectedId(), (int) c.expected);
        }
    }

    TEST_F (DistortionControllerTest, ShapeMenuHoldsTheCurvesInOrderAndSelectsTheCurveOfItsId)
    {
        auto& box = internals.shapeBox();
        juce::StringArray topLevel;
        std::vector<int> subMenuSizes;
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu(), false); it.next();)
        {
            const auto& item = it.getItem();
            topLevel.add (item.text);
            if (item.subMenu != nullptr)
                subMenuSizes.push_back (item.subMenu->getNumItems());
        }

        EXPECT_EQ (topLevel.joinIntoString (","), "Linear,Invert,Aggressive,Asymmetric,Clean,Experimental,Rectify,Saturation,Utility");
        // The submenus hold 8 + 8 + 6 + 7 + 7 + 6 + 4 = 46 curves. With Linear and Invert, which
        // sit on the top level, that makes the 48 at which the shape buttons wrap.
        EXPECT_EQ (subMenuSizes, (std::vector<int> { 8, 8, 6, 7, 7, 6, 4 }));

        const auto names = allDistortionCurveNames();
        ASSERT_EQ (box.getNumItems(), distortionCurveCount);
        for (int index = 0; index < box.getNumItems(); ++index)
        {
            // Item IDs start at 1, because a JUCE combo box keeps 0 for no selection.
            EXPECT_EQ (box.getItemId (index), index + 1);
            EXPECT_EQ (box.getItemText (index), names[index]);
        }

        int editorRepaints = 0;
        panel.onEditorRepaintNeeded = [&editorRepaints] { ++editorRepaints; };
        // No ID comes twice in a row, since choosing the selected item again would send no change
        // and the repaint count would stay 0.
        for (const auto itemId : { 48, 3, 21, 2, 1 })
        {
            editorRepaints = 0;
            box.setSelectedId (itemId, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (value ("distIndexBand1"), (float) itemId) << names[itemId - 1];
            EXPECT_EQ (editorRepaints, 1);
        }
    }

    //==============================================================================
    TEST_F (DistortionControllerTest, DynamicsModeMakesTheSensitivitySliderUsable)
    {
        auto& sensitivity = internals.sensitivitySlider();
        // The paint comes before the colour is read, because the panel takes its colours over from
        // the theme as it paints.
        guitest::paint (panel);
        EXPECT_EQ (clickInterception (sensitivity), ignoresClicks);
        EXPECT_EQ (internals.sensitivityThumbColour(), theme().dimmed);

        int editorRepaints = 0;
        panel.onEditorRepaintNeeded = [&editorRepaints] { ++editorRepaints; };
        for (const auto* stem : { "processAttackBand1", "processReleaseBand1" })
        {
            editorRepaints = 0;
            set (stem, 1.0f);
            EXPECT_EQ (clickInterception (sensitivity), takesClicks) << stem;
            EXPECT_GE (editorRepaints, 1) << stem;
            guitest::paint (panel);
            EXPECT_EQ (internals.sensitivityThumbColour(), theme().accent) << stem;
            // Switching the mode off again lets the second round test release alone, and shows
            // that the slider goes back to ignoring clicks.
            set (stem, 0.0f);
            EXPECT_EQ (clickInterception (sensitivity), ignoresClicks) << stem;
        }
    }

    TEST (DistortionControllerConstruction, AStoredDynamicsModeShowsAtOnce)
    {
        KorvaneAudioProcessor processor;
        // Set before the panel exists, so no change notice can reach it: the constructor has to
        // act on the stored value by itself.
        processor.setParameterPlainValue ("processAttackBand3", 1.0f);
        bool animate = true;
        DistortionController panel { processor, "Band3", &processor.bandShaperStates[2], &animate };
        DistortionControllerInternals internals { panel };

        EXPECT_EQ (clickInterception (internals.sensitivitySlider()), takesClicks);
        EXPECT_TRUE (internals.attackOnlyToggle().getToggleState());
        EXPECT_FALSE (internals.releaseOnlyToggle().getToggleState());
    }

    TEST_F (DistortionControllerTest, ReadoutTextsReadTheBandsParameters)
    {
        bool animateOther = false;
        // A second panel on the same processor, with band 2's suffix and shaper state. If it read
        // the wrong band, the changes to band 2 below would not appear in its texts.
        DistortionController band2 { processor, "Band2", &processor.bandShaperStates[1], &animateOther };
        DistortionControllerInternals other { band2 };

        EXPECT_EQ (other.readoutTextFor (other.soloToggle()), juce::String ("Solo: Off"));
        set ("soloBand2", 1.0f);
        EXPECT_EQ (other.readoutTextFor (other.soloToggle()), juce::String ("Solo: On"));
        EXPECT_EQ (internals.readoutTextFor (internals.soloToggle()), juce::String ("Solo: Off")); // band 1 unmoved

        set ("inputBand2", 0.5f);
        set ("outputBand2", -1.0f);
        set ("bypassBand2", 1.0f);
        set ("processReleaseBand2", 1.0f);
        // Gains count in units of 24 dB, so an input of 0.5 reads as +12.0 dB and an output of -1
        // as -24.0 dB. The plus sign belongs to the text.
        const struct { const juce::Component& control; const char* text; } cases[] {
            { other.inputSlider().slider, "Input: +12.0 dB" },
            { other.outputSlider().slider, "Output: -24.0 dB" },
            { other.sensitivitySlider().slider, "Sensitivity: 50%" },
            { other.autoGainToggle(), "Auto Gain: Off" },
            { other.bypassToggle(), "Bypass: On" },
            { other.attackOnlyToggle(), "Attack Only: Off" },
            { other.releaseOnlyToggle(), "Release Only: On" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (other.readoutTextFor (c.control), juce::String (c.text));

        // No value at all differs from an empty text: the shape controls have no entry among the
        // panel's hover readouts.
        EXPECT_FALSE (other.readoutTextFor (other.shapeBox()).has_value());
        EXPECT_FALSE (other.readoutTextFor (other.nextShapeButton()).has_value());

        // With the mouse over none of them, a paint shows no readout.
        guitest::paint (band2);
        EXPECT_FALSE (other.hoverReadoutActive());
    }
}

namespace
{
    //==============================================================================
    // The panel in a window of its own, so that the framework's mouse source finds the
    // component under a moved mouse as it does in a host (the test environment has made
    // the window-manager atoms that a desktop window needs).
    class HoveredPanelTest : public DistortionControllerTest
    {
    protected:
        void SetUp() override
        {
            // The base class gives the panel its size first, so the window opens at 166 x 130 and
            // the fixed coordinates hold here too.
            DistortionControllerTest::SetUp();
            panel.setVisible (true);
            panel.addToDesktop (0);
        }

        void mouseAt (juce::Point<float> position, bool buttonDown)
        {
            // A press, a release and the next press are 20 ms apart each, so the two presses lie
            // 40 ms apart and count as a double click.
            now += 20; // well within the double-click time
            guitest::moveMouseInWindow (panel, position, buttonDown, now);
        }

        juce::Point<float> centreOf (const juce::Component& control) const
        {
            // Converts from the control's own coordinates, which also works for a slider nested
            // inside a BasicLinearSlider and for the panel itself.
            return panel.getLocalPoint (&control, control.getLocalBounds().getCentre()).toFloat();
        }

        void dragHorizontally (juce::Point<float> start, float distance)
        {
            guitest::dragInWindow (panel, start, distance, now);
        }

        juce::int64 now = juce::Time::currentTimeMillis();

        juce::Image paintWithMouseOver (const juce::Component& control)
        {
            // The move has to come before the paint, since it is while painting that the panel
            // settles which readout to show.
            mouseAt (centreOf (control), false);
            return guitest::paint (panel);
        }

        int accentPixelsInDisplay (const juce::Image& image)
        {
            // Counts fully opaque accent alone, which leaves out the blended pixels along the
            // edges of a shape.
            return guitest::countPixels (image, internals.displayArea().toNearestInt(), guitest::opaque (theme().accent));
        }
    };

    TEST_F (HoveredPanelTest, ReadoutCoversTheDisplayWhileTheMouseIsOverAControl)
    {
        const auto area = internals.displayArea();
        // The display's bottom edge at 86.525 truncates to pixel row 86, which the outline covers.
        const juce::Point<int> onOutline { (int) area.getCentreX(), (int) area.getBottom() };
        // The panel's own centre, about (83, 65), lies within the display, so this picture has the
        // mouse on the panel but on no control. It is also the proof that accent pixels are there
        // to be covered.
        const auto idle = paintWithMouseOver (panel); // over the display itself: no readout
        ASSERT_FALSE (internals.hoverReadoutActive());
        ASSERT_GT (accentPixelsInDisplay (idle), 0); // the pad point

        const struct { const juce::Component& control; const char* text; } cases[] {
            { internals.soloToggle(), "Solo: Off" },
            { internals.inputSlider().slider, "Input: +0.0 dB" },
            { internals.releaseOnlyToggle(), "Release Only: Off" },
        };

        for (const auto& c : cases)
        {
            const auto image = paintWithMouseOver (c.control);
            EXPECT_TRUE (internals.hoverReadoutActive()) << c.text;
            EXPECT_EQ (internals.installedReadoutText(), juce::String (c.text));
            EXPECT_EQ (accentPixelsInDisplay (image), 0) << c.text << ": the box covers the pad point";
            // Shrinking the area by a fifth of its height, 13.14 pixels a side, keeps the outline
            // out of the count. The outline has the text colour too and would pass the check
            // without any readout.
            EXPECT_GT (guitest::countPixels (image, area.reduced (area.getHeight() / 5.0f).toNearestInt(),
                                             guitest::opaque (theme().text)), 0) << c.text;
            EXPECT_TRUE (guitest::near (theme().text, 2) (image.getPixelAt (onOutline.x, onOutline.y)))
                << c.text << ": the outline stays on top";
        }

        // Leaving the control ends the readout; the text function stays as it was.
        const auto after = paintWithMouseOver (panel);
        EXPECT_FALSE (internals.hoverReadoutActive());
        EXPECT_EQ (internals.installedReadoutText(), juce::String ("Release Only: Off"));
        EXPECT_GT (accentPixelsInDisplay (after), 0);
    }

    TEST_F (HoveredPanelTest, NoReadoutOverTheShapeControlsNorOverTheSensitivityUntilADynamicsModeIsOn)
    {
        for (const auto* control : { static_cast<const juce::Component*> (&internals.shapeBox()),
                                     static_cast<const juce::Component*> (&internals.nextShapeButton()),
                                     static_cast<const juce::Component*> (&internals.sensitivitySlider().slider) })
        {
            // While both dynamics modes are off the sensitivity slider ignores clicks, so the
            // framework does not report the mouse as being over it. The shape controls take the
            // mouse but have no readout.
            paintWithMouseOver (*control);
            EXPECT_FALSE (internals.hoverReadoutActive()) << control->getName();
        }

        set ("processAttackBand1", 1.0f);
        paintWithMouseOver (internals.sensitivitySlider().slider);
        EXPECT_TRUE (internals.hoverReadoutActive());
        // An untouched sensitivity is 0 in the parameter and reads as 50%.
        EXPECT_EQ (internals.installedReadoutText(), juce::String ("Sensitivity: 50%"));
    }

    TEST_F (HoveredPanelTest, TheSensitivitySliderTakesADragOnlyInADynamicsMode)
    {
        const auto start = centreOf (internals.sensitivitySlider());

        // The same drag is made twice from the same place, and the mode set in between is the one
        // difference. The value must therefore stay at 0 after the first.
        dragHorizontally (start, 30.0f);
        EXPECT_FLOAT_EQ (value ("dynamicsSensitivityBand1"), 0.0f) << "no dynamics mode: the drag reaches nothing";

        set ("processReleaseBand1", 1.0f);
        dragHorizontally (start, 30.0f);
        EXPECT_GT (value ("dynamicsSensitivityBand1"), 0.1f) << "release only: the slider follows the drag";
    }

    TEST_F (HoveredPanelTest, ADoubleClickOnTheDisplayEndsAtZeroAfterBothPressGesturesHaveClosed)
    {
        set ("driveBand1", 0.6f);
        set ("mixBand1", 0.3f);
        HostRecorder host (processor);
        const juce::Point<float> onDisplay { 100.0f, 40.0f };

        mouseAt (onDisplay, false);
        // The presses themselves move the point: at x = 100 drive becomes (100 - 22.475) / 121.05
        // = 0.64. The zeros at the end can thus come from the double click alone.
        for (int click = 0; click < 2; ++click)
        {
            mouseAt (onDisplay, true);
            mouseAt (onDisplay, false);
        }

        EXPECT_FLOAT_EQ (value ("driveBand1"), 0.0f);
        EXPECT_FLOAT_EQ (value ("mixBand1"), 0.0f);
        EXPECT_NEAR (internals.padPoint().x, internals.padArea().getX(), 1.0e-3f);
        EXPECT_NEAR (internals.padPoint().y, internals.padArea().getBottom(), 1.0e-3f);
        // Ends the test before the loop below could start at a negative index.
        ASSERT_GE (host.events.size(), 4);
        juce::StringArray last;
        for (int index = host.events.size() - 4; index < host.events.size(); ++index)
            last.add (host.events[index]);
        // The framework reports the double click after the release of the second press. The zeros
        // therefore arrive when both gestures have ended, and they bring no begin or end of their
        // own.
        EXPECT_EQ (last.joinIntoString (", "), "end mixBand1, end driveBand1, value driveBand1, value mixBand1")
            << host.events.joinIntoString (", ");
    }
}

namespace
{
    //==============================================================================
    // Band 1 alone, no master gain, no clip: the processor's output is band 1's shaped signal.
    std::vector<float> audioPathOutput (KorvaneAudioProcessor& processor, const std::vector<float>& inputs)
    {
        // These settings stay on the caller's processor after the function returns; the band's own
        // parameters are left as the caller set them.
        processor.setParameterPlainValue ("numBands", 1.0f);
        // A clip would flatten outputs beyond 1 and hide what the band does to them.
        processor.hardClipOut = false;
        // The block size equals the number of inputs, so a single processBlock call takes them
        // all.
        processor.prepareToPlay (48000.0, (int) inputs.size());

        juce::AudioBuffer<float> buffer (1, (int) inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            buffer.setSample (0, (int) i, inputs[i]);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        // The samples are copied into the vector here, since the buffer ends with the function.
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
    }

    TEST_F (DistortionControllerTest, DrawnCurveFollowsWhatTheAudioPathDoesToEachInput)
    {
        // The cases vary curve, drive, wet share and gain. At 24 dB per unit an output of 0.3 is
        // +7.2 dB and -0.5 is -12 dB.
        const struct { float distIndex, drive, mix, output; } cases[] {
            { 1.0f, 0.0f, 1.0f, 0.0f },   // Linear
            { 41.0f, 0.7f, 1.0f, 0.0f },  // Plain
            { 4.0f, 0.35f, 0.6f, 0.3f },  // Shy, half wet, louder
            { 21.0f, 1.0f, 1.0f, -0.5f }, // Neat Fold over the whole table, quieter
            { 47.0f, 0.5f, 0.25f, 0.0f }, // Hard Clip, mostly dry
        };

        for (const auto& c : cases)
        {
            set ("distIndexBand1", c.distIndex);
            set ("driveBand1", c.drive);
            set ("mixBand1", c.mix);
            set ("outputBand1", c.output);

            const auto area = internals.displayArea();
            const auto inputs = displayInputs (area.getWidth());
            // Each display input becomes one audio sample, so output sample i belongs to path
            // point i. The drawing is held against the processor's own output and not against a
            // second copy of the formula.
            const auto expected = audioPathOutput (processor, inputs);
            const auto points = pointsOf (internals.curvePath());
            const auto drawn = drawnValues();

            // The loop uses one index for points, drawn values and expected values, so a differing
            // count has to end the test here.
            ASSERT_EQ (points.size(), inputs.size()) << c.distIndex;
            for (size_t i = 0; i < inputs.size(); ++i)
            {
                // Input -1 sits at the left edge, 0 in the centre and 1 at the right edge.
                EXPECT_NEAR (points[i].x, area.getX() + area.getWidth() * (inputs[i] + 1.0f) * 0.5f, 1.0e-3f);
                EXPECT_NEAR (drawn[i], expected[i], 1.0e-4f) << "curve " << c.distIndex << " at " << inputs[i];
            }
        }
    }

    TEST_F (DistortionControllerTest, OnlyAnAnimatedCurveIsDrawnAgainEveryFrame)
    {
        EXPECT_FALSE (panel.redrawsEveryFrame()) << "animation off, no mouse";
        animate = true;
        EXPECT_TRUE (panel.redrawsEveryFrame());
    }

    TEST_F (DistortionControllerTest, DistIndexOutsideTheCurveCountDrawsTheFirstCurve)
    {
        set ("driveBand1", 0.7f);
        set ("mixBand1", 1.0f);
        // The raw atomic is written directly, because a value set through the parameter would be
        // held to its range and neither 49 nor -3 would arrive.
        auto& distIndex = *processor.parameters.getRawParameterValue ("distIndexBand1");
        const auto first = drawnValues();

        distIndex = 41.0f;
        // If curve 41 drew the same values as the first one, the equalities below would prove
        // nothing.
        ASSERT_NE (drawnValues(), first); // another curve draws otherwise

        // 0 and 49 lie just outside the range of 1 to 48, the other two far outside.
        for (const auto outside : { 0.0f, 49.0f, -3.0f, 1000.0f })
        {
            distIndex = outside;
            // No tolerance is needed, as the same curve with the same settings goes through the
            // same arithmetic.
            EXPECT_EQ (drawnValues(), first) << outside;
        }
    }

    TEST_F (DistortionControllerTest, CurveEdgeCases)
    {
        // These inputs serve the panels built below as well, because those get the same size of
        // 166 x 130.
        const auto inputs = displayInputs (internals.displayArea().getWidth());
        auto identity = [] (float x) { return x; };

        set ("distIndexBand1", 3.0f); // Fat: far from the diagonal when wet
        set ("driveBand1", 0.5f);
        set ("mixBand1", 1.0f);
        const auto fat = drawnValues();
        // Index 64 of 257 stands for an input of about -0.5. The curve has to be well off the
        // diagonal there, or the dry and wet cases below could not be told apart.
        ASSERT_GT (std::abs (fat[inputs.size() / 4] - inputs[inputs.size() / 4]), 0.1f);

        // While animated, the wet share is mix times the dynamics amount: 0.8 * 0.5 = 0.4 wet
        // leaves 0.6 dry. A still curve uses the mix alone. Gains are factors of 10^(dB / 20), so
        // +12 dB is 3.98, -24 dB is 0.063, and compensating +12 dB of input gives 0.25.
        const struct
        {
            const char* what;
            std::vector<std::pair<const char*, float>> settings;
            bool animated;
            float dynamicsAmount;
            // Takes the index of the point and not its input, so that a case can look up fat at
            // the same place. The lambdas hold inputs, fat and identity by reference, and these
            // live until the test ends.
            std::function<float (size_t)> expected;
        } cases[] {
            { "dry", { { "mixBand1", 0.0f } }, false, 1.0f, [&] (size_t i) { return identity (inputs[i]); } },
            { "animated, no dynamics", {}, true, 0.0f, [&] (size_t i) { return identity (inputs[i]); } },
            { "still, dynamics ignored", {}, false, 0.0f, [&] (size_t i) { return fat[i]; } },
            { "animated, half the dynamics", { { "mixBand1", 0.8f } }, true, 0.5f,
              [&] (size_t i) { return 0.6f * inputs[i] + 0.4f * fat[i]; } },
            { "linear at drive 0", { { "distIndexBand1", 1.0f }, { "driveBand1", 0.0f } }, false, 1.0f,
              [&] (size_t i) { return identity (inputs[i]); } },
            { "output +12 dB", { { "outputBand1", 0.5f } }, false, 1.0f,
              [&] (size_t i) { return fat[i] * std::pow (10.0f, 12.0f / 20.0f); } },
            { "output -24 dB", { { "outputBand1", -1.0f } }, false, 1.0f,
              [&] (size_t i) { return fat[i] * std::pow (10.0f, -24.0f / 20.0f); } },
            { "input +12 dB compensated", { { "inputBand1", 0.5f }, { "inputAutoCompBand1", 1.0f } }, false, 1.0f,
              [&] (size_t i) { return fat[i] * std::pow (10.0f, -12.0f / 20.0f); } },
            { "input without compensation", { { "inputBand1", 0.5f } }, false, 1.0f, [&] (size_t i) { return fat[i]; } },
        };

        for (const auto& c : cases)
        {
            // A new processor for each case keeps one case's settings out of the next.
            KorvaneAudioProcessor fresh;
            for (const auto& [id, value] : { std::pair<const char*, float> { "distIndexBand1", 3.0f },
                                             { "driveBand1", 0.5f }, { "mixBand1", 1.0f } })
                fresh.setParameterPlainValue (id, value);
            // Comes after the base settings, so that a case can replace one of them, as the dry
            // case does with the mix.
            for (const auto& [id, value] : c.settings)
                fresh.setParameterPlainValue (id, value);

            // The panel gets pointers to this flag and to the processor's shaper state, so both
            // are declared before it and outlive it.
            bool animateFlag = c.animated;
            fresh.bandShaperStates[0].dynamicsAmount = c.dynamicsAmount;
            DistortionController other { fresh, "Band1", &fresh.bandShaperStates[0], &animateFlag };
            other.setSize (166, 130);
            DistortionControllerInternals otherInternals { other };

            const auto area = otherInternals.displayArea();
            const auto points = pointsOf (otherInternals.curvePath());
            ASSERT_EQ (points.size(), inputs.size()) << c.what;
            for (size_t i = 0; i < points.size(); ++i)
            {
                // This is the inverse mapping of drawnValues, with the area of this case's panel.
                const auto drawn = (area.getBottom() - points[i].y) / (area.getHeight() * 0.5f) - 1.0f;
                EXPECT_NEAR (drawn, c.expected (i), 2.0e-4f) << c.what << " at " << inputs[i];
            }
        }
    }

    //==============================================================================
    TEST_F (DistortionControllerTest, LevelSpanShowsTheBandsMetersOnlyWhileAnimating)
    {
        // Each band has two neighbouring entries, positive then negative, so index 3 is the
        // negative one of band 2.
        processor.bandLevelMeters[0] = 0.5f;   // band 1, positive envelope
        processor.bandLevelMeters[1] = -0.25f; // band 1, negative envelope
        processor.bandLevelMeters[3] = -0.9f;  // band 2: must not show
        const auto area = internals.displayArea();
        const auto inset = internals.displayOutlineThickness();
        // A row near the top, inside the outline: the diagonal (mix 0) and the point are far below it.
        const juce::Rectangle<int> row { (int) (area.getX() + inset), (int) (area.getY() + inset) + 1,
                                         (int) (area.getWidth() - 2.0f * inset), 1 };

        animate = false;
        EXPECT_EQ (guitest::countPixels (guitest::paint (panel), row, guitest::opaque (theme().text)), 0);

        animate = true;
        const auto span = guitest::boundsOf (guitest::paint (panel), row, guitest::opaque (theme().text));
        // A level v lies at x + width * (v + 1) / 2: -0.25 gives 18.825 + 48.13 = 66.96 and 0.5
        // gives 115.09. Band 2's -0.9 would start the span at 25.24 instead. One pixel is allowed
        // because the measured bounds are whole pixels.
        EXPECT_NEAR ((float) span.getX(), area.getX() + area.getWidth() * 0.75f * 0.5f, 1.0f);
        EXPECT_NEAR ((float) span.getRight(), area.getX() + area.getWidth() * 1.5f * 0.5f, 1.0f);
    }

    TEST_F (DistortionControllerTest, DeactivatedPanelIsVeiledAndDeafToTheMouse)
    {
        set ("soloBand1", 1.0f);
        panel.setVisible (true); // hit tests find visible components only
        const auto active = guitest::paint (panel);
        const auto soloCentre = internals.soloToggle().getBounds().getCentre();
        const auto displayCentre = internals.displayArea().getCentre().toInt();
        ASSERT_EQ (panel.getComponentAt (soloCentre), &internals.soloToggle());
        ASSERT_EQ (panel.getComponentAt (displayCentre), &panel);

        panel.deactivate();
        const auto dimmed = guitest::paint (panel);
        // 0xBF is 191 of 255, so the veil is about three quarters opaque and the panel still shows
        // through it.
        const auto veil = theme().background.withAlpha ((juce::uint8) 0xBF);
        EXPECT_TRUE (guitest::near (veil, 1) (dimmed.getPixelAt (0, 0))); // nothing drawn there but the veil
        EXPECT_EQ (guitest::countPixels (dimmed, guitest::near (theme().text, 20)), 0); // the "S", the outline: veiled
        // Shows that the text colour was plainly there before, which gives the zero above its
        // meaning.
        EXPECT_GT (guitest::countPixels (active, guitest::near (theme().text, 20)), 100);
        EXPECT_EQ (clickInterception (panel), ignoresClicks);
        EXPECT_EQ (panel.getComponentAt (soloCentre), nullptr);
        // The result is null and not the panel, because with both click flags off the hit test
        // finds neither the children nor the panel itself.
        EXPECT_EQ (panel.getComponentAt (displayCentre), nullptr);

        panel.activate();
        // The picture has to match the first one pixel for pixel, so deactivate may leave nothing
        // behind that activate does not undo.
        EXPECT_TRUE (guitest::samePixels (guitest::paint (panel), active));
        EXPECT_EQ (panel.getComponentAt (soloCentre), &internals.soloToggle());
        EXPECT_EQ (panel.getComponentAt (displayCentre), &panel);
    }

    TEST_F (DistortionControllerTest, ColoursComeFromTheThemeAtEachPaint)
    {
        const auto area = internals.displayArea();
        const juce::Point<int> onOutline { (int) area.getCentreX(), (int) area.getBottom() };

        for (const auto index : { 0, 3, 7 })
        {
            // Just the index changes and no call tells the panel, so the next paint has to look
            // the theme up for itself.
            processor.currentThemeIndex = index;
            const auto image = guitest::paint (panel);
            EXPECT_TRUE (guitest::near (theme().text, 2) (image.getPixelAt (onOutline.x, onOutline.y))) << index;
            EXPECT_GT (guitest::countPixels (image, guitest::opaque (theme().accent)), 20) << index; // pad point, thumbs
            EXPECT_EQ (internals.shapeBoxTextColour(), theme().text) << index;
        }
    }
}

namespace
{
    TEST (DistortionControllerConstruction, FourPanelsOnOneProcessorEachDriveTheirOwnBand)
    {
        KorvaneAudioProcessor processor;
        bool animate = true;
        // The panels are held by pointer, so the vector can grow without moving them.
        std::vector<std::unique_ptr<DistortionController>> panels;
        for (int band = 0; band < maxBandCount; ++band)
        {
            panels.push_back (std::make_unique<DistortionController> (processor, bandIds[(size_t) band],
                                                                      &processor.bandShaperStates[(size_t) band], &animate));
            panels.back()->setSize (166, 130);
        }

        for (int band = 0; band < maxBandCount; ++band)
        {
            // Pad x = 22.475 + 121.05 * drive: each band a different drive.
            const auto x = 30.0f + 25.0f * (float) band;
            auto& panel = *panels[(size_t) band];
            // The presses at x = 30, 55, 80 and 105 stand for drives of 0.062, 0.269, 0.475 and
            // 0.682, so no two bands can be mistaken for each other.
            panel.mouseDown (guitest::mouseEventAt (panel, { x, 50.0f }));
            panel.mouseUp (guitest::mouseEventAt (panel, { x, 50.0f }));
        }

        // The drives are read back after the last press, so a panel that also wrote to a band
        // pressed earlier would be caught.
        for (int band = 0; band < maxBandCount; ++band)
        {
            const auto drive = processor.parameters.getRawParameterValue (bandParameterId (ParameterIds::drive, band))->load();
            EXPECT_NEAR (drive, (30.0f + 25.0f * (float) band - 22.475f) / 121.05f, 1.0e-5f) << band;
        }
    }
}
