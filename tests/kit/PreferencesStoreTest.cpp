/*
 * Runs a preferences store against real files under a temporary home folder, so that each check
 * covers both what the store returns and what lies on disk. The fixture builds the home before a
 * test and removes it afterwards, and most tests open a second store to prove that a value came
 * from the file and not from memory. The lookup order they pin down is the user file first, then
 * the all-users file, then the built-in default. A former file counts only while the user file is
 * missing. Later tests cover two stores or two processes sharing a file, links and unreadable
 * files.
 */
#include "kit/PreferencesStore.h"

#include "BadXmlFiles.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace
{
    using Store = QM::PreferencesStore;

    // Gives each test its own empty HOME and XDG_CONFIG_HOME, so the user file starts out absent.
    class PreferencesStoreTest : public testing::Test
    {
    protected:
        // The skip returns from here before the home is built, and the test body then does not
        // run. A real all-users file would supply values where the tests expect defaults.
        void SetUp() override
        {
            if (juce::File ("/var/Quillam/Korvane.preferences").exists())
                GTEST_SKIP() << "an all-users preferences file exists on this machine";

            place = std::make_unique<TemporaryHome>();
        }

        // Also runs after a skipped set-up, when the pointer is still null and the reset does
        // nothing.
        void TearDown() override { place.reset(); }

        juce::File userFile() const { return place->preferencesFile(); }

        // The value of a key as it stands in the user file on disk.
        juce::String valueOnDisk (const juce::String& key) const
        {
            // A missing or malformed file parses to null and gives an empty string, the same
            // result as a key that is absent, so a caller cannot tell these apart.
            const auto xml = juce::parseXML (userFile());

            if (xml != nullptr)
                for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                    if (value->getStringAttribute ("name").equalsIgnoreCase (key))
                        return value->getStringAttribute ("val");

            return {};
        }

        // Held by pointer so that set-up decides when the environment changes and tear-down when
        // it is undone.
        std::unique_ptr<TemporaryHome> place;
    };

    TEST_F (PreferencesStoreTest, WithoutAFileEveryKeyHasItsDefault)
    {
        Store store ("Korvane");

        // The paths must agree first, otherwise the later checks of the disk would look at another
        // file than the one the store uses.
        EXPECT_EQ (store.getUserFile(), userFile());
        EXPECT_EQ (store.read (Store::width), 800);
        EXPECT_EQ (store.read (Store::theme), 1);
        EXPECT_EQ (store.read (Store::fps), 2);
        EXPECT_TRUE (store.read (Store::animDistFuncs));
        EXPECT_EQ (store.readColour (Store::customThemeBackground), juce::Colour (0xFF000000));
        EXPECT_EQ (store.readColour (Store::customThemeText), juce::Colour (0xFFFFFFFF));
        EXPECT_EQ (store.readColour (Store::customThemeDimmed), juce::Colour (0xFF474747));
        EXPECT_EQ (store.readColour (Store::customThemeAccent), juce::Colour (0xFF999999));
        // Opening a store and reading from it must not create the file; only a write does.
        EXPECT_FALSE (userFile().exists());
    }

    TEST_F (PreferencesStoreTest, EachWriteIsOnDiskAtOnce)
    {
        Store store ("Korvane");

        store.setPreferenceValue ("width", 1234);
        EXPECT_EQ (valueOnDisk ("width"), "1234");

        // Colours are stored as eight hex digits with alpha first, so "ff123456" reads back as
        // 0xFF123456.
        store.setPreferenceText ("custom_theme_accent", "ff123456");
        EXPECT_EQ (valueOnDisk ("custom_theme_accent"), "ff123456");

        // Opened while the first store is still alive, so the values can only have reached it
        // through the file.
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
        // The second spelling has to replace the first entry. Had "Width" and "WIDTH" been kept
        // side by side, the count would be 2 and the value read would depend on which came first.
        EXPECT_EQ (store.getUserSettings()->getAllProperties().size(), 1);
        EXPECT_EQ (Store ("Korvane").read (Store::width), 900);
    }

    TEST_F (PreferencesStoreTest, AKeyMissingForTheUserIsReadFromTheAllUsersFile)
    {
        Store store ("Korvane");
        // May be null, hence the assertion before the pointer is used further down.
        auto* allUsers = store.getCommonSettings();

        ASSERT_NE (allUsers, nullptr);
        EXPECT_EQ (store.getCommonFile(), juce::File ("/var/Quillam/Korvane.preferences"));

        // Loaded into memory only, as if read from that file; nothing is written under /var.
        allUsers->getAllProperties().set ("theme", "5");
        EXPECT_EQ (store.read (Store::theme), 5);

        // A write goes to the user file alone: the user's 7 now hides the shared value, which is
        // still "5" in the all-users settings.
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

        // Colour::toString gives lower-case digits, so text made by the framework lands on disk as
        // "ffabcdef".
        store.setPreferenceText (Store::customThemeText.name, juce::Colour (0xFFABCDEF).toString());
        EXPECT_EQ (valueOnDisk (Store::customThemeText.name), "ffabcdef");
    }

    TEST_F (PreferencesStoreTest, TheUserFileLiesInTheXdgConfigFolder)
    {
        const auto inHomeConfig = place->home.getChildFile (".config/Quillam/Korvane.preferences");

        // The table below keeps a raw pointer into this string, so it has to outlive the loop.
        const auto configHome = place->configHome.getFullPathName();
        // A null configHome stands for an unset variable, which is a different case from an empty
        // one. Unset, empty and relative values all fall back to .config in the home folder.
        struct Case { const char* configHome; juce::File expected; };
        const Case cases[] {
            { configHome.toRawUTF8(), userFile() },
            { nullptr, inHomeConfig },
            { "", inHomeConfig },
            { "relative/config", inHomeConfig },
        };

        for (const auto& c : cases)
        {
            // Must be in place before the store is constructed, and lasts until the end of the
            // round so that the next case starts from the fixture's own setting.
            const ScopedEnvironmentVariable variable ("XDG_CONFIG_HOME", c.configHome);
            const auto label = c.configHome != nullptr ? juce::String (c.configHome) : juce::String ("(unset)");
            Store store ("Korvane");
            EXPECT_EQ (store.getUserFile(), c.expected) << label;

            // The three fallback cases share one file, which the first of them creates. Writing
            // must not bring the former file into being either.
            store.setPreferenceValue ("width", 900);
            EXPECT_TRUE (c.expected.existsAsFile()) << label;
            EXPECT_FALSE (place->formerPreferencesFile().exists());
        }
    }

    // Writes a preferences file the way the framework does, at any place.
    void writePreferencesFile (const juce::File& file, const juce::StringPairArray& values)
    {
        // The file is loaded if it exists, and the given values are merged over it. Keys that are
        // not named therefore survive a second call on the same file.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile properties (file, options);
        properties.getAllProperties().addArray (values);
        // A fatal assertion needs a function that returns void, and it leaves only this helper,
        // not the calling test.
        ASSERT_TRUE (properties.save());
    }

    juce::StringPairArray preferenceValues (std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        juce::StringPairArray values;
        for (const auto& [key, value] : pairs)
            values.set (key, value);
        return values;
    }

    TEST_F (PreferencesStoreTest, TheFormerFileIsReadOnceWhileTheUserFileIsMissing)
    {
        const auto former = place->formerPreferencesFile();
        writePreferencesFile (former, preferenceValues ({ { "width", "1111" }, { "theme", "4" } }));
        // Kept to show that taking over the values leaves the former file exactly as it was.
        const auto formerText = former.loadFileAsString();

        {
            // The inner scope destroys this store before the disk is checked and the former file
            // is changed.
            Store store ("Korvane");
            EXPECT_EQ (store.read (Store::width), 1111);
            EXPECT_EQ (store.read (Store::theme), 4);
        }

        // Reading the former file also carries its values into the user file, which from then on
        // is the one that counts.
        EXPECT_EQ (valueOnDisk ("width"), "1111");
        EXPECT_EQ (valueOnDisk ("theme"), "4");
        EXPECT_EQ (former.loadFileAsString(), formerText);

        // Later changes of the former file no longer count.
        writePreferencesFile (former, preferenceValues ({ { "width", "2222" }, { "fps", "3" } }));
        // The width stays 1111 although the former file now says 2222. The fps key is absent from
        // the user file and gives its default 2, not the former file's 3, so there is no fallback
        // for single keys.
        Store later ("Korvane");
        EXPECT_EQ (later.read (Store::width), 1111);
        EXPECT_EQ (later.read (Store::fps), 2);
    }

    TEST_F (PreferencesStoreTest, AnExistingUserFileHidesTheFormerFile)
    {
        writePreferencesFile (userFile(), preferenceValues ({ { "width", "1000" } }));
        writePreferencesFile (place->formerPreferencesFile(), preferenceValues ({ { "width", "1111" }, { "theme", "4" } }));

        Store store ("Korvane");
        EXPECT_EQ (store.read (Store::width), 1000);
        // The theme is the default 1 and not the former file's 4: a user file hides the former one
        // as a whole, even for keys it lacks.
        EXPECT_EQ (store.read (Store::theme), 1);
    }

    TEST_F (PreferencesStoreTest, TwoStoresSavingDifferentKeysKeepBothChanges)
    {
        Store first ("Korvane"), second ("Korvane");

        // Both load the file before either writes, as two open editors do.
        EXPECT_EQ (first.read (Store::width), 800);
        EXPECT_EQ (second.read (Store::theme), 1);

        // The writes alternate, so from the second one on each store holds a copy that the other
        // has made stale. Saving that copy as it stands would drop the other's key.
        first.setPreferenceValue ("width", 1000);
        second.setPreferenceValue ("theme", 5);
        first.setPreferenceFlag ("animDistFuncs", false);
        second.setPreferenceText ("custom_theme_accent", "ff123456");

        EXPECT_EQ (valueOnDisk ("width"), "1000");
        EXPECT_EQ (valueOnDisk ("theme"), "5");
        // Flags are stored as digits, so false appears as "0".
        EXPECT_EQ (valueOnDisk ("animDistFuncs"), "0");
        EXPECT_EQ (valueOnDisk ("custom_theme_accent"), "ff123456");

        // A store that writes takes up the others' saved values as well.
        EXPECT_EQ (second.read (Store::width), 1000);
        EXPECT_FALSE (second.read (Store::animDistFuncs));

        Store third ("Korvane");
        EXPECT_EQ (third.read (Store::width), 1000);
        EXPECT_EQ (third.read (Store::theme), 5);
        EXPECT_FALSE (third.read (Store::animDistFuncs));
    }
}

