/*
 * Checks how the processor saves its state to a binary blob and restores it, including
 * first-version states and damaged input. A test builds an XML element or raw bytes, wraps them as
 * a blob and passes them to setStateInformation, then reads back the parameters, the preset
 * identity and the hard-clip switch. Most tests first move the shared processor away from its
 * defaults, so that a value which was reset can be told from one which was never touched. Where a
 * blob has to be refused, a snapshot taken before is compared with one taken after.
 */
#include "engine/KorvaneAudioProcessor.h"
#include "engine/state/LegacyStateConversion.h"
#include "engine/state/StateBlobLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// One parameter child of a hand-written state; a null value leaves the attribute out.
struct StateEntry
{
    const char* id;
    const char* value;
};

// The framework's binary form is an 8-byte header, made of a marker and the text length, then the
// XML text and a closing zero byte. Tests that damage or cut blobs rely on that layout.
juce::MemoryBlock blobOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    return blob;
}

juce::MemoryBlock stateBlob (std::initializer_list<StateEntry> entries, const char* rootTag = "Params")
{
    juce::XmlElement root (rootTag);

    for (const auto& entry : entries)
    {
        auto* child = root.createNewChildElement ("PARAM");
        child->setAttribute ("id", entry.id);
        if (entry.value != nullptr)
            child->setAttribute ("value", entry.value);
    }

    return blobOf (root);
}

// Everything a restore may change, so "nothing changed" can be checked as a whole.
struct Snapshot
{
    // Kept in the order of the processor's parameter list, so snapshots of two processors can be
    // compared entry by entry.
    std::vector<std::pair<juce::String, float>> plainValues;
    juce::String presetName, presetPath;
    int presetId;
    bool hardClipOut;

    bool operator== (const Snapshot& other) const
    {
        return plainValues == other.plainValues && presetName == other.presetName && presetPath == other.presetPath
               && presetId == other.presetId && hardClipOut == other.hardClipOut;
    }
};

class PluginStateTest : public ::testing::Test
{
protected:
    // The ID must name an existing parameter: an unknown one gives a null pointer, which is
    // dereferenced here.
    float plain (const juce::String& id) const { return processor.parameters.getRawParameterValue (id)->load(); }

    // Each parameter's plain value, as a table of ID and value.
    void expectPlainValues (const std::vector<std::pair<const char*, float>>& expected) const
    {
        for (const auto& [id, value] : expected)
            EXPECT_FLOAT_EQ (plain (id), value) << id;
    }

    void setPlain (const juce::String& id, float value) { processor.setParameterPlainValue (id, value); }

    void restore (const juce::MemoryBlock& blob) { restore (processor, blob); }

    // Takes the target explicitly for tests that use a second processor beside the fixture's own.
    static void restore (KorvaneAudioProcessor& target, const juce::MemoryBlock& blob)
    {
        target.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    }

    static juce::MemoryBlock save (KorvaneAudioProcessor& source)
    {
        juce::MemoryBlock blob;
        source.getStateInformation (blob);
        return blob;
    }

    static Snapshot snapshot (const KorvaneAudioProcessor& source)
    {
        Snapshot result;

        for (const auto* parameter : source.getParameters())
        {
            // The reference cast throws if a parameter is not ranged, so such a parameter cannot
            // drop out of the snapshot unnoticed.
            const auto id = dynamic_cast<const juce::RangedAudioParameter&> (*parameter).getParameterID();
            result.plainValues.emplace_back (id, source.parameters.getRawParameterValue (id)->load());
        }

        const auto identity = source.presetIdentity.get();
        result.presetName = identity.name;
        result.presetPath = identity.path;
        result.presetId = identity.id;
        result.hardClipOut = source.hardClipOut.load();
        return result;
    }

    // Moves every parameter, the preset identity and the hard-clip switch away
    // from their defaults, differently for each seed.
    static void scramble (KorvaneAudioProcessor& target, juce::int64 seed)
    {
        // A fixed seed gives the same values on each run, so a failure can be repeated.
        juce::Random random (seed);

        for (auto* parameter : target.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());

        // Adding 2 keeps the preset ID off the default of 1 for the positive seeds used here; seed
        // 3, for example, gives 5.
        target.presetIdentity.set ({ "Preset " + juce::String (seed), "/presets/" + juce::String (seed) + ".xml",
                                     static_cast<int> (seed) + 2 });
        target.hardClipOut = false;
    }

