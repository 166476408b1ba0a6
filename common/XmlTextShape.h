#pragma once

#include <cstddef>

// The shape of an XML text, measured without parsing it: how deep its elements nest,
// how many elements and attributes it has and whether it declares a document type.
// The framework's XML parser recurses once per level and gets slow with many
// attributes, so text from outside is measured against limits before it is parsed.
// Tags inside comments, CDATA sections, processing instructions and quoted attribute
// values do not count.
namespace XmlTextShape
{
struct Limits
{
    int deepestNesting;
    int mostElements;
    int mostAttributes;
};

struct Shape
{
    int deepestNesting = 0;
    int elements = 0;
    int attributes = 0;
    bool hasDocumentType = false;

    // Within every limit and without a document type.
    bool isWithin (const Limits& limits) const;
};

// Stops counting once the text is past one of the limits, so a huge text costs no more
// than its first offending part.
Shape measure (const char* text, std::size_t length, const Limits& stopAbove);
} // namespace XmlTextShape