namespace
{
    // Two processes, each with its own store, write their own key at once; the lock and
    // the re-read of a changed file keep both keys' last values.
    TEST_F (PreferencesStoreTest, TwoProcessesWritingAtOnceLoseNothing)
    {
        constexpr int writes = 300;

        for (int run = 0; run < 3; ++run)
        {
            // Each run starts over, so a value left by an earlier run cannot hide a lost one.
            badxml::clear (userFile());
            juce::ChildProcess first, second;
            // The flags of 0 ask for no output from the child. Both children are started before
            // either is waited for, since waiting in between would run them one after the other
            // and test nothing.
            ASSERT_TRUE (first.start (juce::StringArray { KORVANE_PREFERENCES_WRITER, "first", juce::String (writes) }, 0));
            ASSERT_TRUE (second.start (juce::StringArray { KORVANE_PREFERENCES_WRITER, "second", juce::String (writes) }, 0));
            ASSERT_TRUE (first.waitForProcessToFinish (60000));
            ASSERT_TRUE (second.waitForProcessToFinish (60000));
            // A writer that failed half-way shows here, apart from the comparison of the values.
            // The last value each one writes is expected to equal its count, 300.
            EXPECT_EQ (first.getExitCode(), 0u);
            EXPECT_EQ (second.getExitCode(), 0u);

            EXPECT_EQ (valueOnDisk ("first"), juce::String (writes)) << "run " << run;
            EXPECT_EQ (valueOnDisk ("second"), juce::String (writes)) << "run " << run;
        }
    }

