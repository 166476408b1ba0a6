/*
 * Finds an installed font that can draw a given text and turns it into a typeface. The text
 * becomes a character set, fontconfig ranks the fonts for it, the best-covering file is read, and
 * the wanted face is moved to the front before the typeface is made. Two static maps keep results,
 * one by text and one by file and face; neither is locked, so calls must stay on one thread.
 */
#include "kit/FallbackTypeface.h"

#include "kit/UIFont.h"

#if JUCE_LINUX || JUCE_BSD
 #include <fontconfig/fontconfig.h>
#endif

#include <map>
#include <memory>

namespace QM
{
    namespace
    {
        // An empty path means that no font was found; typefaceOf() turns it into a null typeface.
        struct FontFile
        {
            juce::String path;
            int faceIndex = 0;
        };

       #if JUCE_LINUX || JUCE_BSD
        template <typename Object, void (*destroy) (Object*)>
        struct FcDeleter
        {
            void operator() (Object* object) const { if (object != nullptr) destroy (object); }
        };

        using CharSet = std::unique_ptr<FcCharSet, FcDeleter<FcCharSet, FcCharSetDestroy>>;
        using Pattern = std::unique_ptr<FcPattern, FcDeleter<FcPattern, FcPatternDestroy>>;
        using FontSet = std::unique_ptr<FcFontSet, FcDeleter<FcFontSet, FcFontSetDestroy>>;
        using Config = std::unique_ptr<FcConfig, FcDeleter<FcConfig, FcConfigDestroy>>;

        // A configuration of our own, released when the module unloads: the host's default
        // one is left alone, and nothing of fontconfig's set-up outlives the plug-in.
        FcConfig* fontConfiguration()
        {
            // The installed fonts are scanned at the first call only, so one installed later is
            // not seen until the module is loaded again.
            static const Config configuration (FcInitLoadConfigAndFonts());
            return configuration.get();
        }

        CharSet charactersOf (const juce::String& text)
        {
            // A set counts a repeated character once: "AAB" holds two. That is what makes its
            // count comparable with a font's coverage.
            CharSet characters (FcCharSetCreate());

            if (characters != nullptr)
                for (auto t = text.getCharPointer(); ! t.isEmpty();)
                    FcCharSetAddChar (characters.get(), (FcChar32) t.getAndAdvance());

            return characters;
        }

        // Installed outline fonts (the framework draws outlines only, so bitmap and colour
        // emoji fonts show nothing), ranked by the font configuration for these characters.
        FontSet rankFontsFor (FcCharSet* characters)
        {
            auto* configuration = fontConfiguration();
            Pattern pattern (FcPatternCreate());

            if (configuration == nullptr || pattern == nullptr)
                return {};

            FcPatternAddCharSet (pattern.get(), FC_CHARSET, characters);
            FcPatternAddBool (pattern.get(), FC_OUTLINE, FcTrue);
            FcPatternAddBool (pattern.get(), FC_SCALABLE, FcTrue);
            // FcFontSort needs both substitutions done on the pattern first: the configuration's
            // rules, then the defaults for what is still unset.
            FcConfigSubstitute (configuration, pattern.get(), FcMatchPattern);
            FcDefaultSubstitute (pattern.get());

            FcResult result = FcResultNoMatch;
            // FcFalse turns trimming off, so fonts that add no new characters stay in the list and
            // the caller can judge each by its own coverage.
            return FontSet (FcFontSort (configuration, pattern.get(), FcFalse, nullptr, &result));
        }

