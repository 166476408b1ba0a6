#include "kit/PreferencesStore.h"

namespace QM
{
    namespace
    {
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

        juce::File userConfigFolder()
        {
            const juce::File home ("~");
            const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

            // The XDG rules ignore a value that is not an absolute path.
            if (configHome.startsWithChar ('/'))
                return juce::File (configHome);

            return home.getChildFile (".config");
        }
    }

    PreferencesStore::PreferencesStore (const juce::String& applicationName)
        : options (makeStorageOptions (applicationName))
    {
    }

    PreferencesStore::~PreferencesStore() = default;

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
        const auto userOptions = withCommonToAllUsers (options, false);
        const auto userFile = userFileFor (options);
        const auto formerFile = formerUserFileFor (options);

        commonSettings = std::make_unique<juce::PropertiesFile> (withCommonToAllUsers (options, true));
        userSettings = std::make_unique<juce::PropertiesFile> (userFile, userOptions);
        userSettings->setFallbackPropertySet (commonSettings.get());

        if (formerFile != userFile && ! userFile.exists() && formerFile.existsAsFile())
        {
            auto readOnly = userOptions;
            readOnly.doNotSave = true; // the former file is left as it was
            juce::PropertiesFile former (formerFile, readOnly);

            userSettings->getAllProperties().addArray (former.getAllProperties());
            userSettings->setNeedsToBeSaved (true);
            userSettings->saveIfNeeded(); // once saved here, the former file is not read again
        }
    }

    juce::PropertiesFile* PreferencesStore::getUserSettings()
    {
        if (userSettings == nullptr)
            openFiles();

        return userSettings.get();
    }

    juce::PropertiesFile* PreferencesStore::getCommonSettings()
    {
        if (commonSettings == nullptr)
            openFiles();

        return commonSettings.get();
    }

    bool PreferencesStore::saveIfNeeded()
    {
        const auto userSaved = getUserSettings()->saveIfNeeded();
        const auto commonSaved = getCommonSettings()->saveIfNeeded();
        return userSaved && commonSaved;
    }

    void PreferencesStore::writeValue (const juce::String& key, const juce::var& value)
    {
        auto* user = getUserSettings();
        user->reload(); // takes up what other instances saved, so this save writes only this key anew
        user->setValue (key, value);
        saveIfNeeded(); // a failed save leaves the value changed in memory only
    }

    void PreferencesStore::setPreferenceValue (const juce::String& key, int value)
    {
        writeValue (key, value);
    }

    void PreferencesStore::setPreferenceText (const juce::String& key, const juce::String& value)
    {
        writeValue (key, value);
    }

    void PreferencesStore::setPreferenceFlag (const juce::String& key, bool value)
    {
        writeValue (key, value);
    }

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
        return juce::Colour (static_cast<juce::uint32> (read (key).getHexValue32()));
    }
}
