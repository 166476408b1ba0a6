/*
 * Checks how preset files are read: numbers from attributes must be finite and complete, and a
 * file that is not usable XML gives null instead of a partial element. Documents are written to a
 * temporary folder and read back through the same function a preset takes when it is loaded. The
 * root tag is not checked, but a document type is refused whether its entities are inline or in
 * another file.
 */
#include "kit/PresetFile.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    TEST (PresetFile, ReadsOnlyFiniteNumbers)
    {
        // The text has to be a number from end to end, apart from outer spaces, so "1.5abc" and
        // "0,5" give nothing. 1e400 overflows a double. 1e39 fits a double but lies above the
        // largest float, about 3.4e38, and is refused as well.
        const struct { const char* text; std::optional<double> expected; } cases[] {
            { "4.0", 4.0 }, { "0.25", 0.25 }, { "-1", -1.0 }, { "1e-06", 1e-6 }, { " 0.5 ", 0.5 }, { "+0.5", 0.5 },
            { "nan", std::nullopt }, { "NaN", std::nullopt }, { "inf", std::nullopt }, { "-inf", std::nullopt },
            { "1e400", std::nullopt }, { "1e39", std::nullopt }, { "abc", std::nullopt }, { "", std::nullopt },
            { "1.5abc", std::nullopt }, { "0,5", std::nullopt }, { "++1", std::nullopt },
        };

        for (const auto& c : cases)
        {
            juce::XmlElement element ("xmlToSave");
            element.setAttribute ("value", c.text);
            EXPECT_EQ (QM::PresetFile::readNumber (element, "value"), c.expected) << "\"" << c.text << "\"";
        }

        // A missing attribute gives the same empty result as an unreadable one.
        EXPECT_EQ (QM::PresetFile::readNumber (juce::XmlElement ("xmlToSave"), "value"), std::nullopt);
    }

    TEST (PresetFile, FilesThatHoldNoXmlReadAsNothing)
    {
        presettest::TemporaryFolder temp;
        const auto& folder = temp.folder;
        presettest::writeText (folder.getChildFile ("text.qmpreset"), "not xml at all");
        presettest::writeText (folder.getChildFile ("empty.qmpreset"), {});
        presettest::writeText (folder.getChildFile ("cut.qmpreset"), "<xmlToSave mixBand1=\"0.5");
        presettest::writeText (folder.getChildFile ("unclosed.qmpreset"), "<xmlToSave mixBand1=\"0.5\">");
        // A folder with a preset's name must read as null too, since a listing or a dialog can
        // hand over such a path.
        folder.getChildFile ("folder.qmpreset").createDirectory();
        presettest::writeText (folder.getChildFile ("other.qmpreset"), "<somethingElse mixBand1=\"0.5\"/>");

        for (const auto* name : { "missing.qmpreset", "text.qmpreset", "empty.qmpreset", "cut.qmpreset",
                                  "unclosed.qmpreset", "folder.qmpreset" })
            EXPECT_EQ (QM::PresetFile::read (folder.getChildFile (name)), nullptr) << name;

        // Any root tag is accepted.
        const auto other = QM::PresetFile::read (folder.getChildFile ("other.qmpreset"));
        ASSERT_NE (other, nullptr);
        // The content is kept as text; turning it into a number is a separate step.
        EXPECT_EQ (other->getStringAttribute ("mixBand1"), "0.5");
    }

    // A preset is a file that others hand round: its document type must not make the
    // reader open other files (one naming a device such as /dev/zero would never end),
    // nor define entities; presets have none, so a file with one is not read.
    TEST (PresetFile, FilesWithADocumentTypeAreNotRead)
    {
        presettest::TemporaryFolder temp;
        const auto& folder = temp.folder;
        // If the reader did resolve the external entity, numBands would become 2.0 and the read
        // would succeed. The file exists, so a null result cannot come from a missing target.
        presettest::writeText (folder.getChildFile ("defs.dtd"), "<!ENTITY outside \"2.0\">");
        presettest::writeText (folder.getChildFile ("external.qmpreset"),
                               "<?xml version=\"1.0\"?>\n"
                               "<!DOCTYPE xmlToSave SYSTEM \"defs.dtd\">\n"
                               "<xmlToSave numBands=\"&outside;\" mixBand1=\"0.5\"/>");
        presettest::writeText (folder.getChildFile ("inline.qmpreset"),
                               "<?xml version=\"1.0\"?>\n"
                               "<!DOCTYPE xmlToSave [ <!ENTITY inside \"3.0\"> ]>\n"
                               "<xmlToSave numBands=\"&inside;\"/>");

        EXPECT_EQ (QM::PresetFile::read (folder.getChildFile ("external.qmpreset")), nullptr);
        EXPECT_EQ (QM::PresetFile::read (folder.getChildFile ("inline.qmpreset")), nullptr);
    }
}
