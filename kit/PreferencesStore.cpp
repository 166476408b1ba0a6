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
            options.commonToAllUsers = true; // the framework sets this per file itself
            options.ignoreCaseOfKeyNames = true;
            options.doNotSave = false;
            options.millisecondsBeforeSaving = 0;
            options.storageFormat = juce::PropertiesFile::storeAsXML;
            options.processLock = nullptr;
            return options;
        }
    }

    PreferencesStore::PreferencesStore (const juce::String& applicationName)
    {
        setStorageParameters (makeStorageOptions (applicationName));
    }

    void PreferencesStore::setPreferenceValue (const juce::String& key, int value)
    {
        getUserSettings()->setValue (key, value);
        saveIfNeeded(); // a failed save leaves the value changed in memory only
    }

    void PreferencesStore::setPreferenceText (const juce::String& key, const juce::String& value)
    {
        getUserSettings()->setValue (key, value);
        saveIfNeeded(); // a failed save leaves the value changed in memory only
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