    // A preferences file kept elsewhere and linked in is read, and written through the link.
    TEST_F (PreferencesStoreTest, ALinkToAFileIsReadAndWrittenThrough)
    {
        const auto target = place->root.getChildFile ("dotfiles/Korvane.preferences");
        writePreferencesFile (target, preferenceValues ({ { "width", "1111" } }));
        // A link can only be made in a folder that exists, and nothing has created the user's
        // config folder yet.
        userFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (target.createSymbolicLink (userFile(), true));

        Store store ("Korvane");
        EXPECT_EQ (store.read (Store::width), 1111);
        store.setPreferenceValue ("theme", 4);

        // Saving by renaming a new file over this path would put a regular file in place of the
        // link, and the target would no longer be updated.
        EXPECT_TRUE (userFile().isSymbolicLink());
        EXPECT_EQ (valueOnDisk ("theme"), "4");
        EXPECT_EQ (valueOnDisk ("width"), "1111");
        EXPECT_EQ (Store ("Korvane").read (Store::theme), 4);
    }

    // A preferences file that is no small regular XML file gives the defaults when the
    // store opens, and stays as it is: a write afterwards keeps the value in effect but
    // does not replace what could not be read.
    TEST_F (PreferencesStoreTest, AFileThatCannotBeReadGivesTheDefaultsAndIsLeftAsItIs)
    {
        // Opening a FIFO for reading blocks until a writer appears, so a parser that followed a
        // reference to this file would hang instead of failing quietly.
        const auto dtdFifo = place->root.getChildFile ("fifo.dtd");
        badxml::makeFifo (dtdFifo);
        // The width of 1234 differs from the default 800, so a store that accepted any of these
        // documents would give itself away.
        const badxml::Document document = [] (const juce::String& extraAttributes, const juce::String& children)
        { return "<PROPERTIES" + extraAttributes + "><VALUE name=\"width\" val=\"1234\"/>" + children + "</PROPERTIES>"; };

        for (const auto& c : badxml::badFiles (dtdFifo))
        {
            badxml::clear (userFile());
            c.make (userFile(), document);
            // Taken before the store opens, so the comparison at the end covers both the opening
            // and the attempted write.
            const auto before = badxml::describe (userFile());

            Store store ("Korvane");
            EXPECT_EQ (store.read (Store::width), 800) << c.what;
            store.setPreferenceValue ("theme", 5);
            // The value is held in memory by this store although it was not saved.
            EXPECT_EQ (store.read (Store::theme), 5) << c.what;

            EXPECT_EQ (badxml::describe (userFile()), before) << c.what;
        }
    }
}
