/*
 * Loads preset XML within the preset limits and turns attribute text into numbers that callers can
 * narrow to float without overflow.
 */
#include "kit/PresetFile.h"

#include "kit/BoundedXmlFile.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace QM::PresetFile
{
    std::unique_ptr<juce::XmlElement> read (const juce::File& file)
    {
        return BoundedXmlFile::read (file, BoundedXmlFile::presetLimits).element;
    }

    std::optional<double> readNumber (const juce::XmlElement& element, const juce::String& attributeName)
    {
        if (! element.hasAttribute (attributeName))
            return std::nullopt;

        // Strict and independent of the locale: the whole text must be the number.
        const auto text = element.getStringAttribute (attributeName).trim().toStdString();
        // from_chars accepts no leading plus, so "+0.5" is parsed from the "0"; a lone "+" is left
        // in place and fails. The end check below rejects "0.5dB".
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
