/*
 * Checks how preset files are named, found and numbered, and where the default presets folder
 * lies. A scan walks the sub-folders of a root and yields one flat list plus one group for each
 * direct sub-folder. Positions in the flat list are what callers use as preset numbers, so the
 * tests compare whole ordered lists and not just their contents. Each test builds its tree of tiny
 * files in a temporary folder first and scans it afterwards.
 */
#include "kit/PresetList.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using presettest::TemporaryFolder;

    // Keeps the order of the scan, because the order is part of what is compared.
    juce::StringArray relativePaths (const std::vector<juce::File>& files, const juce::File& root)
    {
        juce::StringArray paths;
        for (const auto& file : files)
            paths.add (file.getRelativePathFrom (root));
        return paths;
    }

    void touch (const juce::File& file)
    {
        // Parents are created on demand, so a test can list nested paths in any order.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText ("<xmlToSave/>"));
    }

    TEST (PresetNames, FromFileNames)
    {
        // The preset name drops only the last extension, while the display name also cuts a
        // ".qmpreset" that is left inside. "Warm.qmpreset.bak" thus gives "Warm.qmpreset" and then
        // "Warm". The last row is given as UTF-8 bytes.
        const struct { const char* fileName; const char* presetName; const char* displayName; } cases[] {
            { "Warm.qmpreset", "Warm", "Warm" },
            { "Warm", "Warm", "Warm" },
            { "Warm.Pad.qmpreset", "Warm.Pad", "Warm.Pad" },
            { "Warm.qmpreset.bak", "Warm.qmpreset", "Warm" },
            { "Factory.v2", "Factory", "Factory" },
            { "\xd0\xa2\xd1\x91\xd0\xbf\xd0\xbb\xd1\x8b\xd0\xb9.qmpreset", "\xd0\xa2\xd1\x91\xd0\xbf\xd0\xbb\xd1\x8b\xd0\xb9",
              "\xd0\xa2\xd1\x91\xd0\xbf\xd0\xbb\xd1\x8b\xd0\xb9" },
        };

        // The dot in the folder name shows that only the file's own name is cut.
        const juce::File folder ("/presets/My.Folder");
        for (const auto& c : cases)
        {
            const auto file = folder.getChildFile (juce::String::fromUTF8 (c.fileName));
            EXPECT_EQ (QM::presetNameOf (file), juce::String::fromUTF8 (c.presetName)) << c.fileName;
            EXPECT_EQ (QM::presetDisplayName (file), juce::String::fromUTF8 (c.displayName)) << c.fileName;
        }
    }

    TEST (PresetList, NumbersSubFolderAfterSubFolderAndSkipsFilesThatAreNoPresets)
    {
        TemporaryFolder temp;
        const auto& root = temp.folder;

        // The two files without ".qmpreset" in their names are skipped, while a backup with a
        // further extension counts as a preset. The loose file lies directly in the root, belongs
        // to no group and is left out.
        for (const auto* path : { "A/one.qmpreset", "A/notes.txt", "A/readme", "A/two.qmpreset",
                                  "B/three.qmpreset", "B/four.qmpreset.bak", "loose.qmpreset" })
            touch (root.getChildFile (path));
        root.getChildFile ("Empty").createDirectory();

        const auto list = QM::PresetList::scan (root);

        EXPECT_EQ (relativePaths (list.files, root),
                   juce::StringArray ({ "A/one.qmpreset", "A/two.qmpreset", "B/four.qmpreset.bak", "B/three.qmpreset" }));
        // An empty sub-folder still forms a group, so a group's position says nothing about the
        // number of presets before it.
        ASSERT_EQ (list.groups.size(), 3u);
        EXPECT_EQ (list.groups[0].folder, root.getChildFile ("A"));
        EXPECT_EQ (list.groups[1].presets.size(), 2u);
        EXPECT_EQ (list.groups[2].folder, root.getChildFile ("Empty"));
        EXPECT_TRUE (list.groups[2].presets.empty());

        // The index is zero-based and runs on across groups: A holds 0 and 1, "four" is 2 and
        // "three" is 3. A path that is not in the list gives -1.
        EXPECT_EQ (list.indexOf (root.getChildFile ("B/three.qmpreset").getFullPathName()), 3);
        EXPECT_EQ (list.indexOf (root.getChildFile ("loose.qmpreset").getFullPathName()), -1);
    }

    TEST (PresetList, SortsNamesWithinEachFolderIgnoringCase)
    {
        TemporaryFolder temp;
        const auto& root = temp.folder;

        for (const auto* path : { "b/zeta.qmpreset", "b/Alpha.qmpreset", "b/Mid/one.qmpreset", "b/Mid/Deeper/x.qmpreset",
                                  "b/beta.qmpreset", "b/.hidden.qmpreset", "A/x.qmpreset", "c/y.qmpreset" })
            touch (root.getChildFile (path));

        // Files and sub-folders are sorted together, so everything under "Mid" stands between
        // "beta" and "zeta". An order by character code would put "Mid" before "beta", since
        // capitals come first there.
        EXPECT_EQ (relativePaths (QM::PresetList::scan (root).files, root),
                   juce::StringArray ({ "A/x.qmpreset", "b/.hidden.qmpreset", "b/Alpha.qmpreset", "b/beta.qmpreset",
                                        "b/Mid/Deeper/x.qmpreset", "b/Mid/one.qmpreset", "b/zeta.qmpreset",
                                        "c/y.qmpreset" }));
    }

    TEST (PresetList, FollowsLinksButNotRoundACycle)
    {
        TemporaryFolder temp;
        const auto& root = temp.folder;
        touch (root.getChildFile ("A/a.qmpreset"));
        touch (root.getChildFile ("A/Inner/b.qmpreset"));
        touch (root.getChildFile ("Elsewhere/c.qmpreset"));
        const auto outside = temp.folder.getChildFile ("Elsewhere");

        // Makes a loop: A contains Inner, which contains a link back to A. A scan that followed
        // every link would never come to an end.
        ASSERT_TRUE (root.getChildFile ("A").createSymbolicLink (root.getChildFile ("A/Inner/BackToA"), true));
        ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("A/Linked"), true));

        const auto paths = relativePaths (QM::PresetList::scan (root).files, root);

        EXPECT_TRUE (paths.contains ("A/a.qmpreset"));
        EXPECT_TRUE (paths.contains ("A/Inner/b.qmpreset"));
        EXPECT_TRUE (paths.contains ("A/Linked/c.qmpreset"));
        EXPECT_FALSE (paths.contains ("A/Inner/BackToA/a.qmpreset"));
        // A loose upper bound, as the four real paths are a.qmpreset, b.qmpreset and c.qmpreset by
        // its two routes. What matters is that the loop does not multiply them.
        EXPECT_LT (paths.size(), 8);
    }

    TEST (PresetList, MissingFolderListsNothing)
    {
        // A folder that does not exist is a normal state and gives an empty result, with no error.
        EXPECT_TRUE (QM::PresetList::scan (juce::File ("/nonexistent/korvane/Presets")).files.empty());
        EXPECT_TRUE (QM::PresetList::scan (juce::File ("/nonexistent/korvane/Presets")).groups.empty());
    }

    TEST (PresetFolders, LinuxPresetsLiveInTheUsersDataFolder)
    {
        TemporaryFolder temp;
        const auto home = temp.folder.getChildFile ("home");
        const auto dataHome = temp.folder.getChildFile ("data");
        // The variables and the table below use pointers into these strings, which therefore have
        // to stay alive to the end of the test.
        const auto homePath = home.getFullPathName().toStdString();
        const auto dataHomePath = dataHome.getFullPathName().toStdString();
        // Redirected so that the fallback cases resolve inside the temporary folder and not in the
        // real home.
        const ScopedEnvironmentVariable homeVariable ("HOME", homePath.c_str());

        // The XDG rules accept only absolute paths, so a relative value is treated like an unset
        // or empty one.
        const struct { const char* what; const char* xdgDataHome; juce::File expected; } cases[] {
            { "XDG_DATA_HOME set", dataHomePath.c_str(), dataHome.getChildFile ("Quillam/Korvane/Presets") },
            { "XDG_DATA_HOME unset", nullptr, home.getChildFile (".local/share/Quillam/Korvane/Presets") },
            { "XDG_DATA_HOME empty", "", home.getChildFile (".local/share/Quillam/Korvane/Presets") },
            { "XDG_DATA_HOME relative", "relative/data", home.getChildFile (".local/share/Quillam/Korvane/Presets") },
        };

        for (const auto& c : cases)
        {
            const ScopedEnvironmentVariable variable ("XDG_DATA_HOME", c.xdgDataHome);
            EXPECT_EQ (QM::defaultPresetsFolder ("Korvane"), c.expected) << c.what;
        }
    }
}
