#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// Reading preset files: XML elements with one attribute per parameter holding its
// plain value, then the preset's name and the version that wrote it.
namespace QM::PresetFile
{
    inline constexpr const char* rootTag = "xmlToSave";
    inline constexpr const char* presetNameAttribute = "preset_name";
    inline constexpr const char* pluginVersionAttribute = "plugin_version";

    // The file's element, whatever its tag; nullptr when the file is missing, not a
    // regular file, unreadable, not XML or far larger or more complex than a preset.
    std::unique_ptr<juce::XmlElement> read (const juce::File& file);

    // The attribute's value when its text is a finite number that a float can hold;
    // nothing when it is absent, text, nan or infinite, so callers take the default
    // instead of applying what could not be read.
    std::optional<double> readNumber (const juce::XmlElement& element, const juce::String& attributeName);
}