    KorvaneAudioProcessor processor;
};

TEST_F (PluginStateTest, FreshStateHoldsEveryParameterAndTheDefaultAttributes)
{
    const auto blob = save (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Params"));

    // Compared by position below, so the order in which the attributes are written is part of the
    // check.
    const std::pair<const char*, const char*> attributes[] = {
        { "presetName", "-init-" }, { "presetPath", "" }, { "presetId", "1" }, { "hardClipOut", "1" }
    };
    ASSERT_EQ (xml->getNumAttributes(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), attributes[i].first);
        EXPECT_EQ (xml->getAttributeValue (i), attributes[i].second) << attributes[i].first;
    }

    // Together with the lookup of each child's ID, the equal count shows that the state holds
    // nothing beyond the parameters.
    ASSERT_EQ (xml->getNumChildElements(), processor.getParameters().size());
    for (const auto* child : xml->getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");
        ASSERT_NE (processor.parameters.getParameter (id), nullptr) << id;
        // The fallback of -99 lies outside the parameters' ranges, so a child without a value
        // fails here. The comparison is exact: the text must carry enough digits to give back the
        // same float.
        EXPECT_EQ (static_cast<float> (child->getDoubleAttribute ("value", -99.0)), plain (id)) << id;
    }
}

TEST_F (PluginStateTest, HardClipOffIsSavedAsZero)
{
    processor.hardClipOut = false;
    const auto blob = save (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("hardClipOut"), "0");
}

TEST_F (PluginStateTest, RestoreReproducesEverySavedValue)
{
    for (juce::int64 seed : { 11, 12, 13 })
    {
        KorvaneAudioProcessor source;
        scramble (source, seed);
        // The target starts from a different seed, so a value that the restore skipped would keep
        // a number from the wrong sequence and show up in the comparison.
        scramble (processor, seed + 100);

        restore (save (source));
        EXPECT_TRUE (snapshot (processor) == snapshot (source)) << "seed " << seed;

        // The restored state saves again to the same values.
        KorvaneAudioProcessor again;
        restore (again, save (processor));
        EXPECT_TRUE (snapshot (again) == snapshot (source)) << "seed " << seed;
    }
}

TEST_F (PluginStateTest, MissingAttributesTakeTheirDefaults)
{
    // Every attribute checked below is first moved off its default. The state that follows has
    // none of them, so the defaults must come from the restore itself.
    scramble (processor, 5);
    restore (stateBlob ({ { "driveBand1", "0.5" } }));

    const auto identity = processor.presetIdentity.get();
    EXPECT_EQ (identity.name, "-init-");
    EXPECT_EQ (identity.path, "");
    EXPECT_EQ (identity.id, 1);
    EXPECT_TRUE (processor.hardClipOut);
    EXPECT_FLOAT_EQ (plain ("driveBand1"), 0.5f);
}

TEST_F (PluginStateTest, ParametersMissingFromTheStateTakeTheirDefaults)
{
    setPlain ("mixBand4", 0.7f);
    setPlain ("distIndexBand2", 9.0f);
    // Covers two ways of being missing: mixBand4 has no child at all, while distIndexBand2 has a
    // child without a value. Both must end at their defaults and not at the values set above.
    restore (stateBlob ({ { "driveBand1", "0.5" }, { "distIndexBand2", nullptr } }));
    EXPECT_EQ (plain ("mixBand4"), 0.0f);
    EXPECT_EQ (plain ("distIndexBand2"), 1.0f);
}

