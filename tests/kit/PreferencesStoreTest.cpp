#include "kit/PreferencesStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    using Store = QM::PreferencesStore;

    // Points HOME at an empty temporary folder, so the user file starts out absent.
    class PreferencesStoreTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            if (juce::File ("/var/Quillam/Korvane.preferences").exists())
                GTEST_SKIP() << "an all-users preferences file exists on this machine";

            const auto* oldHome = std::getenv ("HOME");
            hadHome = oldHome != nullptr;
            savedHome = hadHome ? juce::String (oldHome) : juce::String();

            // A name of its own, as test processes may run side by side.
            home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("korvane-home-" + juce::Uuid().toString());
            ASSERT_FALSE (home.exists());
            ASSERT_TRUE (home.createDirectory());
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        }

        void TearDown() override
        {
            if (home == juce::File())
                return;

            if (hadHome)
                setenv ("HOME", savedHome.toRawUTF8(), 1);
            else
                unsetenv ("HOME");

            home.deleteRecursively();
        }

        juce::File userFile() const
        {
            return home.getChildFile ("Quillam").getChildFile ("Korvane.preferences");
        }

        // The value of a key as it stands in the user file on disk.
        juce::String valueOnDisk (const juce::String& key) const
        {
            const auto xml = juce::parseXML (userFile());

            if (xml != nullptr)
                for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                    if (value->getStringAttribute ("name").equalsIgnoreCase (key))
                        return value->getStringAttribute ("val");

            return {};
        }

        juce::File home;
        juce::String savedHome;
        bool hadHome = false;
    };

    TEST_F (PreferencesStoreTest, WithoutAFileEveryKeyHasItsDefault)
    {
        Store store ("Korvane");

        EXPECT_EQ (store.getUserSettings()->getFile(), userFile());
        EXPECT_EQ (store.read (Store::width), 800);
        EXPECT_EQ (store.read (Store::theme), 1);
        EXPECT_EQ (store.read (Store::fps), 2);
        EXPECT_TRUE (store.read (Store::animDistFuncs));
        EXPECT_EQ (store.readColour (Store::customThemeBackground), juce::Colour (0xFF000000));
        EXPECT_EQ (store.readColour (Store::customThemeText), juce::Colour (0xFFFFFFFF));
        EXPECT_EQ (store.readColour (Store::customThemeDimmed), juce::Colour (0xFF474747));
        EXPECT_EQ (store.readColour (Store::customThemeAccent), juce::Colour (0xFF999999));
        EXPECT_FALSE (userFile().exists());
    }

    TEST_F (PreferencesStoreTest, EachWriteIsOnDiskAtOnce)
    {
        Store store ("Korvane");

        store.setPreferenceValue ("width", 1234);
        EXPECT_EQ (valueOnDisk ("width"), "1234");

        store.setPreferenceText ("custom_theme_accent", "ff123456");
        EXPECT_EQ (valueOnDisk ("custom_theme_accent"), "ff123456");

        Store later ("Korvane");
        EXPECT_EQ (later.read (Store::width), 1234);
        EXPECT_EQ (later.readColour (Store::customThemeAccent), juce::Colour (0xFF123456));
    }

    TEST_F (PreferencesStoreTest, KeyNamesIgnoreCase)
    {
        Store store ("Korvane");

        store.setPreferenceValue ("Width", 1000);
        EXPECT_EQ (store.read (Store::width), 1000);

        store.setPreferenceValue ("WIDTH", 900);
        EXPECT_EQ (store.read (Store::width), 900);
        EXPECT_EQ (store.getUserSettings()->getAllProperties().size(), 1);
        EXPECT_EQ (Store ("Korvane").read (Store::width), 900);
    }

    TEST_F (PreferencesStoreTest, AKeyMissingForTheUserIsReadFromTheAllUsersFile)
    {
        Store store ("Korvane");
        auto* allUsers = store.getCommonSettings (false);

        ASSERT_NE (allUsers, nullptr);
        EXPECT_EQ (allUsers->getFile(), juce::File ("/var/Quillam/Korvane.preferences"));

        // Loaded into memory only, as if read from that file; nothing is written under /var.
        allUsers->getAllProperties().set ("theme", "5");
        EXPECT_EQ (store.read (Store::theme), 5);

        store.setPreferenceValue ("theme", 7);
        EXPECT_EQ (store.read (Store::theme), 7);
        EXPECT_EQ (valueOnDisk ("theme"), "7");
        EXPECT_EQ (allUsers->getValue ("theme"), "5");
    }

    TEST_F (PreferencesStoreTest, ColoursReadTheSameInEitherLetterCase)
    {
        Store store ("Korvane");

        for (const auto* text : { "ffabcdef", "FFABCDEF", "fFaBcDeF" })
        {
            store.setPreferenceText (Store::customThemeText.name, text);
            EXPECT_EQ (store.readColour (Store::customThemeText), juce::Colour (0xFFABCDEF)) << text;
        }

        store.setPreferenceText (Store::customThemeText.name, juce::Colour (0xFFABCDEF).toString());
        EXPECT_EQ (valueOnDisk (Store::customThemeText.name), "ffabcdef");
    }
}
