#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace QM
{
    // The characters a TrueType or OpenType font maps to glyphs, read from its
    // Unicode character map (format 4: the basic plane, all that the UI font has).
    // Independent of the platform's font engine, which may quietly borrow glyphs
    // from other fonts.
    class FontCoverage
    {
    public:
        // Empty coverage for data that holds no readable Unicode character map.
        static FontCoverage fromFontData (const void* data, size_t sizeInBytes);

        bool covers (juce::juce_wchar character) const;
        bool coversAll (const juce::String& text) const;

    private:
        struct Range
        {
            std::uint32_t first, last;
        };

        void add (std::uint32_t first, std::uint32_t last);
        void finish();

        std::vector<Range> ranges; // sorted by first, not overlapping after finish()
    };
}
