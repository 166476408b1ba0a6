/*
 * Checks the nesting, element and attribute counts that the measuring scan reports for XML text,
 * and how far it counts once a limit is passed. Both tests run tables of cases through one helper.
 * Its default limits are out of reach, so the first test sees full counts, while the second passes
 * small limits and sees where counting ended.
 */
#include "common/XmlTextShape.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
constexpr auto any = std::numeric_limits<int>::max();
constexpr XmlTextShape::Limits unlimited { any, any, any };

XmlTextShape::Shape measure (const std::string& text, const XmlTextShape::Limits& limits = unlimited)
{
    return XmlTextShape::measure (text.data(), text.size(), limits);
}

TEST (XmlTextShape, CountsElementsAttributesAndNestingOfMarkupOnly)
{
    // Depth is the deepest chain of open elements, and an empty element such as <a/> adds a level
    // of its own. Siblings add to the element count only: <a></a><b><c/></b> has 3 elements but a
    // depth of 2. Angle brackets inside quotes, comments and CDATA sections must not count, nor
    // must the XML declaration.
    const struct { const char* text; int depth, elements, attributes; bool documentType; } cases[] {
        { "", 0, 0, 0, false },
        { "no markup at all", 0, 0, 0, false },
        { "<a/>", 1, 1, 0, false },
        { "<a><b/><b></b></a>", 2, 3, 0, false },
        { "<?xml version=\"1.0\"?><a><b x=\"1\"/></a>", 2, 2, 1, false },
        { "<a x=\"<b><c>\" y='<d><e>'/>", 1, 1, 2, false },
        { "<a x=\"/>\"><b/></a>", 2, 2, 1, false },
        { "<a><!-- <b><c><d> --></a>", 1, 1, 0, false },
        { "<a><![CDATA[<b><c>]]></a>", 1, 1, 0, false },
        { "<!DOCTYPE a SYSTEM \"/dev/zero\"><a><b><c/></b></a>", 3, 3, 0, true },
        { "<a></a><b><c/></b>", 2, 3, 0, false },
        { "<a><b><c>", 3, 3, 0, false }, // unclosed, as a parser would reject it: still counted
    };

    for (const auto& c : cases)
    {
        const auto shape = measure (c.text);
        EXPECT_EQ (shape.deepestNesting, c.depth) << c.text;
        EXPECT_EQ (shape.elements, c.elements) << c.text;
        EXPECT_EQ (shape.attributes, c.attributes) << c.text;
        EXPECT_EQ (shape.hasDocumentType, c.documentType) << c.text;
        // A document type alone makes the text fail, even with limits that no count can exceed.
        EXPECT_EQ (shape.isWithin (unlimited), ! c.documentType) << c.text;
    }
}

TEST (XmlTextShape, StopsCountingPastALimit)
{
    std::string deep, wide, many;
    for (int i = 0; i < 100000; ++i)
    {
        deep += "<a>";
        wide += "<a/>";
        many += " a" + std::to_string (i) + "=\"1\"";
    }
    many = "<a" + many + "/>";

    // The item that crosses a limit is still counted, so the expected count is the limit plus one:
    // with a limit of 10, 100000 nested elements give a depth of 11. The element count is 11 there
    // too, since each level opens one element.
    const struct { const char* what; const std::string& text; XmlTextShape::Limits limits; int depth, elements, attributes; } cases[] {
        { "deep", deep, { 10, any, any }, 11, 11, 0 },
        { "many elements", wide, { any, 20, any }, 1, 21, 0 },
        { "many attributes", many, { any, any, 30 }, 1, 1, 31 },
    };

    for (const auto& c : cases)
    {
        const auto shape = measure (c.text, c.limits);
        EXPECT_EQ (shape.deepestNesting, c.depth) << c.what;
        EXPECT_EQ (shape.elements, c.elements) << c.what;
        EXPECT_EQ (shape.attributes, c.attributes) << c.what;
        EXPECT_FALSE (shape.isWithin (c.limits)) << c.what;
    }
}
} // namespace
