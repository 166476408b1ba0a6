/*
 * Checks the embedded UI font from its raw bytes up to the choice of a font for a given text. The
 * first tests look the font up by name, hash names and turn bytes into typefaces, including bytes
 * that are damaged or cut short. Others ask which characters the font covers and what
 * QM::fontForText picks when it lacks some: an installed font that has them, or else the default
 * sans-serif font. The last group builds font collections in memory to check how one face is taken
 * out of several. Some tests need a CJK font on the machine, and one works on a process-wide JUCE
 * setting.
 */
#include "kit/EmbeddedResources.h"
#include "kit/FallbackTypeface.h"
#include "kit/FontCoverage.h"
#include "kit/UIFont.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    TEST (EmbeddedResources, FindsTheUIFontByName)
    {
        // Starts at an impossible size, so the check below shows that the lookup wrote the real
        // one.
        int size = -1;
        const auto* data = QM::lookupEmbeddedResource ("days_one_ttf", size);

        ASSERT_NE (data, nullptr);
        // The header of a TrueType file alone takes 12 bytes, so a usable font must be longer.
        ASSERT_GT (size, 12);
        // Read as unsigned, so that bytes of 0x80 and above would not compare as negative numbers.
        // The four bytes checked are the version tag that opens a TrueType file.
        const auto* bytes = reinterpret_cast<const unsigned char*> (data);
        EXPECT_EQ (bytes[0], 0x00);
        EXPECT_EQ (bytes[1], 0x01);
        EXPECT_EQ (bytes[2], 0x00);
        EXPECT_EQ (bytes[3], 0x00);

        const auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Days One");
    }

    TEST (EmbeddedResources, NullEmptyAndUnknownNamesFindNothing)
    {
        // Near misses around the real name: a dot for the underscore, other case, a trailing space
        // and a missing ending. The match must be exact, and a null pointer counts as an unknown
        // name.
        for (const char* name : { static_cast<const char*> (nullptr), "", "days_one.ttf", "Days_One_ttf",
                                  "days_one_ttf ", "days_one", "\xff" })
        {
            // A stale size would let a caller read from a null pointer, so a failed lookup must
            // reset 1234 to 0.
            int size = 1234;
            EXPECT_EQ (QM::lookupEmbeddedResource (name, size), nullptr) << (name == nullptr ? "null" : name);
            EXPECT_EQ (size, 0) << (name == nullptr ? "null" : name);
        }
    }

    TEST (EmbeddedResources, NameHashTakesBytesAsSignedChars)
    {
        // The hash starts at 0, and for each byte multiplies by 31 and adds the byte as a signed
        // value. 0xFF therefore adds -1, which wraps to 0xFFFFFFFF, and "a" followed by 0x80 gives
        // 97 * 31 - 128 = 2879. Whether plain char is signed depends on the platform, so the sign
        // must not be left to the compiler.
        EXPECT_EQ (QM::hashResourceName ("days_one_ttf"), 0xBB554CA5u);
        EXPECT_EQ (QM::hashResourceName (""), 0u);
        EXPECT_EQ (QM::hashResourceName ("\xff"), 0xFFFFFFFFu);
        EXPECT_EQ (QM::hashResourceName ("a\x80"), 97u * 31u - 128u);
    }

    TEST (UIFont, IsDaysOne)
    {
        EXPECT_EQ (QM::getUIFont (20.0f).getTypefaceName(), "Days One");
        // The name above is the one the font asks for, while this one belongs to the typeface
        // really in use. They could differ if the framework had put another font in its place.
        EXPECT_EQ (QM::getUIFont (20.0f).getTypefacePtr()->getName(), "Days One");
    }

    TEST (UIFont, HeightIsClampedByTheFramework)
    {
        // JUCE keeps font heights between 0.1 and 10000, so 0 and -5 both become 0.1 and 20000
        // becomes 10000.
        const struct { float requested, expected; } cases[] {
            { 0.0f, 0.1f }, { -5.0f, 0.1f }, { 0.1f, 0.1f }, { 14.0f, 14.0f }, { 10000.0f, 10000.0f }, { 20000.0f, 10000.0f },
        };

        for (const auto& c : cases)
            EXPECT_FLOAT_EQ (QM::getUIFont (c.requested).getHeight(), c.expected) << "requested " << c.requested;
    }

    TEST (UIFont, ALaterCallLeavesEarlierFontsAlone)
    {
        // Held as a caller would hold a shared font; a later call must not resize it.
        const juce::Font& small = QM::getUIFont (12.0f);
        // Both references stay in use. If the two calls shared one resized font object, small
        // would now report 30.
        const juce::Font& large = QM::getUIFont (30.0f);

        EXPECT_FLOAT_EQ (small.getHeight(), 12.0f);
        EXPECT_FLOAT_EQ (large.getHeight(), 30.0f);
        // Fonts of different heights share one typeface, so a new size does not mean loading the
        // font data again.
        EXPECT_EQ (small.getTypefacePtr(), large.getTypefacePtr());
    }

    TEST (UIFont, FittedTextIsShortenedNotSqueezed)
    {
        // The factor is shared by the whole process and an earlier test may have changed it. It is
        // set to 0.7 first, so the 1.0 read below can only come from the getUIFont call in
        // between.
        juce::Font::setDefaultMinimumHorizontalScaleFactor (0.7f);
        const auto font = QM::getUIFont (20.0f);
        EXPECT_FLOAT_EQ (juce::Font::getDefaultMinimumHorizontalScaleFactor(), 1.0f);

        // At 85 % of the width the framework's default would squeeze the text instead.
        const juce::String text ("Distortion");
        // 0.85 lies between 0.7 and 1. With a minimum factor of 0.7 the text would fit by
        // squeezing and no dots would appear.
        const auto width = font.getStringWidthFloat (text) * 0.85f;
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text, 0.0f, 0.0f, width, 30.0f, juce::Justification::centredLeft, 1);

        // More than three glyphs means that at least one letter is left in front of the three
        // dots.
        ASSERT_GT (glyphs.getNumGlyphs(), 3);
        const auto last = glyphs.getNumGlyphs() - 1;
        for (int i = last - 2; i <= last; ++i)
            EXPECT_EQ (glyphs.getGlyph (i).getCharacter(), (juce::juce_wchar) '.');

        // The range from 0 with a count of -1 takes in all glyphs, and true counts white space as
        // well.
        EXPECT_LE (glyphs.getBoundingBox (0, -1, true).getRight(), width + 0.5f);
        // The first letter keeps its natural width, which rules out text that was both shortened
        // and squeezed.
        EXPECT_NEAR (glyphs.getGlyph (0).getRight() - glyphs.getGlyph (0).getLeft(),
                     font.getStringWidthFloat ("D"), 0.01f);
    }

    TEST (UIFont, BytesThatMakeNoTypefaceGiveTheDefaultFont)
    {
        int size = 0;
        const auto* font = QM::lookupEmbeddedResource ("days_one_ttf", size);
        ASSERT_NE (font, nullptr);
        const char garbage[64] = { 1, 2, 3, 4, 5 };
        // The expected name is asked from JUCE, as the default font depends on the platform.
        const auto defaultName = juce::Font().getTypefaceName();

        // The cut sizes follow the TrueType layout: a header of 12 bytes, then 16 for each table
        // entry. 12 + 16 * 2 = 44 bytes end after two entries.
        const struct { const char* what; const void* data; size_t size; } cases[] {
            { "garbage", garbage, sizeof (garbage) },
            { "null", nullptr, 100 },
            { "no bytes", font, 0 },
            { "header only", font, 12 },
            { "table directory cut short", font, 12 + 16 * 2 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (QM::makeFontFromTypefaceData (c.data, c.size).getTypefaceName(), defaultName) << c.what;

        // The same bytes at full length give the real font, so the failures above come from the
        // cut and not from the data.
        EXPECT_EQ (QM::makeFontFromTypefaceData (font, (size_t) size).getTypefaceName(), "Days One");
    }

    // Lays the text out from the origin and returns its shape as a path. Two results can be
    // compared directly, as both start at the same place; text without visible glyphs, such as a
    // space, gives an empty path.
    juce::Path outlineOf (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);
        return path;
    }

    TEST (UIFont, CoversLatinAndCyrillicButNotGreek)
    {
        // One uncovered character makes the whole text uncovered, even next to plain Latin. A \x
        // escape takes in every hex digit that follows, so the literals are split before the 5 and
        // write some letters as escapes too.
        const struct { const char* utf8; bool covered; } cases[] {
            { "Korvane Warm Pad 01 (v2)", true },
            { "Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9\x65 \xe2\x82\xac", true },                        // accents, euro sign
            { "\xd0\xa2\xd1\x91\xd0\xbf\xd0\xbb\xd1\x8b\xd0\xb9 \xd0\x96\xd1\x83\xd0\xba", true },   // Cyrillic
            { "\xd0\x81\xd0\xb6\xd0\xb8\xd0\xba \xe2\x84\x96" "5", true },                          // Cyrillic, numero sign
            { "\xce\xbb-Pad", false },                                                               // Greek lambda
            { "Pad \xe6\x97\xa5\xe6\x9c\xac", false },                                               // CJK
            { "\xc5\x81\xc3\xb3\x64\xc5\xba", false },                                               // Polish L with stroke
        };

        // The bytes have to go through fromUTF8, because JUCE expects plain ASCII when a String is
        // built straight from a char pointer.
        for (const auto& c : cases)
            EXPECT_EQ (QM::uiFontCanShow (juce::String::fromUTF8 (c.utf8)), c.covered) << c.utf8;
    }

    TEST (UIFont, CyrillicGlyphsAreTheUIFontsOwn)
    {
        // The platform's font engine may borrow missing glyphs from its fallback font;
        // the embedded font must draw Cyrillic itself.
        const auto zhe = juce::String::fromUTF8 ("\xd0\x96");
        const juce::Font sans (juce::Font::getDefaultSansSerifFontName(), 40.0f, juce::Font::plain);
        const auto own = outlineOf (QM::getUIFont (40.0f), zhe);
        const auto borrowed = outlineOf (sans, zhe);

        ASSERT_FALSE (own.isEmpty());
        ASSERT_FALSE (borrowed.isEmpty());
        // Both outlines have a height of 40, so equal bounds would suggest a glyph borrowed from
        // the sans-serif font.
        EXPECT_NE (own.getBounds(), borrowed.getBounds());
    }

    TEST (FontCoverage, DataWithoutACharacterMapCoversNothing)
    {
        const char garbage[64] = { 0, 1, 0, 0, 0, 1 }; // claims one table that is not there
        int size = 0;
        const auto* font = QM::lookupEmbeddedResource ("days_one_ttf", size);

        const struct { const char* what; const void* data; size_t size; } cases[] {
            { "null", nullptr, 100 }, { "garbage", garbage, sizeof (garbage) }, { "header only", font, 12 },
            { "cut before the character map", font, 400 },
        };

        for (const auto& c : cases)
        {
            const auto coverage = QM::FontCoverage::fromFontData (c.data, c.size);
            EXPECT_FALSE (coverage.covers ('A')) << c.what;
            // Empty text has no character that could be missing, so it counts as covered even when
            // the font data is unusable.
            EXPECT_TRUE (coverage.coversAll ({})) << c.what;
        }

        // The control: the complete data goes through the same function and does find characters.
        const auto whole = QM::FontCoverage::fromFontData (font, (size_t) size);
        EXPECT_TRUE (whole.covers ('A'));
        EXPECT_TRUE (whole.covers (0x0416));   // Cyrillic Zhe
        EXPECT_FALSE (whole.covers (0x03BB));  // Greek lambda
        EXPECT_FALSE (whole.covers (0x1F600)); // beyond the basic plane
    }

    TEST (UIFont, OnlyTextTheUIFontLacksLeavesIt)
    {
        const auto ui = QM::getUIFont (18.0f);
        const juce::Font other ("Some Other Font", 18.0f, juce::Font::plain);

        // The third case shows that a font other than the UI font is returned as it is, even for
        // Greek text. Callers can therefore pass any font through fontForText, and the height is
        // kept as well.
        const struct { const char* what; juce::Font font; const char* utf8; juce::String typeface; } cases[] {
            { "Latin in the UI font", ui, "Warm", "Days One" },
            { "Cyrillic in the UI font", ui, "\xd0\xa2\xd1\x91\xd0\xbf\xd0\xbb\xd1\x8b\xd0\xb9", "Days One" },
            { "Greek in another font", other, "\xce\xbb-Pad", other.getTypefaceName() },
        };

        for (const auto& c : cases)
        {
            const auto chosen = QM::fontForText (c.font, juce::String::fromUTF8 (c.utf8));
            EXPECT_EQ (chosen.getTypefaceName(), c.typeface) << c.what;
            EXPECT_FLOAT_EQ (chosen.getHeight(), 18.0f) << c.what;
        }
    }
}

