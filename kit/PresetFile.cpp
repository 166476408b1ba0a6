#include "kit/PresetFile.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace QM::PresetFile
{
    std::unique_ptr<juce::XmlElement> read (const juce::File& file)
    {
        if (! file.existsAsFile())
            return nullptr;

        // Parsed from its text alone: a document made from the file would open any file
        // its document type names, and one naming a device would never end.
        // The parser hands back what it made of a cut-off file; that is no preset.
        juce::XmlDocument document (file.loadFileAsString());
        auto element = document.getDocumentElement();
        return document.getLastParseError().isEmpty() ? std::move (element) : nullptr;
    }

    std::optional<double> readNumber (const juce::XmlElement& element, const juce::String& attributeName)
    {
        if (! element.hasAttribute (attributeName))
            return std::nullopt;

        // Strict and independent of the locale: the whole text must be the number.
        const auto text = element.getStringAttribute (attributeName).trim().toStdString();
        const auto* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
        const auto* end = text.data() + text.size();
        double value = 0.0;
        const auto [stop, error] = std::from_chars (begin, end, value);

        if (error != std::errc() || stop != end || ! std::isfinite (value)
            || std::abs (value) > (double) std::numeric_limits<float>::max())
            return std::nullopt;

        return value;
    }
}
