/*
 * Reads the settings files on first use, answers from property sets in memory and merges changes
 * into the user file under a lock. Setters end in writeValue, which records the value for readers
 * and as unsaved before it tries to write. The stamp and write count kept from the last read or
 * write decide whether the file must be read again before merging. Unsaved values are laid over
 * whatever the file holds and are cleared once they have been written.
 */
#include "kit/PreferencesStore.h"

#include "kit/FileWriteLock.h"

namespace QM
{
    namespace
    {
        // Here these options only serve to work out paths: the store does its own reading, locking
        // and saving, so the save delay and process lock are not consulted.
        juce::PropertiesFile::Options makeStorageOptions (const juce::String& applicationName)
        {
            juce::PropertiesFile::Options options;
            options.applicationName = applicationName;
            options.filenameSuffix = ".preferences";
            options.folderName = "Quillam";
            options.osxLibrarySubFolder = "Application Support";
            options.commonToAllUsers = true; // each file below sets its own
            options.ignoreCaseOfKeyNames = true;
            options.doNotSave = false;
            options.millisecondsBeforeSaving = 0;
            options.storageFormat = juce::PropertiesFile::storeAsXML;
            options.processLock = nullptr;
            return options;
        }

        juce::PropertiesFile::Options withCommonToAllUsers (juce::PropertiesFile::Options options, bool common)
        {
            options.commonToAllUsers = common;
            return options;
        }

        // An unset variable gives an empty string, which does not start with a slash and so leads
        // to ~/.config.
        juce::File userConfigFolder()
        {
            const juce::File home ("~");
            const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

            // The XDG rules ignore a value that is not an absolute path.
            if (configHome.startsWithChar ('/'))
                return juce::File (configHome);

            return home.getChildFile (".config");
        }

        // The framework's form of a properties file.
        constexpr const char* fileTag = "PROPERTIES";
        constexpr const char* valueTag = "VALUE";
        constexpr const char* nameAttribute = "name";
        constexpr const char* valueAttribute = "val";

        // Keys ignore case, so "Width" and "width" are one entry and the later one wins. A null
        // document or another root tag gives an empty set.
        juce::StringPairArray valuesOf (const juce::XmlElement* document)
        {
            juce::StringPairArray values (true);

            if (document == nullptr || ! document->hasTagName (fileTag))
                return values;

            for (const auto* entry : document->getChildWithTagNameIterator (valueTag))
            {
                const auto name = entry->getStringAttribute (nameAttribute);
                // A value that is itself XML sits in a child element; it is kept as one line of
                // text, which writeValues later puts in the value attribute.
                const auto* nested = entry->getFirstChildElement();

                if (name.isNotEmpty())
                    values.set (name, nested != nullptr ? nested->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                        : entry->getStringAttribute (valueAttribute));
            }

            return values;
        }

        // Drops the stamp, so a missing file and an unreadable one both look empty. That suits the
        // common and former files, which are not written back; the user file goes through
        // readUserFile.
        juce::StringPairArray readValues (const juce::File& file)
        {
            return valuesOf (BoundedXmlFile::read (file, BoundedXmlFile::preferencesLimits).element.get());
        }

        bool writeValues (const juce::StringPairArray& values, const juce::File& file)
        {
            juce::XmlElement document (fileTag);

            for (int i = 0; i < values.size(); ++i)
            {
                auto* entry = document.createNewChildElement (valueTag);
                entry->setAttribute (nameAttribute, values.getAllKeys()[i]);
                entry->setAttribute (valueAttribute, values.getAllValues()[i]);
            }

            // Through a link, the file it names is replaced, not the link.
            const auto target = file.isSymbolicLink() ? file.getLinkedTarget() : file;
            return document.writeTo (target, {});
        }

        // A file of its own, as each write replaces the settings file: "Editor.preferences" is
        // guarded by "Editor.preferences.lock".
        juce::File lockFileFor (const juce::File& file)
        {
            return file.getSiblingFile (file.getFileName() + ".lock");
        }
    }

    PreferencesStore::PreferencesStore (const juce::String& applicationName)
        : options (makeStorageOptions (applicationName)),
          userFile (userFileFor (options)),
          commonFile (withCommonToAllUsers (options, true).getDefaultFile())
    {
    }

    // The result is not looked at: values that still cannot be written end with the store.
    PreferencesStore::~PreferencesStore()
    {
        if (unsavedValues.size() > 0)
            writeUnsavedValues();
    }

    juce::File PreferencesStore::formerUserFileFor (const juce::PropertiesFile::Options& storageOptions)
    {
        return withCommonToAllUsers (storageOptions, false).getDefaultFile();
    }

    juce::File PreferencesStore::userFileFor (const juce::PropertiesFile::Options& storageOptions)
    {
       #if JUCE_LINUX || JUCE_BSD
        return userConfigFolder().getChildFile (storageOptions.folderName)
                                 .getChildFile (storageOptions.applicationName + storageOptions.filenameSuffix);
       #else
        return formerUserFileFor (storageOptions);
       #endif
    }

