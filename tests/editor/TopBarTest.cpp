/*
 * Builds the top bar on a real processor at 774 by 51 and checks its layout, clicks, automation,
 * saving and painting. Controls are worked by calling onClick, by switching a toggle or by sending
 * a mouse release, and the effect is read from the parameters; in the other direction a parameter
 * is set and the control is read. The theme tests write the index to the processor and then paint,
 * so what they check is the state after a paint.
 */
#include "editor/ControlIcons.h"
#include "editor/TopBar.h"
#include "engine/KorvaneAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/state/Randomizer.h"

#include "../kit/GuiTestSupport.h"
#include "../kit/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
    // Counts the change gestures of one parameter.
    class GestureRecorder : public juce::AudioProcessorParameter::Listener
    {
    public:
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends) += 1; }

        // Counted apart, so that a gesture left open shows as a difference between the two.
        int begins = 0, ends = 0;
    };

    class TopBarTest : public testing::Test
    {
    protected:
        TopBarTest() { bar.setSize (774, 51); }

        float plainValue (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }

        // Normalised values run from 0 to 1, so parameters can be compared without knowing their
        // ranges. A parameter that isn't a RangedAudioParameter is left out.
        std::map<juce::String, float> normalisedValues() const
        {
            std::map<juce::String, float> values;
            for (auto* parameter : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                    values[ranged->getParameterID()] = ranged->getValue();
            return values;
        }

        // Sends just the release, which is what the title reacts to; no press comes before it.
        void clickAt (float x, float y) { bar.mouseUp (guitest::mouseEventAt (bar, { x, y })); }

        const ColourTheme& theme() const { return processor.colourThemes[(size_t) processor.currentThemeIndex]; }

        // The order matters: the bar refers to the processor and its callback to settingsClicks,
        // so both are declared before it and destroyed after it.
        KorvaneAudioProcessor processor;
        int settingsClicks = 0;
        TopBar bar { processor, [this] { ++settingsClicks; } };
    };

    TEST_F (TopBarTest, LaysOutTheBarOfAnEditorOf800By400)
    {
        // The title is as high as the bar but starts 3 pixels down, so it ends at 54, past the
        // bar's own 51. The two toggles are stacked without a gap, from 14 to 29 and from 29 to
        // 45.
        const struct { juce::Rectangle<int> area, expected; const char* name; } areas[] {
            { bar.titleArea, { 0, 3, 164, 51 }, "title" },
            { bar.bandCountArea, { 176, 17, 86, 25 }, "band count" },
            { bar.slopeArea, { 267, 14, 71, 15 }, "slope" },
            { bar.linearPhaseArea, { 267, 29, 71, 16 }, "linear phase" },
            { bar.presetArea, { 343, 18, 335, 23 }, "presets" },
            { bar.randomiseArea, { 697, 16, 27, 27 }, "randomise" },
            { bar.settingsArea, { 737, 15, 27, 29 }, "settings" },
        };

        for (const auto& a : areas)
            EXPECT_EQ (a.area, a.expected) << a.name;

        EXPECT_EQ (bar.bandCountButton.getBounds(), bar.bandCountArea);
        EXPECT_EQ (bar.slopeToggle.getBounds(), bar.slopeArea);
        EXPECT_EQ (bar.linearPhaseToggle.getBounds(), bar.linearPhaseArea);
        EXPECT_EQ (bar.presetSelector.getBounds(), bar.presetArea);
        EXPECT_EQ (bar.randomiseButton.getBounds(), bar.randomiseArea);
        EXPECT_EQ (bar.settingsButton.getBounds(), bar.settingsArea);

        // Font heights are derived from the areas: 23 / 1.45 = 15.86 for the preset box and the
        // save button, and 51 / 1.15 = 44.35 for the title.
        EXPECT_NEAR (bar.presetSelector.boxLook.boxFont.getHeight(), 23.0f / 1.45f, 1e-3f);
        EXPECT_NEAR (bar.presetSelector.saveLook.font.getHeight(), 23.0f / 1.45f, 1e-3f);
        EXPECT_FLOAT_EQ (bar.presetSelector.arrowOffset, -3.35f);
        EXPECT_FLOAT_EQ (bar.presetSelector.arrowAreaWidthDivisor, 7.0f);
        EXPECT_FLOAT_EQ (bar.presetSelector.boxLook.textInsetDivisor, 30.0f);
        EXPECT_FLOAT_EQ (bar.presetSelector.boxLook.itemInsetDivisor, 20.0f);
        EXPECT_NEAR (bar.titleFont.getHeight(), 51.0f / 1.15f, 1e-3f);
    }

    TEST_F (TopBarTest, TheBandCountButtonCyclesOneToFourAsCompleteGestures)
    {
        auto* numBands = processor.parameters.getParameter (ParameterIds::numBands);
        GestureRecorder gestures;
        // Added by hand, so it has to be removed by hand at the end: the recorder is local, while
        // the processor belongs to the fixture and outlives it.
        numBands->addListener (&gestures);

        EXPECT_EQ (bar.bandCount, 4);
        // The count starts at 4, so the first click wraps to 1 and the fifth wraps again.
        const int expected[] { 1, 2, 3, 4, 1 };

        for (const auto count : expected)
        {
            bar.bandCountButton.onClick();
            EXPECT_EQ (plainValue (ParameterIds::numBands), (float) count);
            EXPECT_EQ (bar.bandCount, count);
            EXPECT_TRUE (bar.bandCountLook.icon == makeBandCountIcon (count)) << count;
        }

        EXPECT_EQ (gestures.begins, (int) std::size (expected));
        EXPECT_EQ (gestures.ends, (int) std::size (expected));
        numBands->removeListener (&gestures);
    }

    TEST_F (TopBarTest, TheBandCountIconFollowsAutomation)
    {
        // Each count differs from the one before it, beginning with the default of 4, so an icon
        // that isn't updated can't pass.
        for (const auto count : { 2, 3, 1, 4 })
        {
            processor.setParameterPlainValue (ParameterIds::numBands, (float) count);
            EXPECT_EQ (bar.bandCount, count);
            EXPECT_TRUE (bar.bandCountLook.icon == makeBandCountIcon (count)) << count;
        }

        // A bar built on a restored count starts with it.
        processor.setParameterPlainValue (ParameterIds::numBands, 2.0f);
        TopBar later (processor, [] {});
        EXPECT_EQ (later.bandCount, 2);
        EXPECT_TRUE (later.bandCountLook.icon == makeBandCountIcon (2));
    }

    TEST_F (TopBarTest, BandCountIconsHaveAsManyArchesAsBands)
    {
        // Counts outside 1 to 4 fall back to the icon for four bands.
        EXPECT_TRUE (makeBandCountIcon (0) == makeBandCountIcon (4));
        EXPECT_TRUE (makeBandCountIcon (7) == makeBandCountIcon (4));

        for (int count = 1; count <= 4; ++count)
        {
            const auto bounds = makeBandCountIcon (count).getBounds();
            EXPECT_NEAR (bounds.getWidth(), 97.0f, 1.0f) << count;
            EXPECT_NEAR (bounds.getHeight(), 28.0f, 1.0f) << count;

            // Across the middle height the outline is crossed twice per arch.
            juce::Image strip (juce::Image::ARGB, 400, 112, true);
            juce::Graphics g (strip);
            g.setColour (juce::Colours::white);
            g.fillPath (makeBandCountIcon (count), juce::AffineTransform::scale (4.0f));

            // The icon of about 97 by 28 is drawn four times as large, about 388 by 112, so row 56
            // is its middle. Each step from clear to ink counts once: an arch has two legs, so
            // four bands give 8. The alpha threshold passes over faint antialiased edges.
            int crossings = 0;
            bool inside = false;
            for (int x = 0; x < strip.getWidth(); ++x)
            {
                const auto ink = strip.getPixelAt (x, 56).getAlpha() > 128;
                crossings += ink && ! inside ? 1 : 0;
                inside = ink;
            }
            EXPECT_EQ (crossings, 2 * count) << count;
        }
    }

    TEST_F (TopBarTest, AClickOnTheTitleSwitchesBypassAllWithoutAGesture)
    {
        GestureRecorder gestures;
        processor.parameters.getParameter (ParameterIds::bypassAll)->addListener (&gestures);

        clickAt (80.0f, 30.0f);
        EXPECT_EQ (plainValue (ParameterIds::bypassAll), 1.0f);
        clickAt (0.0f, 3.0f);
        EXPECT_EQ (plainValue (ParameterIds::bypassAll), 0.0f);

        // Just right of and just below the title, and above it, nothing happens.
        for (const auto& outside : { juce::Point<float> (164.0f, 30.0f), { 80.0f, 54.0f }, { 80.0f, 2.9f }, { 300.0f, 30.0f } })
        {
            // Bypass is off at this point, so a stray hit would switch it on. The right and bottom
            // edges are exclusive: x = 164 and y = 3 + 51 = 54 lie outside, while the corner at 0,
            // 3 clicked above counts as inside.
            clickAt (outside.x, outside.y);
            EXPECT_EQ (plainValue (ParameterIds::bypassAll), 0.0f) << outside.toString();
        }

        EXPECT_EQ (gestures.begins, 0);
        processor.parameters.getParameter (ParameterIds::bypassAll)->removeListener (&gestures);
    }

    TEST_F (TopBarTest, RandomiseChangesOnlyTheRandomisersParameters)
    {
        std::set<juce::String> randomised;
        for (const auto& record : QM::randomizableParams())
            randomised.insert (record.paramId);

        const auto before = normalisedValues();
        std::set<juce::String> changed;

        // The changes of five passes are added up because a random draw can land on the old value.
        // Each pass is compared with the snapshot from before the first one.
        for (int pass = 0; pass < 5; ++pass)
        {
            bar.randomiseButton.onClick();
            for (const auto& [id, value] : normalisedValues())
                if (value != before.at (id))
                    changed.insert (id);
        }

        for (const auto& id : changed)
            EXPECT_EQ (randomised.count (id), 1u) << id;

        // A button that does nothing would leave the set empty and pass the check above, so at
        // least more than half of the parameters must have moved.
        EXPECT_GT (changed.size(), randomised.size() / 2);
        EXPECT_EQ (changed.count (ParameterIds::bypassAll), 0u);
        // The per-band mix never goes below 50 %.
        for (int band = 0; band < maxBandCount; ++band)
            EXPECT_GE (processor.parameters.getParameter (bandParameterId (ParameterIds::mix, band))->getValue(), 0.5f);
    }

    TEST_F (TopBarTest, TogglesAndButtonsReachTheirParametersAndTheEditor)
    {
        // Notified synchronously so that the parameter is up to date when the next line reads it.
        // The other toggle is tested the opposite way, from parameter to button.
        bar.slopeToggle.setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (plainValue (ParameterIds::softerMultibandSlope), 1.0f);
        processor.setParameterPlainValue (ParameterIds::linearPhase, 1.0f);
        EXPECT_TRUE (bar.linearPhaseToggle.getToggleState());

        bar.settingsButton.onClick();
        EXPECT_EQ (settingsClicks, 1);
    }

    TEST_F (TopBarTest, PresetsStoreTheFiftySixParametersWithoutBypassAll)
    {
        EXPECT_EQ (bar.presetParameterIds.size(), 56u);

        const presettest::TemporaryFolder temp;
        const auto file = temp.folder.getChildFile ("saved.qmpreset");
        // Takes the place of the file chooser's answer, so that saving runs without a dialog.
        QM::PresetSelectorInternals (bar.presetSelector).saveChooserFinished (file);

        // The listed values, then the name and the version.
        const auto preset = juce::parseXML (file);
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (preset->getNumAttributes(), 58);
        EXPECT_FALSE (preset->hasAttribute (ParameterIds::bypassAll));
        EXPECT_TRUE (preset->hasAttribute ("inputAutoCompBand4"));
        EXPECT_TRUE (preset->hasAttribute ("lowBandCutoff"));
    }

    TEST_F (TopBarTest, TheCrossoverTogglesReadAsTextInTheThemesColours)
    {
        processor.currentThemeIndex = 3;
        // Paints the toggle afresh at each call, so the count reflects its state at that moment.
        const auto inkOf = [this] (juce::ToggleButton& toggle, juce::Colour colour)
        {
            return guitest::countPixels (guitest::paint (toggle), guitest::opaque (colour));
        };

        // The slope toggle has the text colour in both states, so counting colours can't tell them
        // apart. This image from before the switch is compared pixel by pixel instead, while the
        // linear phase toggle changes from dimmed to text.
        const auto slopeOff = guitest::paint (bar.slopeToggle);
        EXPECT_GT (inkOf (bar.slopeToggle, theme().text), 10);
        EXPECT_GT (inkOf (bar.linearPhaseToggle, theme().dimmed), 10);
        EXPECT_EQ (inkOf (bar.linearPhaseToggle, theme().text), 0);

        bar.slopeToggle.setToggleState (true, juce::dontSendNotification);
        bar.linearPhaseToggle.setToggleState (true, juce::dontSendNotification);
        EXPECT_GT (inkOf (bar.slopeToggle, theme().text), 10);
        EXPECT_FALSE (guitest::samePixels (slopeOff, guitest::paint (bar.slopeToggle)));
        EXPECT_GT (inkOf (bar.linearPhaseToggle, theme().text), 10);
        EXPECT_EQ (inkOf (bar.linearPhaseToggle, theme().dimmed), 0);
    }

    TEST_F (TopBarTest, PaintsTheTitleAndHandsTheThemeToItsChildren)
    {
        processor.currentThemeIndex = 6;
        const auto image = guitest::paint (bar);

        EXPECT_GT (guitest::countPixels (image, bar.titleArea, guitest::opaque (theme().text)), 100);
        // Read after the paint, because the theme index was written straight to the processor and
        // painting is the bar's one occasion here to take the new colours over.
        EXPECT_EQ (bar.bandCountLook.iconColourOff, theme().text);
        EXPECT_EQ (bar.bandCountLook.iconColourOn, theme().dimmed);
        EXPECT_EQ (bar.settingsLook.iconColourOn, theme().accent);
        EXPECT_EQ (bar.presetSelector.boxLook.foregroundColour, theme().text);
        EXPECT_EQ (bar.presetSelector.saveLook.lightColour, theme().background);
        EXPECT_GT (guitest::countPixels (image, bar.settingsArea, guitest::near (theme().text, 8)), 20);
        EXPECT_GT (guitest::countPixels (image, bar.randomiseArea, guitest::near (theme().text, 8)), 20);
        EXPECT_GT (guitest::countPixels (image, bar.bandCountArea, guitest::near (theme().text, 8)), 20);
    }
}