TEST_F (PluginStateTest, ThreeBandFirstVersionStateFillsBandsOneToThree)
{
    // Band 4 does not exist in a first-version state, so this value must be cleared by the restore
    // and not left over.
    setPlain ("mixBand4", 0.7f);

    // The multiband entry without a numBands entry marks a first-version state. Its value 1 stands
    // for three bands, and the suffixes Low, Mid and High become Band1, Band2 and Band3.
    restore (stateBlob ({
        { "multiband", "1" },
        { "lowBandCutoff", "0.2" },
        { "highBandCutoff", "0.6" },
        { "mixLow", "0.3" },
        { "mixMid", "0.4" },
        { "mixHigh", "0.5" },
        { "driveLow", "0.25" },
        { "driveMid", nullptr }, // no value reads as 0
        { "drive", "0.9" },      // a bare stem belongs to one-band states only
        { "inputAutoCompHigh", "1" },
        { "dynamicsSensitivityMid", "-0.5" },
        { "distIndexHigh", "7" },
        { "processReleaseLow", "1" },
    }));

    // With three bands there were two cutoffs, so the old high one now separates bands 2 and 3 and
    // lands in midBandCutoff as 0.6. The new highBandCutoff has no source and takes its default of
    // 0.75.
    expectPlainValues ({
        { "numBands", 3.0f },
        { "lowBandCutoff", 0.2f },
        { "midBandCutoff", 0.6f },
        { "highBandCutoff", 0.75f },
        { "mixBand1", 0.3f },
        { "mixBand2", 0.4f },
        { "mixBand3", 0.5f },
        { "mixBand4", 0.0f }, // band 4 was not in the state, so it is at its default
        { "driveBand1", 0.25f },
        { "driveBand2", 0.0f },
        { "inputAutoCompBand3", 1.0f },
        { "dynamicsSensitivityBand2", -0.5f },
        { "distIndexBand3", 7.0f },
        { "processReleaseBand1", 1.0f },
    });
}

TEST_F (PluginStateTest, OneBandFirstVersionStateFillsBandOneFromBareStems)
{
    // A multiband value of 0 means one band: bare stems go to band 1, so "drive" gives driveBand1
    // 0.8 and the 0.3 of "driveLow" is ignored.
    restore (stateBlob ({
        { "multiband", "0" },
        { "highBandCutoff", "0.4" },
        { "drive", "0.8" },
        { "driveLow", "0.3" }, // suffixed IDs belong to three-band states only
        { "mix", "0.6" },
        { "distIndex", "12" },
        { "solo", "1" },
        { "dynamicsSensitivity", "0.25" },
    }));

    // The old high cutoff moves to midBandCutoff here too, although only one band is in use.
    expectPlainValues ({
        { "numBands", 1.0f },
        { "midBandCutoff", 0.4f },
        { "highBandCutoff", 0.75f },
        { "driveBand1", 0.8f },
        { "mixBand1", 0.6f },
        { "distIndexBand1", 12.0f },
        { "soloBand1", 1.0f },
        { "dynamicsSensitivityBand1", 0.25f },
    });
}

TEST_F (PluginStateTest, StateWithBothMultibandAndBandCountIsNotConverted)
{
    // The presence of numBands decides that this is a current state. The high cutoff therefore
    // stays where it is, and mixLow is an unknown ID that leaves mixBand1 at 0.
    restore (stateBlob ({
        { "multiband", "1" },
        { "numBands", "2" },
        { "midBandCutoff", "0.4" },
        { "highBandCutoff", "0.6" },
        { "mixLow", "0.3" },
    }));

    expectPlainValues ({
        { "numBands", 2.0f },
        { "midBandCutoff", 0.4f },
        { "highBandCutoff", 0.6f },
        { "mixBand1", 0.0f },
    });
}

TEST_F (PluginStateTest, ConversionClampsValuesAndSkipsUnknownTargets)
{
    restore (stateBlob ({
        { "multiband", "1" },
        { "distIndexLow", "0" },
        { "mixMid", "5" },
        { "inputHigh", "-3" },
        { "mixLowest", "0.9" },     // maps to no parameter
        { "driveExtraHigh", "0.9" }, // neither
        { "fooLow", "0.9" },         // not a band stem
        { "", "0.9" },
    }));

    // Values are limited to the range of the target parameter: the curve index 0 rises to 1, the
    // mix 5 falls to 1 and the input -3 rises to -1. The entries that name no target must not
    // disturb the bands they resemble.
    expectPlainValues ({
        { "numBands", 3.0f },
        { "distIndexBand1", 1.0f },
        { "mixBand2", 1.0f },
        { "inputBand3", -1.0f },
        { "mixBand1", 0.0f },
        { "driveBand3", 0.0f },
    });
}

TEST (LegacyBandSuffix, MapsTheFirstVersionSuffixesToBandIds)
{
    // The suffix counts only at the end of the ID and with its exact case. "Low" alone becomes
    // "Band1", while "drivelow" and "highBandCutoff" come back unchanged, as does an ID already in
    // the new form.
    const std::pair<const char*, const char*> cases[] = {
        { "driveLow", "driveBand1" },
        { "mixMid", "mixBand2" },
        { "inputAutoCompHigh", "inputAutoCompBand3" },
        { "Low", "Band1" },
        { "driveBand1", "driveBand1" },
        { "drivelow", "drivelow" },
        { "highBandCutoff", "highBandCutoff" },
        { "", "" },
    };

    for (const auto& [from, to] : cases)
        EXPECT_EQ (LegacyStateConversion::mapLegacyBandSuffix (from), to) << from;
}

