/*
 * Scans the preset folders into one fixed order and derives names from the files. Each direct
 * sub-folder becomes a group, its presets are collected at any depth and sorted by relative path,
 * and the groups are then joined into the flat list. Positions in that list are what indexOf
 * returns, so they hold only for the scan they came from.
 */
#include "kit/PresetList.h"

#include <algorithm>
#include <cstring>

namespace QM
{
    namespace
    {
        constexpr const char* makerFolderName = "Quillam";

        juce::File linuxDataHome()
        {
            // Relative values are to be ignored, as the XDG base directory rules say.
            const auto configured = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

            if (juce::File::isAbsolutePath (configured))
                return juce::File (configured);

            return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
        }

        // Case-insensitive, with a case-sensitive tie-break so that "a" and "A" keep one order.
        bool comesBefore (const juce::String& a, const juce::String& b)
        {
            const auto ignoringCase = a.compareIgnoreCase (b);
            return ignoringCase != 0 ? ignoringCase < 0 : a.compare (b) < 0;
        }

        // Depth-first order with sorted siblings is the order of the relative paths
        // compared name by name.
        bool pathComesBefore (const juce::StringArray& a, const juce::StringArray& b)
        {
            // The first differing name decides. "Bass/Low.qmpreset" comes before "Bass.qmpreset"
            // because "Bass" is compared with "Bass.qmpreset"; as plain text the dot would sort
            // before the slash and reverse them.
            for (int i = 0; i < juce::jmin (a.size(), b.size()); ++i)
                if (a[i] != b[i])
                    return comesBefore (a[i], b[i]);

            // Equal paths give false, as std::sort requires of its comparison.
            return a.size() < b.size();
        }

        std::vector<juce::File> sortedPresetsIn (const juce::File& folder)
        {
            struct Entry
            {
                juce::File file;
                juce::StringArray relativePath;
            };

            // The split paths are kept beside the files so that they are built once and not at
            // every comparison.
            std::vector<Entry> entries;

            for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*",
                                                           juce::File::FollowSymlinks::noCycles))
                if (isPresetFileName (file.getFileName()))
                    entries.push_back ({ file, juce::StringArray::fromTokens (file.getRelativePathFrom (folder),
                                                                              juce::File::getSeparatorString(), {}) });

            std::sort (entries.begin(), entries.end(),
                       [] (const Entry& a, const Entry& b) { return pathComesBefore (a.relativePath, b.relativePath); });

            std::vector<juce::File> files;
            for (const auto& entry : entries)
                files.push_back (entry.file);

            return files;
        }
    }

    juce::File defaultPresetsFolder (const juce::String& productName)
    {
       #if JUCE_LINUX || JUCE_BSD
        return linuxDataHome().getChildFile (makerFolderName).getChildFile (productName).getChildFile ("Presets");
       #else
        const auto common = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
        return juce::File (common.getFullPathName() + "/" + makerFolderName + "/" + productName + "/Presets");
       #endif
    }

    // The match is case-sensitive: "Warm.qmpreset.bak" counts, "Warm.QMPRESET" does not.
    bool isPresetFileName (const juce::String& fileName)
    {
        return fileName.contains (presetExtension);
    }

    juce::String presetNameOf (const juce::File& file)
    {
        return file.getFileNameWithoutExtension();
    }

    juce::String presetDisplayName (const juce::File& file)
    {
        const auto name = presetNameOf (file);
        return name.endsWith (presetExtension) ? name.dropLastCharacters ((int) std::strlen (presetExtension)) : name;
    }

    PresetList PresetList::scan (const juce::File& presetsFolder)
    {
        // Not recursive: deeper folders are searched within their group and form none of their
        // own.
        auto folders = presetsFolder.findChildFiles (juce::File::findDirectories, false, "*");
        std::sort (folders.begin(), folders.end(),
                   [] (const juce::File& a, const juce::File& b) { return comesBefore (a.getFileName(), b.getFileName()); });

        PresetList list;

        for (const auto& folder : folders)
        {
            // Groups and the flat list grow in step: after a first group of three presets, the
            // second group's first preset has position 3. A folder without presets still makes a
            // group but takes no position.
            list.groups.push_back ({ folder, sortedPresetsIn (folder) });
            const auto& presets = list.groups.back().presets;
            list.files.insert (list.files.end(), presets.begin(), presets.end());
        }

        return list;
    }

    // Paths are compared as text with case, so another spelling of the same file is not found.
    int PresetList::indexOf (const juce::String& fullPath) const
    {
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].getFullPathName() == fullPath)
                return (int) i;

        return -1;
    }
}
