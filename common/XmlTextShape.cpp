/*
 * Counts elements, attributes and nesting in one forward pass. measure() repeats step(), which
 * consumes a character, a tag or a skipped section, until the text ends or a count exceeds its
 * limit. The returned shape then holds that excess, so isWithin() with the same limits refuses it.
 * A document type does not stop the pass; isWithin() refuses it on its own.
 */
#include "common/XmlTextShape.h"

#include <algorithm>
#include <cstring>

namespace XmlTextShape
{
namespace
{
class Scanner
{
public:
    Scanner (const char* textToScan, std::size_t textLength, const Limits& stopAbove)
        : text (textToScan), length (textLength), limits (stopAbove)
    {
    }

    Shape measure()
    {
        while (position < length && countsAreWithinLimits())
            step();

        return shape;
    }

private:
    bool countsAreWithinLimits() const
    {
        return shape.deepestNesting <= limits.deepestNesting && shape.elements <= limits.mostElements
               && shape.attributes <= limits.mostAttributes;
    }

    bool startsWith (const char* marker) const
    {
        const auto markerLength = std::strlen (marker);
        // position never passes length, so the subtraction cannot wrap, and it keeps memcmp inside
        // the text.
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
        // The order matters: tested earlier, "<!" would take comments and CDATA sections for a
        // document type.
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
            // A stray closing tag must not push the depth below 0, or later nesting would be
            // counted too shallow.
            depth = std::max (0, depth - 1);
            skipPast (">");
        }
        else if (startsWith ("<!"))
        {
            shape.hasDocumentType = true;
            skipPast (">");
        }
        else
            openElement();
    }

    void openElement()
    {
        ++shape.elements;
        shape.deepestNesting = std::max (shape.deepestNesting, ++depth);
        ++position;

        // Checked here too, as one tag can hold any number of attributes.
        while (position < length && shape.attributes <= limits.mostAttributes)
        {
            const char c = text[position++];

            if (c == '"' || c == '\'')
            {
                // An opening quote counts as one attribute. Skipping to its match keeps a > inside
                // the value from ending the tag.
                ++shape.attributes;
                const char quote[] = { c, 0 };
                skipPast (quote);
            }
            else if (c == '>')
                return;
            else if (c == '/' && position < length && text[position] == '>')
            {
                // An empty element leaves its level at once, so a row of them does not add up to
                // depth.
                --depth;
                ++position;
                return;
            }
        }
    }

    const char* text;
    std::size_t length;
    const Limits limits;
    std::size_t position = 0;
    int depth = 0;
    Shape shape;
};
} // namespace

bool Shape::isWithin (const Limits& limits) const
{
    return ! hasDocumentType && deepestNesting <= limits.deepestNesting && elements <= limits.mostElements
           && attributes <= limits.mostAttributes;
}

Shape measure (const char* text, std::size_t length, const Limits& stopAbove)
{
    return Scanner (text, length, stopAbove).measure();
}
} // namespace XmlTextShape