namespace
{
    // Whether the font draws each character of the text with a glyph of its own rather
    // than its missing-glyph shape (that of a character no font has).
    bool hasGlyphsFor (const juce::Font& font, const juce::String& text)
    {
        // The reference shape comes from a private-use character. Outlines are compared as
        // strings, since a missing character may still draw a box and not an empty path.
        const auto missing = outlineOf (font, juce::String::charToString ((juce::juce_wchar) 0x10FFFD)).toString();

        // getAndAdvance moves the pointer on, so the loop needs no step of its own.
        for (auto t = text.getCharPointer(); ! t.isEmpty();)
        {
            const auto character = t.getAndAdvance();
            const auto outline = outlineOf (font, juce::String::charToString (character));

            // A space has no outline even in a font that has it, so it is left out of the check.
            if (character != ' ' && (outline.isEmpty() || outline.toString() == missing))
                return false;
        }

        return true;
    }

    // scripts/setup.sh installs a small CJK font (WenQuanYi Micro Hei) for this.
    TEST (UIFont, TextTheUIFontLacksIsDrawnInAnInstalledFontThatHasIt)
    {
        const auto ui = QM::getUIFont (24.0f);
        const struct { const char* what; const char* utf8; } cases[] {
            { "Chinese", "\xe6\xb8\xa9\xe6\x9a\x96\xe7\xa3\x81\xe5\xb8\xa6" },       // warm tape
            { "Chinese and Latin", "Pad \xe6\x97\xa5\xe6\x9c\xac 2" },
            { "Japanese kana", "\xe3\x81\x82\xe3\x81\x9f\xe3\x81\x9f\xe3\x81\x8b\xe3\x81\x84" },
            { "Korean", "\xeb\x94\xb0\xeb\x9c\xbb\xed\x95\x9c" },
            { "emoji", "\xf0\x9f\x98\x80 Fun" },
            { "Greek", "\xce\xbb-Pad \xce\xa9" },
        };

        for (const auto& c : cases)
        {
            const auto text = juce::String::fromUTF8 (c.utf8);
            // If the UI font could show the text, fontForText would have nothing to replace and
            // the checks below would prove nothing.
            ASSERT_FALSE (QM::uiFontCanShow (text)) << c.what;

            const auto chosen = QM::fontForText (ui, text);
            EXPECT_TRUE (hasGlyphsFor (chosen, text)) << c.what << " in " << chosen.getTypefaceName();
            EXPECT_FLOAT_EQ (chosen.getHeight(), 24.0f) << c.what;
            // Asking again for the same text must give the same typeface object, not a second copy
            // of it.
            EXPECT_EQ (QM::fontForText (ui, text).getTypefacePtr(), chosen.getTypefacePtr()) << c.what; // kept
        }

        // The premise: the default sans-serif font lacks these.
        const juce::Font sans (juce::Font::getDefaultSansSerifFontName(), 24.0f, juce::Font::plain);
        // If this fails, the machine's default sans-serif font has Chinese glyphs, and the Chinese
        // case no longer shows that an installed font was searched for.
        EXPECT_FALSE (hasGlyphsFor (sans, juce::String::fromUTF8 (cases[0].utf8)));
    }

