#include "engine/state/StateBlobLimits.h"

#include <algorithm>
#include <cstring>

namespace StateBlobLimits
{
namespace
{
class NestingScanner
{
public:
    NestingScanner (const char* textToScan, std::size_t textLength) : text (textToScan), length (textLength) {}

    int deepest (int stopAbove)
    {
        while (position < length && maximum <= stopAbove)
            step();

        return maximum;
    }

private:
    bool startsWith (const char* marker) const
    {
        const auto markerLength = std::strlen (marker);
        return length - position >= markerLength && std::memcmp (text + position, marker, markerLength) == 0;
    }

    // Moves past the next occurrence of the marker, or to the end.
    void skipPast (const char* marker)
    {
        const auto markerLength = std::strlen (marker);

        while (position < length && ! startsWith (marker))
            ++position;

        position = std::min (length, position + markerLength);
    }

    void step()
    {
        if (text[position] != '<')
            ++position;
        else if (startsWith ("<!--"))
            skipPast ("-->");
        else if (startsWith ("<![CDATA["))
            skipPast ("]]>");
        else if (startsWith ("<?"))
            skipPast ("?>");
        else if (startsWith ("</"))
        {
            depth = std::max (0, depth - 1);
            skipPast (">");
        }
        else if (startsWith ("<!"))
            skipPast (">");
        else
            openElement();
    }

    void openElement()
    {
        maximum = std::max (maximum, ++depth);
        ++position;

        while (position < length)
        {
            const char c = text[position++];

            if (c == '"' || c == '\'')
            {
                const char quote[] = { c, 0 };
                skipPast (quote);
            }
            else if (c == '>')
                return;
            else if (c == '/' && position < length && text[position] == '>')
            {
                --depth;
                ++position;
                return;
            }
        }
    }

    const char* text;
    std::size_t length;
    std::size_t position = 0;
    int depth = 0;
    int maximum = 0;
};
} // namespace

int nestingDepth (const char* text, std::size_t length, int stopAbove)
{
    return NestingScanner (text, length).deepest (stopAbove);
}

bool isWithinLimits (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return true;

    return sizeInBytes <= largestSize
           && nestingDepth (static_cast<const char*> (data), static_cast<std::size_t> (sizeInBytes)) <= deepestNesting;
}
} // namespace StateBlobLimits