TEST_F (PluginStateTest, NonFiniteValuesLeaveTheirParametersAtDefaults)
{
    // 1e39 is finite as a double but above the largest float, about 3.4e38, so it becomes infinite
    // only when narrowed. A check made before that step would let it through.
    for (const char* bad : { "nan", "-nan", "inf", "-inf", "1e39", "-1e300" })
    {
        SCOPED_TRACE (bad);
        // Set again in each round, since the restore of the previous round has put these three
        // back to their defaults.
        setPlain ("driveBand1", 0.4f);
        setPlain ("masterInput", 0.5f);
        setPlain ("lowBandCutoff", 0.6f);

        // The good value beside the bad ones shows that a bad entry is dropped alone and the rest
        // of the state still loads.
        restore (stateBlob ({ { "driveBand1", bad }, { "masterInput", bad }, { "lowBandCutoff", bad }, { "mixBand2", "0.3" } }));

        EXPECT_EQ (plain ("driveBand1"), 0.0f);
        EXPECT_EQ (plain ("masterInput"), 0.0f);
        EXPECT_EQ (plain ("lowBandCutoff"), 0.25f);
        EXPECT_FLOAT_EQ (plain ("mixBand2"), 0.3f);
    }
}

TEST_F (PluginStateTest, NonFiniteValuesInFirstVersionStatesReadAsMissing)
{
    // The unreadable cutoff falls back before it is moved, so midBandCutoff gets 0.75, the default
    // of the old high cutoff, and not its own default of 0.5.
    restore (stateBlob ({ { "multiband", "1" }, { "highBandCutoff", "inf" }, { "mixLow", "nan" }, { "distIndexMid", "-inf" } }));

    expectPlainValues ({
        { "numBands", 3.0f },
        { "midBandCutoff", 0.75f }, // the old high cutoff fell back to its default
        { "mixBand1", 0.0f },
        { "distIndexBand2", 1.0f },
    });

    // Looks at the whole list, so a non-finite value that was carried to an unexpected target is
    // found as well.
    for (const auto& [id, value] : snapshot (processor).plainValues)
        EXPECT_TRUE (std::isfinite (value)) << id;
}

TEST_F (PluginStateTest, UnusableBlobsChangeNothing)
{
    scramble (processor, 3);
    const auto before = snapshot (processor);

    const auto valid = save (processor);
    // In order: no bytes, a header of zeros, a wrong root tag, the right tag in the wrong case,
    // and plain text without the binary header.
    std::vector<juce::MemoryBlock> blobs {
        {},
        juce::MemoryBlock (8, true),
        stateBlob ({ { "driveBand1", "0.9" } }, "Other"),
        stateBlob ({ { "driveBand1", "0.9" } }, "params"),
        juce::MemoryBlock ("Params driveBand1=0.9", 21),
    };

    // The framework's own binary tree format is not a state.
    juce::MemoryOutputStream treeStream;
    // This stream holds the same parameters in another encoding and lacks the XML marker, so it
    // has to be refused like foreign data.
    processor.parameters.copyState().writeToStream (treeStream);
    blobs.push_back (treeStream.getMemoryBlock());

    // Cut inside the XML text: the parser rejects unclosed elements.
    for (size_t size : { size_t (1), size_t (4), size_t (9), size_t (20), valid.getSize() / 2, valid.getSize() - 20 })
        blobs.emplace_back (valid.getData(), size);

    // The snapshot is compared after each blob, so a failure names the one that changed something.
    for (size_t i = 0; i < blobs.size(); ++i)
    {
        restore (blobs[i]);
        EXPECT_TRUE (snapshot (processor) == before) << "blob " << i;
    }

    // A null pointer and a negative size must be turned away before the data is read. The second
    // call passes a valid pointer, so that the size alone is the reason.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (valid.getData(), -5);
    EXPECT_TRUE (snapshot (processor) == before);
}