    TEST (UIFont, CharactersNoInstalledFontHasFallBackToTheDefaultSansFont)
    {
        const auto sansName = juce::Font (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::plain).getTypefaceName();
        // Private-use characters of the last plane.
        const auto unassigned = juce::String::charToString ((juce::juce_wchar) 0x10FFFD) + juce::String::charToString ((juce::juce_wchar) 0x10FFFC);

        // The search itself reports failure with null, and fontForText turns that into the
        // sans-serif font, so its callers still get a font to draw with.
        EXPECT_EQ (QM::findInstalledTypefaceFor (unassigned), nullptr);
        EXPECT_EQ (QM::fontForText (QM::getUIFont (18.0f), unassigned).getTypefaceName(), sansName);
    }

    // Font files store numbers with the high byte first. Each word adds exactly 4 bytes, which the
    // header size below and the cut-short cases rely on; the cast to int keeps the bits.
    juce::MemoryBlock bigEndianWords (std::initializer_list<std::uint32_t> words)
    {
        juce::MemoryOutputStream out;
        for (auto word : words)
            out.writeIntBigEndian ((int) word);
        return out.getMemoryBlock();
    }

    // A collection of the UI font alone: the header, then the font with its table offsets
    // moved past the header, as they count from the start of the collection.
    juce::MemoryBlock collectionOfTheUIFont (std::uint32_t faces, std::uint32_t firstOffset)
    {
        int size = 0;
        const auto* font = reinterpret_cast<const unsigned char*> (QM::lookupEmbeddedResource ("days_one_ttf", size));
        auto bytes = bigEndianWords ({ 0x74746366u /* 'ttcf' */, 0x00010000u, faces, firstOffset });
        // Four words make 16 bytes, which is also the offset of the first face in a valid
        // collection.
        const auto headerSize = (std::uint32_t) bytes.getSize();
        bytes.append (font, (size_t) size);

        // Taken after the append, since growing the block may move its memory.
        auto* directory = static_cast<unsigned char*> (bytes.getData()) + headerSize;
        // The table count is a two-byte number at bytes 4 and 5 of the font, high byte first.
        const int tables = (directory[4] << 8) | directory[5];
        for (int t = 0; t < tables; ++t)
        {
            // Table entries follow the 12-byte header, 16 bytes apiece, with the offset at byte 8
            // of an entry. For t = 1 that is byte 12 + 16 + 8 = 36 of the font.
            auto* offset = directory + 12 + 16 * t + 8;
            // An offset of 300 becomes 316. Without this move the tables would be looked for 16
            // bytes too early.
            const auto moved = juce::ByteOrder::bigEndianInt (offset) + headerSize;
            const auto movedBigEndian = juce::ByteOrder::swapIfLittleEndian (moved);
            // Copied as bytes, since the field's address need not be aligned for a 32-bit write.
            std::memcpy (offset, &movedBigEndian, 4);
        }

        return bytes;
    }