        bool isOutlineFont (FcPattern* font)
        {
            // The outline request in the pattern only influences the ranking and excludes nothing,
            // so each font is checked here. One that does not state the property counts as not
            // outline.
            FcBool outline = FcFalse;
            return FcPatternGetBool (font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline == FcTrue;
        }

        FcChar32 countCovered (FcPattern* font, FcCharSet* characters)
        {
            // The set still belongs to the font's pattern, so it must not be destroyed here.
            FcCharSet* has = nullptr;
            return FcPatternGetCharSet (font, FC_CHARSET, 0, &has) == FcResultMatch ? FcCharSetIntersectCount (characters, has) : 0;
        }

        FontFile fileOf (FcPattern* font)
        {
            FcChar8* path = nullptr;
            int index = 0;

            if (FcPatternGetString (font, FC_FILE, 0, &path) != FcResultMatch)
                return {};

            FcPatternGetInteger (font, FC_INDEX, 0, &index);
            // The upper bits number a variable font's named instances; its face is below them.
            return { juce::String::fromUTF8 (reinterpret_cast<const char*> (path)), index & 0xFFFF };
        }

        FontFile findFontFileFor (const juce::String& text)
        {
            const auto characters = charactersOf (text);
            const auto fonts = characters != nullptr ? rankFontsFor (characters.get()) : FontSet();

            if (fonts == nullptr)
                return {};

            // The search stops at the first font with every character, and only a higher count
            // replaces the best so far, so the better-ranked font wins a tie. With 5 wanted and
            // fonts covering 3, 3 and 5, the first is taken, the second passed over and the third
            // ends the loop. An empty text wants 0 and finds nothing.
            const auto wanted = FcCharSetCount (characters.get());
            FontFile best;
            FcChar32 mostCovered = 0;

            for (int i = 0; i < fonts->nfont && mostCovered < wanted; ++i)
            {
                auto* font = fonts->fonts[i];
                const auto covered = isOutlineFont (font) ? countCovered (font, characters.get()) : 0;

                // mostCovered rises only once a file path is known, so a font without one cannot
                // keep out a later font.
                if (covered > mostCovered)
                    if (auto file = fileOf (font); file.path.isNotEmpty())
                    {
                        best = file;
                        mostCovered = covered;
                    }
            }

            return best;
        }
       #else
        FontFile findFontFileFor (const juce::String&)
        {
            return {};
        }
       #endif

        // Font collections above this are not read; the largest installed ones are a few tens of megabytes.
        constexpr juce::int64 largestFontFile = 128 * 1024 * 1024;

        std::uint32_t readBigEndian32 (const juce::MemoryBlock& bytes, size_t offset)
        {
            std::uint32_t value = 0;

            // The cast to an unsigned byte stops values from 0x80 up from being sign-extended over
            // the higher bits. The caller makes sure that four bytes exist at the offset.
            for (size_t i = 0; i < 4; ++i)
                value = (value << 8) | (std::uint8_t) bytes[offset + i];

            return value;
        }

        void writeBigEndian32 (juce::MemoryBlock& bytes, size_t offset, std::uint32_t value)
        {
            for (size_t i = 0; i < 4; ++i)
                bytes[offset + i] = (char) (value >> (8 * (3 - i)));
        }

        juce::Typeface::Ptr loadTypeface (const FontFile& file)
        {
            const juce::File font (file.path);
            juce::MemoryBlock bytes;

            // The size is checked before anything is read into memory, and the face is moved last
            // because that changes the loaded bytes.
            if (! font.existsAsFile() || font.getSize() > largestFontFile || ! font.loadFileAsData (bytes)
                || ! moveFaceToFront (bytes, file.faceIndex))
                return {};

            return makeTypefaceFromData (bytes.getData(), bytes.getSize());
        }

        juce::Typeface::Ptr typefaceOf (const FontFile& file)
        {
            static std::map<juce::String, juce::Typeface::Ptr> loaded;

            if (file.path.isEmpty())
                return {};

            // Faces of one collection share a path, so the index is part of the key: "a.ttc#0" and
            // "a.ttc#1" are separate entries.
            const auto key = file.path + "#" + juce::String (file.faceIndex);
            const auto known = loaded.find (key);

            if (known != loaded.end())
                return known->second;

            // A failed load is kept as null too, so a file that cannot be used is not read again.
            return loaded[key] = loadTypeface (file);
        }
    }

    bool moveFaceToFront (juce::MemoryBlock& bytes, int faceIndex)
    {
        constexpr std::uint32_t collectionTag = 0x74746366u; // 'ttcf'
        // A collection starts with a tag, a version and a face count of four bytes each, followed
        // by one four-byte offset per face. Shorter data is treated as a single font.
        const auto isCollection = bytes.getSize() >= 12 && readBigEndian32 (bytes, 0) == collectionTag;

        if (! isCollection)
            return faceIndex == 0;

        const auto faces = readBigEndian32 (bytes, 8);
        // Face 2 has its offset at 12 + 8 = 20, so the data must reach at least byte 24. A
        // negative index wraps round here, but the test below rejects it before wanted is used.
        const auto wanted = 12 + 4 * (size_t) faceIndex;

        if (faceIndex < 0 || (std::uint32_t) faceIndex >= faces || wanted + 4 > bytes.getSize())
            return false;

        // Offsets count from the start of the file, so swapping two entries moves no font data.
        // For face 0 the swap changes nothing.
        const auto first = readBigEndian32 (bytes, 12);
        writeBigEndian32 (bytes, 12, readBigEndian32 (bytes, wanted));
        writeBigEndian32 (bytes, wanted, first);
        return true;
    }

    juce::Typeface::Ptr findInstalledTypefaceFor (const juce::String& text)
    {
        // Texts are preset names and menu items; the bound only keeps odd use from growing it.
        constexpr size_t mostTextsKept = 512;
        static std::map<juce::String, juce::Typeface::Ptr> chosen;

        if (const auto known = chosen.find (text); known != chosen.end())
            return known->second;

        // Typefaces already loaded stay in the other map, so after clearing only the font search
        // is repeated, not the file reading.
        if (chosen.size() >= mostTextsKept)
            chosen.clear();

        return chosen[text] = typefaceOf (findFontFileFor (text));
    }
}
