#include "kit/UIFont.h"

#include "kit/EmbeddedResources.h"
#include "kit/FontCoverage.h"

#include <cstdint>

namespace QM
{
    namespace
    {
        std::uint32_t readBigEndian (const unsigned char* bytes, int count)
        {
            std::uint32_t value = 0;

            for (int i = 0; i < count; ++i)
                value = (value << 8) | bytes[i];

            return value;
        }

        // The framework's Linux font loader crashes on bytes that FreeType cannot open,
        // so only data with a complete TrueType or OpenType table directory is handed on.
        bool hasSfntTableDirectory (const void* data, size_t sizeInBytes)
        {
            constexpr size_t headerSize = 12, tableRecordSize = 16;

            if (data == nullptr || sizeInBytes < headerSize)
                return false;

            const auto* bytes = static_cast<const unsigned char*> (data);
            const auto version = readBigEndian (bytes, 4);
            const auto numTables = (size_t) readBigEndian (bytes + 4, 2);
            const bool knownVersion = version == 0x00010000u || version == 0x74727565u /* 'true' */
                                   || version == 0x4F54544Fu /* 'OTTO' */;

            return knownVersion && numTables > 0 && headerSize + numTables * tableRecordSize <= sizeInBytes;
        }

        // A typeface without a name is what the framework hands back for bytes it could not load.
        bool isUsable (const juce::Typeface::Ptr& typeface)
        {
            return typeface != nullptr && typeface->getName().isNotEmpty();
        }

        constexpr const char* uiFontResource = "days_one_ttf";

        juce::Font makeUIFontPrototype()
        {
            int size = 0;
            const auto* data = lookupEmbeddedResource (uiFontResource, size);
            return makeFontFromTypefaceData (data, static_cast<size_t> (size));
        }

        const FontCoverage& uiFontCoverage()
        {
            static const FontCoverage coverage = []
            {
                int size = 0;
                const auto* data = lookupEmbeddedResource (uiFontResource, size);
                return FontCoverage::fromFontData (data, static_cast<size_t> (size));
            }();

            return coverage;
        }
    }

    juce::Font makeFontFromTypefaceData (const void* data, size_t sizeInBytes)
    {
        if (hasSfntTableDirectory (data, sizeInBytes))
            if (auto typeface = juce::Typeface::createSystemTypefaceFor (data, sizeInBytes); isUsable (typeface))
                return juce::Font (typeface);

        return {};
    }

    juce::Font getUIFont (float height)
    {
        static const juce::Font prototype = makeUIFontPrototype();

        juce::Font::setDefaultMinimumHorizontalScaleFactor (1.0f);
        return prototype.withHeight (height);
    }

    bool uiFontCanShow (const juce::String& text)
    {
        return uiFontCoverage().coversAll (text);
    }

    juce::Font fontForText (const juce::Font& font, const juce::String& text)
    {
        if (font.getTypefaceName() != getUIFont (font.getHeight()).getTypefaceName() || uiFontCanShow (text))
            return font;

        return { juce::Font::getDefaultSansSerifFontName(), font.getHeight(), juce::Font::plain };
    }
}