    TEST (UIFont, FontCollectionsGiveTheirFirstFace)
    {
        // 16 is the first byte after the header and the only offset here that leads to a font.
        // 0x7FFFFFF0 is close to the largest signed 32-bit value, so adding 16 to it as an int
        // would overflow. The last case promises one face but ends before its offset.
        const struct { const char* what; juce::MemoryBlock bytes; bool usable; } cases[] {
            { "one face", collectionOfTheUIFont (1, 16), true },
            { "no faces", collectionOfTheUIFont (0, 16), false },
            { "face offset past the end", collectionOfTheUIFont (1, 0x7FFFFFF0u), false },
            { "face offset into the header", collectionOfTheUIFont (1, 4), false },
            { "header only", bigEndianWords ({ 0x74746366u, 0x00010000u, 1 }), false },
        };

        for (const auto& c : cases)
        {
            const auto typeface = QM::makeTypefaceFromData (c.bytes.getData(), c.bytes.getSize());
            EXPECT_EQ (typeface != nullptr, c.usable) << c.what;
            // Null is the expected answer for an unusable collection, so the name is checked only
            // when there is a typeface.
            if (typeface != nullptr)
            {
                EXPECT_EQ (typeface->getName(), "Days One") << c.what;
            }
        }
    }

    TEST (FallbackTypeface, TheWantedFaceOfACollectionIsMovedToTheFront)
    {
        // The faces' offsets point far past these 24 bytes, yet moving a face must succeed: it
        // works on the list of offsets and does not need the faces themselves.
        const auto threeFaces = bigEndianWords ({ 0x74746366u, 0x00010000u, 3, 0x100, 0x200, 0x300 });
        // Three faces are promised but only two offsets follow. The offset of face 2 would start
        // at byte 12 + 4 * 2 = 20, which is where the data ends.
        const auto cutShort = bigEndianWords ({ 0x74746366u, 0x00010000u, 3, 0x100, 0x200 });
        const auto singleFont = bigEndianWords ({ 0x00010000u, 0x000C0080u, 0x00030020u });

        // The wanted offset trades places with the first one and the others stay: for face 2 the
        // order 100, 200, 300 becomes 300, 200, 100. A single font counts as having just face 0. A
        // refused request leaves the bytes unchanged.
        const struct { const char* what; juce::MemoryBlock bytes; int face; bool moved; juce::MemoryBlock after; } cases[] {
            { "first face", threeFaces, 0, true, threeFaces },
            { "second face", threeFaces, 1, true, bigEndianWords ({ 0x74746366u, 0x00010000u, 3, 0x200, 0x100, 0x300 }) },
            { "third face", threeFaces, 2, true, bigEndianWords ({ 0x74746366u, 0x00010000u, 3, 0x300, 0x200, 0x100 }) },
            { "a face past the count", threeFaces, 3, false, threeFaces },
            { "a negative face", threeFaces, -1, false, threeFaces },
            { "an offset past the data", cutShort, 2, false, cutShort },
            { "a single font's face 0", singleFont, 0, true, singleFont },
            { "a single font's face 1", singleFont, 1, false, singleFont },
        };

        for (const auto& c : cases)
        {
            // moveFaceToFront changes the block in place, so it works on a copy of the case's
            // bytes.
            auto bytes = c.bytes;
            EXPECT_EQ (QM::moveFaceToFront (bytes, c.face), c.moved) << c.what;
            EXPECT_EQ (bytes, c.after) << c.what;
        }
    }
}
