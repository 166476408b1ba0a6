/*
 * Turns a font's character map into sorted ranges and answers lookups by binary search.
 * fromFontData locates the table, walks its Unicode subtables and adds one range per mapped
 * character; finish then sorts and merges them. covers depends on that order, so finish has to run
 * after the last add and before any lookup. Offsets found in the data are used unchecked in places
 * because a read outside the data yields 0.
 */
#include "kit/FontCoverage.h"

#include <algorithm>

namespace QM
{
    namespace
    {
        // Big-endian reads that never go past the end of the data.
        class FontBytes
        {
        public:
            FontBytes (const void* data, size_t size) : bytes (static_cast<const unsigned char*> (data)), length (size) {}

            bool has (size_t offset, size_t count) const
            {
                // Comparing count with the remaining length avoids offset + count, which could
                // wrap around for a huge offset.
                return bytes != nullptr && offset <= length && count <= length - offset;
            }

            std::uint32_t read (size_t offset, int count) const
            {
                std::uint32_t value = 0;

                // A read that is only partly inside the data gives 0, not the bytes that exist.
                // Bytes 0x01 0x02 give 0x0102, that is 258.
                if (has (offset, (size_t) count))
                    for (int i = 0; i < count; ++i)
                        value = (value << 8) | bytes[offset + (size_t) i];

                return value;
            }

            std::uint32_t u16 (size_t offset) const { return read (offset, 2); }
            std::uint32_t u32 (size_t offset) const { return read (offset, 4); }

        private:
            const unsigned char* bytes;
            size_t length;
        };

        // Returns the table's offset from the start of the data. 0 can stand for "not found"
        // because the font header occupies that place.
        size_t findTable (const FontBytes& font, std::uint32_t tag)
        {
            const auto numTables = font.u16 (4);

            for (size_t i = 0; i < numTables; ++i)
            {
                // A 12-byte header precedes records of 16 bytes, so record 2 starts at 44. The tag
                // opens a record and the table offset sits 8 bytes in.
                const auto record = 12 + 16 * i;

                if (font.has (record, 16) && font.u32 (record) == tag)
                    return font.u32 (record + 8);
            }

            return 0;
        }

        bool isUnicodeSubtable (std::uint32_t platform, std::uint32_t encoding)
        {
            // Platform 0 is Unicode; platform 3 is Windows, where encoding 1 is the basic plane
            // and 10 is full Unicode.
            return platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        }
    }

    FontCoverage FontCoverage::fromFontData (const void* data, size_t sizeInBytes)
    {
        FontCoverage coverage;
        const FontBytes font (data, sizeInBytes);
        const auto cmap = findTable (font, 0x636D6170u /* 'cmap' */);

        if (cmap == 0 || ! font.has (cmap, 4))
            return coverage;

        for (size_t i = 0; i < font.u16 (cmap + 2); ++i)
        {
            const auto record = cmap + 4 + 8 * i;

            if (! font.has (record, 8) || ! isUnicodeSubtable (font.u16 (record), font.u16 (record + 2)))
                continue;

            // Subtable offsets count from the start of the cmap table, not of the font.
            const auto subtable = cmap + font.u32 (record + 4);

            if (font.u16 (subtable) != 4)
                continue;

            // The field stores twice the number of segments.
            const auto segments = font.u16 (subtable + 6) / 2;
            // Four parallel arrays of 16-bit values follow the 14-byte header, with two padding
            // bytes after the first. Three segments put ends at 14, starts at 22, deltas at 28 and
            // range offsets at 34.
            const auto ends = subtable + 14, starts = ends + 2 * segments + 2;
            const auto deltas = starts + 2 * segments, rangeOffsets = deltas + 2 * segments;

            for (size_t s = 0; s < segments; ++s)
            {
                const auto first = font.u16 (starts + 2 * s), last = font.u16 (ends + 2 * s);
                const auto delta = font.u16 (deltas + 2 * s), rangeOffset = font.u16 (rangeOffsets + 2 * s);

                // A character maps to glyph 0 when the font has no glyph for it.
                for (auto c = first; c <= last && c != 0xFFFF; ++c)
                {
                    // The delta wraps at 16 bits: 0x41 + 0xFFC4 gives glyph 5. A non-zero range
                    // offset counts in bytes from its own slot in the array, hence the slot's
                    // address in the sum.
                    const auto glyph = rangeOffset == 0 ? (c + delta) & 0xFFFF
                                                        : font.u16 (rangeOffsets + 2 * s + rangeOffset + 2 * (c - first));
                    if (glyph != 0)
                        coverage.add (c, c);
                }
            }
        }

        coverage.finish();
        return coverage;
    }

    void FontCoverage::add (std::uint32_t first, std::uint32_t last)
    {
        if (first <= last)
            ranges.push_back ({ first, last });
    }

    void FontCoverage::finish()
    {
        std::sort (ranges.begin(), ranges.end(), [] (const Range& a, const Range& b) { return a.first < b.first; });
        std::vector<Range> merged;

        for (const auto& range : ranges)
        {
            // The + 1 also joins neighbours that merely touch, so 65-65 and 66-66 become 65-66.
            if (! merged.empty() && range.first <= merged.back().last + 1)
                merged.back().last = std::max (merged.back().last, range.last);
            else
                merged.push_back (range);
        }

        ranges = std::move (merged);
    }

    bool FontCoverage::covers (juce::juce_wchar character) const
    {
        const auto c = (std::uint32_t) character;
        // Finds the first range starting after c; only the one before it can hold c. With 32-126
        // and 160-255, character 130 lands on the second, and the first ends too early.
        const auto next = std::upper_bound (ranges.begin(), ranges.end(), c,
                                            [] (std::uint32_t value, const Range& r) { return value < r.first; });
        return next != ranges.begin() && c <= std::prev (next)->last;
    }

    // Stops at the first character without a glyph; empty text counts as covered.
    bool FontCoverage::coversAll (const juce::String& text) const
    {
        for (auto t = text.getCharPointer(); ! t.isEmpty();)
            if (! covers (t.getAndAdvance()))
                return false;

        return true;
    }
}