// A state far larger or nested deeper than a valid one is refused before parsing; one
// within the bounds still loads.
TEST_F (PluginStateTest, OversizedOrDeeplyNestedStatesChangeNothing)
{
    scramble (processor, 5);
    const auto before = snapshot (processor);

    // Written as text: the framework's own XML classes recurse as deep as the nesting.
    auto nested = [] (int depth)
    {
        // The root counts as level 1 and the loops start at 2, so nested (3) puts two extra
        // elements inside each other within Params. The parameter comes before them and would
        // change driveBand1 if the blob were accepted.
        juce::MemoryOutputStream text;
        text << "<Params><PARAM id=\"driveBand1\" value=\"0.9\"/>";
        for (int i = 2; i <= depth; ++i)
            text << "<extra>";
        for (int i = 2; i <= depth; ++i)
            text << "</extra>";
        text << "</Params>";

        juce::MemoryOutputStream blob;
        blob.writeInt (0x21324356); // the framework's marker of an XML state
        // The length counts the text alone and leaves out the zero byte written after it.
        blob.writeInt ((int) text.getDataSize());
        blob << text.getMemoryBlock();
        blob.writeByte (0);
        return blob.getMemoryBlock();
    };

    juce::XmlElement huge ("Params");
    // The attribute value by itself is as long as the limit, so the tags and the header push the
    // blob over it.
    huge.setAttribute ("presetName", juce::String::repeatedString ("x", StateBlobLimits::largestSize));

    for (const auto& blob : { nested (StateBlobLimits::deepestNesting + 1), nested (40000), blobOf (huge) })
    {
        restore (blob);
        EXPECT_TRUE (snapshot (processor) == before) << blob.getSize() << " bytes";
    }

    // The limit is inclusive: a state nested exactly this deep loads, while one level more was
    // refused above. This also shows that the refusals were not caused by a badly built blob.
    restore (nested (StateBlobLimits::deepestNesting));
    EXPECT_FLOAT_EQ (plain ("driveBand1"), 0.9f);
}

// Text that does not parse gives an empty block, which a restore ignores.
juce::MemoryBlock blobOfText (const juce::String& xmlText)
{
    const auto xml = juce::parseXML (xmlText);
    return xml != nullptr ? blobOf (*xml) : juce::MemoryBlock {};
}

// Damaged attribute texts take the defaults: preset 1 and the clip on, so that a
// damaged project cannot play far over full scale.
TEST_F (PluginStateTest, UnreadableAttributesTakeTheirDefaults)
{
    // Surrounding blanks are accepted, but the rest must be a whole integer that fits an int. "4x"
    // and "1e5" are therefore not read as 4 and 1, and 99999999999 does not wrap to some other
    // number.
    const std::pair<const char*, int> presetIds[] { { "7", 7 }, { " -3 ", -3 }, { "", 1 }, { "abc", 1 }, { "nan", 1 },
                                                    { "1e5", 1 }, { "99999999999", 1 }, { "4x", 1 } };
    for (const auto& [text, id] : presetIds)
    {
        juce::XmlElement state ("Params");
        state.setAttribute ("presetId", text);
        restore (blobOf (state));
        EXPECT_EQ (processor.presetIdentity.get().id, id) << "presetId=\"" << text << "\"";
    }

    // Among these texts only a zero, with or without blanks, and "false" switch the clip off.
    // Other numbers such as 2, -1 and 0.5 leave it on.
    const std::pair<const char*, bool> clipSwitches[] { { "0", false }, { "1", true },    { " 0 ", false }, { "false", false },
                                                        { "", true },   { "abc", true },  { "nan", true },  { "2", true },
                                                        { "-1", true }, { "0.5", true } };
    for (const auto& [text, on] : clipSwitches)
    {
        // Starts from the opposite of the expected result, so a restore that left the switch alone
        // would fail.
        processor.hardClipOut = ! on;
        juce::XmlElement state ("Params");
        state.setAttribute ("hardClipOut", text);
        restore (blobOf (state));
        EXPECT_EQ (processor.hardClipOut.load(), on) << "hardClipOut=\"" << text << "\"";
    }
}

