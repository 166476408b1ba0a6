/*
 * Drives SettingsPanel with real combo boxes and toggles over a preferences store in a temporary
 * folder. A test may store values first, then builds the panel, which reads them, and lets pending
 * messages arrive so that the choices reach the processor. Changes made through the controls are
 * checked in the panel's fields, in the processor and, through a newly opened store, on disk. Hard
 * clip takes another path: it lives in the processor's saved state, and the host is told of it.
 */
#include "editor/SettingsPanel.h"
#include "engine/KorvaneAudioProcessor.h"
#include "kit/MakerWebSite.h"
#include "kit/PreferencesStore.h"

#include "../kit/GuiTestSupport.h"
#include "HostNoticeRecorder.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using Store = QM::PreferencesStore;

    // Lets the boxes' asynchronous change notices arrive.
    void deliverPendingMessages()
    {
        // Runs the message loop for 20 ms, so it has to be called on the message thread.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // Whether the component and its children take mouse clicks.
    bool takesClicks (const juce::Component& component)
    {
        bool self = false, children = false;
        component.getInterceptsMouseClicks (self, children);
        return self && children;
    }

    // A panel over preferences in a folder of the test's own.
    class SettingsPanelTest : public testing::Test
    {
    protected:
        // Stores values as a former session would have left them, before the panel reads them.
        void storeBeforehand (const juce::String& key, const juce::var& value)
        {
            // Written as text, so false is stored as "0". Call it before makePanel(), because a
            // panel already built does not look at the stored values again.
            Store ("Korvane").setPreferenceText (key, value.toString());
        }

        // A second call replaces both store and panel, as if the editor were opened anew, so a
        // reference from an earlier call must not be used afterwards.
        SettingsPanel& makePanel()
        {
            preferences = std::make_unique<Store> ("Korvane");
            panel = std::make_unique<SettingsPanel> (processor, *preferences, [this] { ++themeChanges; });
            panel->setSize (800, 400);
            // Stored choices take effect through the boxes' change notices; without this wait the
            // processor would still have its former theme.
            deliverPendingMessages();
            return *panel;
        }

        juce::String onDisk (const juce::String& key)
        {
            // Opens a store of its own, so a value that the panel's store holds only in memory
            // does not count as saved.
            return Store ("Korvane").getUserSettings()->getValue (key);
        }

        const ColourTheme& theme() const { return processor.colourThemes[(size_t) processor.currentThemeIndex]; }

        // Declared first, so it is in place before the processor and the store are built and goes
        // away after them. The panel comes after the store and processor it refers to, and so is
        // destroyed before them.
        TemporaryHome place;
        KorvaneAudioProcessor processor;
        std::unique_ptr<Store> preferences;
        std::unique_ptr<SettingsPanel> panel;
        int themeChanges = 0;
    };

    TEST_F (SettingsPanelTest, LaysOutItsRowsAt800By400)
    {
        auto& p = makePanel();

        // The panel is centred: 250 + 300 + 250 = 800 across and 28 + 344 + 28 = 400 down.
        EXPECT_EQ (p.panelBounds, juce::Rectangle<int> (250, 28, 300, 344));
        EXPECT_FLOAT_EQ (p.cornerSize, 10.0f);
        EXPECT_FLOAT_EQ (p.outlineThickness, 400.0f / 65.0f);

        // The custom theme button lies inside the right end of the theme box, from 499 to 516 in a
        // box that ends at 524, and the custom theme menu covers the whole component.
        const struct { juce::Component* child; juce::Rectangle<int> bounds; } children[] {
            { &p.versionLabel, { 250, 28, 300, 68 } },
            { &p.guiLabel, { 270, 96, 85, 39 } },
            { &p.themeBox, { 351, 101, 173, 29 } },
            { &p.customThemeButton, { 499, 107, 17, 17 } },
            { &p.fpsLabel, { 270, 135, 85, 39 } },
            { &p.fpsBox, { 351, 140, 173, 29 } },
            { &p.animLabel, { 270, 176, 250, 39 } },
            { &p.animToggle, { 504, 185, 21, 21 } },
            { &p.hardClipLabel, { 270, 213, 250, 39 } },
            { &p.hardClipToggle, { 504, 222, 21, 21 } },
            { &p.logo, { 300, 262, 200, 86 } },
            { &p.customThemeMenu, { 0, 0, 800, 400 } },
        };

        for (const auto& c : children)
            EXPECT_EQ (c.child->getBounds(), c.bounds) << c.child->getName() << " " << c.bounds.toString();

        // Text sizes follow the rows: 34 is half the version label's height of 68, a row of 39
        // gives 39 / 1.7, about 22.9, and a box of 29 gives 29 / 1.3, about 22.3.
        EXPECT_NEAR (p.versionLabel.getFont().getHeight(), 34.0f, 1e-3f);
        EXPECT_NEAR (p.animLabel.getFont().getHeight(), 39.0f / 1.7f, 1e-3f);
        EXPECT_NEAR (p.themeBoxLook.boxFont.getHeight(), 29.0f / 1.3f, 1e-3f);
        EXPECT_NEAR (p.fpsBoxLook.itemFont.getHeight(), 29.0f / 1.3f, 1e-3f);
        EXPECT_FLOAT_EQ (p.fpsBoxLook.outlineDivisor, 7.4f);
        EXPECT_FLOAT_EQ (p.logo.linkWidthDivisor, 2.45f);
        EXPECT_EQ (p.customThemeMenu.backgroundRow.getBounds(), juce::Rectangle<int> (280, 116, 240, 24));
    }

    TEST_F (SettingsPanelTest, WithoutPreferencesTheDefaultsApply)
    {
        auto& p = makePanel();

        EXPECT_EQ (processor.currentThemeIndex, 0);
        // Item IDs are the theme index plus one, since a juce::ComboBox keeps ID 0 for "nothing
        // selected".
        EXPECT_EQ (p.themeBox.getSelectedId(), 1);
        EXPECT_EQ (p.fpsBox.getText(), "60");
        EXPECT_EQ (p.frameRateChoice, 60);
        EXPECT_TRUE (p.animateChoice);
        EXPECT_TRUE (p.animToggle.getToggleState());
        // The toggle does not show the processor's flag yet: that takes a call of
        // refreshHardClipToggle().
        EXPECT_FALSE (p.hardClipToggle.getToggleState());
        EXPECT_FALSE (p.customThemeButton.isVisible());
        EXPECT_FALSE (p.customThemeMenu.isVisible());
        EXPECT_EQ (p.versionLabel.getText(), "v2.1.0");
        EXPECT_EQ (p.logo.updateLink.getURL().toString (true),
                   QM::makerWebSite() + "/plugin-version-check/?product-tag=Plugin-Korvane&product-version=2.1.0");
    }

    TEST_F (SettingsPanelTest, StoredChoicesApplyShortlyAfterConstruction)
    {
        // ID 11 stands for theme index 10, the custom theme, and rate ID 3 for 144 frames per
        // second.
        storeBeforehand ("theme", 11);
        storeBeforehand ("fps", 3);
        storeBeforehand ("animDistFuncs", false);
        auto& p = makePanel();

        EXPECT_EQ (processor.currentThemeIndex, 10);
        EXPECT_TRUE (p.customThemeButton.isVisible());
        EXPECT_TRUE (takesClicks (p.customThemeButton));
        EXPECT_FALSE (p.themeBoxLook.showArrow);
        EXPECT_EQ (p.frameRateChoice, 144);
        EXPECT_FALSE (p.animateChoice);
        EXPECT_FALSE (p.animToggle.getToggleState());

        // The synchronous notice runs the panel's handler before the call returns, so the checks
        // need no message loop.
        p.themeBox.setSelectedId (4, juce::sendNotificationSync);
        EXPECT_EQ (processor.currentThemeIndex, 3);
        EXPECT_FALSE (p.customThemeButton.isVisible());
        // Visibility and mouse clicks are checked separately, because the button lies over the box
        // and must leave clicks there to it when it is not in use.
        EXPECT_FALSE (takesClicks (p.customThemeButton));
        EXPECT_TRUE (p.themeBoxLook.showArrow);
        EXPECT_EQ (onDisk ("theme"), "4");
    }

    TEST_F (SettingsPanelTest, StoredChoicesTheBoxesDoNotHaveTakeTheDefaults)
    {
        // The pairs cover zero, one past the last ID, negative numbers, text, and the largest int.
        // "60" and 144 are rates, not item IDs, so they are refused as well.
        const struct { juce::var theme, fps; } stored[] {
            { 0, 0 }, { 12, 4 }, { -1, -1 }, { "Neptune", "60" }, { 2147483647, 144 },
        };

        for (const auto& s : stored)
        {
            storeBeforehand ("theme", s.theme);
            storeBeforehand ("fps", s.fps);
            // A theme other than the default, so index 0 below shows that the default was applied
            // and not merely left in place.
            processor.currentThemeIndex = 5;
            auto& p = makePanel();

            const auto label = s.theme.toString() + " / " + s.fps.toString();
            EXPECT_EQ (processor.currentThemeIndex, 0) << label;
            EXPECT_EQ (p.themeBox.getSelectedId(), 1) << label;
            EXPECT_EQ (p.frameRateChoice, 60) << label;
            EXPECT_EQ (p.fpsBox.getSelectedId(), 2) << label;
            // The default is also written back, so the unusable value is gone from the file at the
            // next start.
            EXPECT_EQ (onDisk ("theme"), "1") << label;
            EXPECT_EQ (onDisk ("fps"), "2") << label;
        }
    }

    TEST_F (SettingsPanelTest, NoChosenItemLeavesThemeAndRateAsTheyAre)
    {
        auto& p = makePanel();
        p.themeBox.setSelectedId (6, juce::sendNotificationSync);
        p.fpsBox.setSelectedId (1, juce::sendNotificationSync);

        // ID 0 clears the selection. Taken as a choice it would give theme index 0 - 1 = -1,
        // outside the theme list, so the handlers have to leave the index, the rate and the stored
        // values alone.
        p.themeBox.setSelectedId (0, juce::sendNotificationSync);
        p.fpsBox.setSelectedId (0, juce::sendNotificationSync);
        EXPECT_EQ (processor.currentThemeIndex, 5);
        EXPECT_EQ (p.frameRateChoice, 30);
        EXPECT_EQ (onDisk ("theme"), "6");
        EXPECT_EQ (onDisk ("fps"), "1");
    }

    TEST_F (SettingsPanelTest, ChoosingARateStoresItsItemId)
    {
        auto& p = makePanel();

        // Starts with 144 because 60 is already selected: a box sends no notice when its selection
        // stays the same, so each choice has to differ from the one before.
        const struct { int id, rate; } choices[] { { 3, 144 }, { 1, 30 }, { 2, 60 } };
        for (const auto& c : choices)
        {
            p.fpsBox.setSelectedId (c.id, juce::sendNotificationSync);
            EXPECT_EQ (p.frameRateChoice, c.rate);
            EXPECT_EQ (onDisk ("fps"), juce::String (c.id));
        }
    }

    // A hidden component's own repaint() does nothing in JUCE, so the request has to be made on
    // the parent.
    TEST_F (SettingsPanelTest, AThemeChangeRepaintsTheWholeEditorEvenWhileThePanelIsHidden)
    {
        juce::Component editor;
        editor.setSize (800, 400);
        editor.setVisible (true);
        auto& p = makePanel();
        editor.addChildComponent (p); // hidden, as the editor keeps it until the settings button is pressed

        auto* recorder = new guitest::RepaintRecorder();
        // The component takes ownership of the recorder, so it is not deleted here.
        editor.setCachedComponentImage (recorder);
        // Forgets the requests made while setting up, so that only the theme change is counted.
        recorder->requests = 0;

        p.themeBox.setSelectedId (3, juce::sendNotificationSync);
        EXPECT_GT (recorder->requests, 0);
        // The panel belongs to the fixture and outlives this local editor, so it is taken out
        // first.
        editor.removeChildComponent (&p);
    }

    TEST_F (SettingsPanelTest, TheAnimationSwitchIsStoredAtOnce)
    {
        makePanel().animToggle.setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (panel->animateChoice);
        EXPECT_EQ (onDisk ("animDistFuncs"), "0");

        // A new panel over a new store has only the saved value to go by.
        auto& next = makePanel();
        EXPECT_FALSE (next.animateChoice);
        EXPECT_FALSE (next.animToggle.getToggleState());
    }

    TEST_F (SettingsPanelTest, HardClipReachesTheProcessorItsStateAndTheHost)
    {
        HostNoticeRecorder host;
        processor.addListener (&host);
        auto& p = makePanel();

        // Brings the processor's flag into the toggle, so that switching it off below is a real
        // change and sends a notice.
        p.refreshHardClipToggle();
        EXPECT_TRUE (p.hardClipToggle.getToggleState()); // the processor's default

        const auto savedHardClip = [this]
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
            // A missing attribute reads as true, so the false expected below proves that the flag
            // was written. An unreadable state reads as false, which the later check for true
            // rules out.
            return xml != nullptr && xml->getBoolAttribute ("hardClipOut", true);
        };

        p.hardClipToggle.setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (processor.hardClipOut.load());
        EXPECT_FALSE (savedHardClip());
        EXPECT_EQ (host.nonParameterStateChanges, 1);

        p.hardClipToggle.setToggleState (true, juce::sendNotificationSync);
        EXPECT_TRUE (processor.hardClipOut.load());
        EXPECT_TRUE (savedHardClip());
        EXPECT_EQ (host.nonParameterStateChanges, 2);

        // Showing the flag is no change of it.
        processor.hardClipOut = false;
        // Sets the toggle from the flag without passing for a click: the host's count stays at 2,
        // and a project is not marked as changed just because the panel is shown.
        p.refreshHardClipToggle();
        EXPECT_FALSE (p.hardClipToggle.getToggleState());
        EXPECT_EQ (host.nonParameterStateChanges, 2);

        // The recorder is local while the processor lives on in the fixture, so it must be removed
        // before it goes out of scope.
        processor.removeListener (&host);
    }

    TEST_F (SettingsPanelTest, TheCustomThemeButtonOpensTheMenu)
    {
        storeBeforehand ("theme", 11);
        auto& p = makePanel();

        p.customThemeButton.onClick();
        EXPECT_TRUE (p.customThemeMenu.isVisible());
        EXPECT_TRUE (takesClicks (p.customThemeMenu));
    }

    TEST_F (SettingsPanelTest, PaintsInTheCurrentTheme)
    {
        processor.currentThemeIndex = 4;
        auto& p = makePanel(); // the stored default theme applies
        // Building the panel has put the theme back to index 0, so this selection is a real
        // change, to index 4.
        p.themeBox.setSelectedId (5, juce::sendNotificationSync);
        p.refreshHardClipToggle();

        auto image = guitest::paint (p);
        image = guitest::paint (p); // children take their colours from the panel's paint
        // The point lies inside the panel's bounds and above the logo, which starts at y = 262.
        EXPECT_TRUE (guitest::opaque (theme().background) (image.getPixelAt (400, 250)));
        EXPECT_EQ (p.versionLabel.findColour (juce::Label::textColourId), theme().dimmed);
        EXPECT_EQ (p.guiLabel.findColour (juce::Label::textColourId), theme().text);
        EXPECT_EQ (p.tickBoxLook.colour, theme().text);
        EXPECT_EQ (p.logo.accentColour, theme().accent);
        EXPECT_EQ (p.customThemeMenu.themeColours.accent, theme().accent);

        // The ticked box holds more ink than the unticked one.
        const auto ticked = guitest::countPixels (image, p.hardClipToggle.getBounds(), guitest::near (theme().text, 40));
        // No notice is sent, so the processor keeps its flag and only the drawing differs between
        // the two pictures.
        p.hardClipToggle.setToggleState (false, juce::dontSendNotification);
        image = guitest::paint (p);
        const auto unticked = guitest::countPixels (image, p.hardClipToggle.getBounds(), guitest::near (theme().text, 40));
        // The empty box must itself be drawn; otherwise the comparison below would also pass with
        // no outline at all.
        EXPECT_GT (unticked, 20);
        EXPECT_GT (ticked, unticked + 10);
    }
}
