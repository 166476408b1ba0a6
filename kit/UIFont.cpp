/*
 * Turns font bytes into typefaces and chooses the font for a given text. Bytes pass a check of
 * their table directory before the framework sees them and a check of the resulting typeface
 * afterwards; a failure of either ends in the framework's default font. The UI font and its
 * character coverage are built separately from the same embedded resource, each once on first use,
 * and the choice for user text relies on both.
 */
#include "kit/UIFont.h"

#include "kit/EmbeddedResources.h"
#include "kit/FallbackTypeface.h"
#include "kit/FontCoverage.h"

#include <cstdint>

namespace QM
{
    namespace
    {
        // Does no bounds check, so callers must first make sure that count bytes are there. The
        // result holds at most 4 bytes; 00 01 00 00 reads as 0x00010000.
        std::uint32_t readBigEndian (const unsigned char* bytes, int count)
        {
            std::uint32_t value = 0;

            for (int i = 0; i < count; ++i)
                value = (value << 8) | bytes[i];

            return value;
        }

        constexpr size_t headerSize = 12;

        bool hasTableDirectoryAt (const unsigned char* bytes, size_t sizeInBytes, size_t offset)
        {
            constexpr size_t tableRecordSize = 16;

            // The offset is compared first because the subtraction is unsigned and would wrap
            // round to a huge size for an offset past the end.
            if (offset > sizeInBytes || sizeInBytes - offset < headerSize)
                return false;

            const auto version = readBigEndian (bytes + offset, 4);
            const auto numTables = (size_t) readBigEndian (bytes + offset + 4, 2);
            const bool knownVersion = version == 0x00010000u || version == 0x74727565u /* 'true' */
                                   || version == 0x4F54544Fu /* 'OTTO' */;

            // Ten tables, for example, need 12 + 10 * 16 = 172 bytes from the offset on. The count
            // comes from two bytes, so the product cannot overflow.
            return knownVersion && numTables > 0 && headerSize + numTables * tableRecordSize <= sizeInBytes - offset;
        }

        // The framework's Linux font loader crashes on bytes that FreeType cannot open,
        // so only data with a complete TrueType or OpenType table directory (for a font
        // collection, that of its first face) is handed on.
        bool hasSfntTableDirectory (const void* data, size_t sizeInBytes)
        {
            if (data == nullptr || sizeInBytes < headerSize)
                return false;

            const auto* bytes = static_cast<const unsigned char*> (data);

            if (readBigEndian (bytes, 4) != 0x74746366u /* 'ttcf' */)
                return hasTableDirectoryAt (bytes, sizeInBytes, 0);

            // A collection holds its face count at byte 8 and the first face's offset right after
            // the 12-byte header. The size test must stand before the read of that offset, which
            // needs 16 bytes.
            return readBigEndian (bytes + 8, 4) > 0 && sizeInBytes >= headerSize + 4
                && hasTableDirectoryAt (bytes, sizeInBytes, readBigEndian (bytes + headerSize, 4));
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

    juce::Typeface::Ptr makeTypefaceFromData (const void* data, size_t sizeInBytes)
    {
        if (hasSfntTableDirectory (data, sizeInBytes))
            if (auto typeface = juce::Typeface::createSystemTypefaceFor (data, sizeInBytes); isUsable (typeface))
                return typeface;

        return {};
    }

    juce::Font makeFontFromTypefaceData (const void* data, size_t sizeInBytes)
    {
        if (auto typeface = makeTypefaceFromData (data, sizeInBytes))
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
        // Fonts are compared by typeface name, so height and style play no part. A font other than
        // the UI font is returned as it is, even when it lacks some of the characters.
        if (font.getTypefaceName() != getUIFont (font.getHeight()).getTypefaceName() || uiFontCanShow (text))
            return font;

        if (auto installed = findInstalledTypefaceFor (text))
            return juce::Font (installed).withHeight (font.getHeight());

        return { juce::Font::getDefaultSansSerifFontName(), font.getHeight(), juce::Font::plain };
    }
}