// A parameter child that names its value twice is read as one value, the first, and
// saved as the value that was read.
TEST_F (PluginStateTest, DuplicatedValueAttributeIsReadAsOne)
{
    // The state has to come from parsed text, because setAttribute on an element replaces an
    // attribute of the same name and could not build the duplicate.
    restore (blobOfText ("<Params><PARAM id=\"driveBand1\" value=\"0.25\" value=\"0.75\"/></Params>"));
    const float loaded = plain ("driveBand1");
    EXPECT_EQ (loaded, 0.25f) << "the first, as the framework reads a single attribute";

    KorvaneAudioProcessor reloaded;
    restore (reloaded, save (processor));
    EXPECT_EQ (reloaded.parameters.getRawParameterValue ("driveBand1")->load(), loaded);

    // Both temporary blobs live until the end of this statement, so the data pointer stays valid
    // while the XML is read.
    const auto saved = juce::AudioProcessor::getXmlFromBinary (save (processor).getData(), (int) save (processor).getSize());
    ASSERT_NE (saved, nullptr);
    for (const auto* child : saved->getChildIterator())
    {
        if (child->getStringAttribute ("id") == "driveBand1")
        {
            // One id and one value: the duplicate must not be carried on into the next save.
            EXPECT_EQ (child->getNumAttributes(), 2) << child->toString();
        }
    }
}

TEST_F (PluginStateTest, RandomBytesChangeNothing)
{
    scramble (processor, 4);
    const auto before = snapshot (processor);
    // The fixed seed makes the 500 blobs the same on each run.
    juce::Random random (20240611);

    for (int round = 0; round < 500; ++round)
    {
        // Sizes run from 0 to 2047 bytes, so empty blobs and ones shorter than the header can
        // occur too.
        juce::MemoryBlock blob (static_cast<size_t> (random.nextInt (2048)));
        random.fillBitsRandomly (blob.getData(), blob.getSize());
        restore (blob);
    }

    EXPECT_TRUE (snapshot (processor) == before);
}

TEST_F (PluginStateTest, CorruptedStatesKeepEveryParameterFiniteAndInRange)
{
    KorvaneAudioProcessor source;
    scramble (source, 6);
    // Even rounds damage a current state and odd rounds a first-version one, so the conversion
    // also has to cope with broken text.
    const juce::MemoryBlock valid[] = {
        save (source),
        stateBlob ({ { "multiband", "1" }, { "highBandCutoff", "0.6" }, { "mixLow", "0.3" }, { "distIndexHigh", "7" } }),
    };
    juce::Random random (8675309);

    for (int round = 0; round < 400; ++round)
    {
        // A copy, so damage does not build up from round to round.
        auto blob = valid[round % 2];
        auto* bytes = static_cast<char*> (blob.getData());

        // Keep the header so the text reaches the parser, then damage the text.
        for (int hit = 0, hits = 1 + random.nextInt (8); hit < hits; ++hit)
            bytes[8 + random.nextInt (static_cast<int> (blob.getSize()) - 8)] = static_cast<char> (random.nextInt (256));

        // Whether the damaged text is refused or loaded is left open. Some hits only change a
        // digit, and then the state is still valid XML.
        restore (blob);

        for (const auto* parameter : processor.getParameters())
        {
            const auto& ranged = dynamic_cast<const juce::RangedAudioParameter&> (*parameter);
            const auto value = plain (ranged.getParameterID());
            // The range limits are in plain units, which is why the plain value is compared and
            // not the normalised one.
            const auto& range = ranged.getNormalisableRange();
            ASSERT_TRUE (std::isfinite (value)) << ranged.getParameterID() << " round " << round;
            ASSERT_GE (value, range.start) << ranged.getParameterID();
            ASSERT_LE (value, range.end) << ranged.getParameterID();
        }
    }
}

// The preset selector renames presets on the message thread while hosts save
// on their own threads; a saved identity is always one that was set as a whole.
TEST_F (PluginStateTest, SavedPresetIdentityIsNeverTorn)
{
    std::atomic<bool> done { false };
    // The name, path and ID all carry the same number, so a mix of two identities can be
    // recognised. Counting starts at 2, which leaves 1 to mean the default identity.
    std::thread selector ([this, &done] {
        for (int id = 2; ! done; ++id)
            processor.presetIdentity.set ({ "Preset " + juce::String (id), "/presets/" + juce::String (id) + ".xml", id });
    });

    for (int round = 0; round < 300; ++round)
    {
        const auto blob = save (processor);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
        ASSERT_NE (xml, nullptr);
        const auto id = xml->getIntAttribute ("presetId");
        // This save ran before the selector's first change and holds the default name, which does
        // not follow the pattern checked below.
        if (id == 1)
            continue;
        ASSERT_EQ (xml->getStringAttribute ("presetName"), "Preset " + juce::String (id));
        ASSERT_EQ (xml->getStringAttribute ("presetPath"), "/presets/" + juce::String (id) + ".xml");
    }

    // The flag must be set before the join, since the selector loops until it sees it.
    done = true;
    selector.join();
}
} // namespace
