/*
 * Builds the editor's colour themes from packed 32-bit colour values. The table is made afresh on
 * each call and returned by value, so a caller may change its own copy without touching another's.
 */
#include "engine/ColourTheme.h"

ColourTheme makeColourTheme (const juce::String& name,
                             juce::uint32 background,
                             juce::uint32 text,
                             juce::uint32 dimmed,
                             juce::uint32 accent)
{
    // JUCE reads each value as 0xAARRGGBB, so 0xFFE3A74D is fully opaque with red E3, green A7 and
    // blue 4D; an alpha below FF would let what lies behind show through.
    return { name, juce::Colour (background), juce::Colour (text), juce::Colour (dimmed), juce::Colour (accent) };
}

std::vector<ColourTheme> makeBuiltInColourThemes()
{
    // The four colours are plain integers in the order background, text, dimmed, accent, so
    // swapped columns still compile.
    return {
        makeColourTheme ("Quillam",    0xFF292929, 0xFFF1F1F1, 0xFF5F5B57, 0xFFE3A74D),
        makeColourTheme ("Desert",     0xFFFFEEDB, 0xFF363732, 0xFFCFBBA6, 0xFFED9B40),
        makeColourTheme ("Cherry",     0xFFF2EDEB, 0xFF605770, 0xFFA59FB0, 0xFFF05365),
        makeColourTheme ("Futuristic", 0xFF212121, 0xFFEEE5E9, 0xFF7C7C7C, 0xFF6F2DBD),
        makeColourTheme ("Neptune",    0xFFFCF7F8, 0xFF1B1725, 0xFFCED3DC, 0xFF226CE0),
        makeColourTheme ("Ninja",      0xFF222222, 0xFFEBEBD3, 0xFF4C4C4C, 0xFF60935D),
        makeColourTheme ("Crimson",    0xFF3F0D12, 0xFFF1F0CC, 0xFF77343B, 0xFFD45764),
        makeColourTheme ("Calm",       0xFFF1F7ED, 0xFF34403A, 0xFFD1D6CD, 0xFF91C7B1),
        makeColourTheme ("Shadow",     0xFF000000, 0xFFE1E1E1, 0xFF7C7A7A, 0xFF494949),
        makeColourTheme ("Acid",       0xFF00272B, 0xFFDFDFDF, 0xFF00606A, 0xFFE0FF4F),
        makeColourTheme ("Custom",     0xFF000000, 0xFFFFFFFF, 0xFF474747, 0xFF999999),
    };
}