    void PreferencesStore::openFiles()
    {
        // Set whatever the reads give, so getters do not retry a failed file; after this the user
        // file is read again only by a write.
        opened = true;
        commonSettings.getAllProperties() = readValues (commonFile);
        // A key absent from the user's set is looked up in the common one. The common set is
        // declared first and therefore outlives the set pointing to it.
        userSettings.setFallbackPropertySet (&commonSettings);

        {
            // The count and the contents are taken under one lock so that they belong together.
            // The block ends here because writeUnsavedValues takes the same lock itself.
            const FileWriteLock lock (lockFileFor (userFile));
            fileWriteCount = lock.writeCount();
            readUserFile();
        }

        const auto formerFile = formerUserFileFor (options);

        if (formerFile != userFile && ! userFile.exists() && formerFile.existsAsFile())
        {
            // Once saved in the user file, the former file is not read again; it is left as it was.
            const auto former = readValues (formerFile);

            // Going through setInMemory marks the values as unsaved, so if this write fails they
            // stay in effect and go out with a later one.
            for (int i = 0; i < former.size(); ++i)
                setInMemory (former.getAllKeys()[i], former.getAllValues()[i]);

            writeUnsavedValues();
        }
    }

    void PreferencesStore::readUserFile()
    {
        auto reading = BoundedXmlFile::read (userFile, BoundedXmlFile::preferencesLimits);
        fileValues = valuesOf (reading.element.get());
        fileStamp = reading.stamp;
        // A missing file counts as readable, so it may be created; one that exists but gave no
        // element must not be overwritten.
        fileReadable = reading.element != nullptr || ! reading.stamp.exists;

        auto& values = userSettings.getAllProperties();
        // Replaces the whole set, so keys gone from the file go here too, then puts unsaved values
        // on top: width 900 in the file and 1000 unsaved reads as 1000.
        values = fileValues;
        values.addArray (unsavedValues);
    }

    juce::PropertySet* PreferencesStore::getUserSettings()
    {
        if (! opened)
            openFiles();

        return &userSettings;
    }

    juce::PropertySet* PreferencesStore::getCommonSettings()
    {
        if (! opened)
            openFiles();

        return &commonSettings;
    }

    void PreferencesStore::setInMemory (const juce::String& key, const juce::String& value)
    {
        userSettings.setValue (key, value);
        unsavedValues.set (key, value);
    }

    void PreferencesStore::writeValue (const juce::String& key, const juce::String& value)
    {
        // Must come first: a write before opening would create the user file, and openFiles would
        // then skip taking over the former one.
        getUserSettings();
        setInMemory (key, value);
        writeUnsavedValues();
    }

    bool PreferencesStore::writeUnsavedValues()
    {
        // The folder has to exist before the lock file and the settings file can be made in it.
        if (! userFile.getParentDirectory().createDirectory())
            return false;

        FileWriteLock lock (lockFileFor (userFile));

        if (! lock.isLocked())
            return false;

        // Takes up what other instances saved, so only this store's own keys are written anew.
        if (lock.writeCount() != fileWriteCount || BoundedXmlFile::stampOf (userFile) != fileStamp)
            readUserFile();

        // Tested after the possible reread, so a file that has become readable since is accepted.
        if (! fileReadable)
            return false;

        // With theme 2 and fps 3 in the file and fps 1 unsaved, theme 2 and fps 1 are written.
        auto values = fileValues;
        values.addArray (unsavedValues);

        if (! writeValues (values, userFile))
            return false;

        // Recorded while the lock is still held; otherwise the next write would take this one for
        // another instance's and read the file again.
        lock.countWrite();
        fileWriteCount = lock.writeCount();
        fileStamp = BoundedXmlFile::stampOf (userFile);
        fileValues = values;
        unsavedValues.clear();
        return true;
    }

    void PreferencesStore::setPreferenceValue (const juce::String& key, int value)
    {
        writeValue (key, juce::String (value));
    }

    void PreferencesStore::setPreferenceText (const juce::String& key, const juce::String& value)
    {
        writeValue (key, value);
    }

    void PreferencesStore::setPreferenceFlag (const juce::String& key, bool value)
    {
        // Digits are needed because getBoolValue reads the text as an integer and tests for
        // non-zero; "true" would come back as false.
        writeValue (key, value ? "1" : "0");
    }

    // The default applies only when neither file has the key; text that is not a number gives 0.
    int PreferencesStore::read (const IntKey& key)
    {
        return getUserSettings()->getIntValue (key.name, key.defaultValue);
    }

    bool PreferencesStore::read (const BoolKey& key)
    {
        return getUserSettings()->getBoolValue (key.name, key.defaultValue);
    }

    juce::String PreferencesStore::read (const TextKey& key)
    {
        return getUserSettings()->getValue (key.name, key.defaultValue);
    }

    juce::Colour PreferencesStore::readColour (const TextKey& key)
    {
        // The top digits are alpha, so "ff474747" is opaque, while "474747" would be fully
        // transparent. The cast keeps the bits of a value that is negative as an int.
        return juce::Colour (static_cast<juce::uint32> (read (key).getHexValue32()));
    }
}
