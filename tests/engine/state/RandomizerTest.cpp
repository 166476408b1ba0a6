/*
 * Tests the table of parameters that may be randomised and the passes that draw new values for
 * them. A pass goes through the records in table order, so a cutoff is limited by neighbours that
 * were already drawn and by others that still hold their old value. The fixture shares one
 * processor between the tests' helpers and the randomizer, and a callback counts finished passes.
 * As the draws are not seeded here, the tests check limits over many passes and not exact values.
 * A small processor with few parameters covers records that name nothing.
 */
#include "engine/KorvaneAudioProcessor.h"
#include "engine/state/Randomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace
{
// Absorbs float rounding where a bound or a gap is compared after arithmetic and the trip through
// the parameter's range.
constexpr float tolerance = 1.0e-6f;

class RandomizerTest : public ::testing::Test
{
protected:
    // The ID must exist in the processor, since the looked-up pointer is dereferenced unchecked.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.parameters.getParameter (id); }
    // In 0 to 1, the unit of the table's bounds. The plain value below is in the parameter's own
    // range, for example 1 to 4 for numBands.
    float normalised (const juce::String& id) { return parameter (id).getValue(); }
    float plain (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); }

    // Takes normalised values and writes them as given, so a test can also set up cutoffs that are
    // out of order.
    void setCutoffs (float low, float mid, float high)
    {
        parameter ("lowBandCutoff").setValueNotifyingHost (low);
        parameter ("midBandCutoff").setValueNotifyingHost (mid);
        parameter ("highBandCutoff").setValueNotifyingHost (high);
    }

    struct Cutoffs
    {
        float low, mid, high;
    };

    Cutoffs cutoffs() { return { normalised ("lowBandCutoff"), normalised ("midBandCutoff"), normalised ("highBandCutoff") }; }

    std::vector<float> driveValues()
    {
        std::vector<float> values;
        for (const auto& band : bandIds)
            values.push_back (normalised ("drive" + band));
        return values;
    }

    KorvaneAudioProcessor processor;
    int completedPasses = 0;
    // Declared last because its initialiser uses the processor's parameters and its callback
    // captures this object. Members are built in declaration order and destroyed in reverse, so
    // the randomizer goes away first.
    QM::Randomizer randomizer { processor.parameters, [this] { ++completedPasses; } };
};

TEST (RandomizableParams, TableHoldsThirtyRecordsInOrder)
{
    struct Expected
    {
        juce::String id;
        float lower, upper;
    };

    // The expected table grows to 3 cutoffs, 4 bands with 6 stems each, and 3 global records: 3 +
    // 24 + 3 = 30.
    std::vector<Expected> expected { { "lowBandCutoff", 0.1f, 0.5f },
                                     { "midBandCutoff", 0.25f, 0.75f },
                                     { "highBandCutoff", 0.5f, 0.9f } };
    for (const auto& band : bandIds)
        for (const auto& stem : std::vector<Expected> { { "mix", 0.5f, 1.0f },
                                                        { "drive", 0.0f, 1.0f },
                                                        { "dynamicsSensitivity", 0.25f, 0.75f },
                                                        { "distIndex", 0.0f, 1.0f },
                                                        { "processAttack", 0.0f, 1.0f },
                                                        { "processRelease", 0.0f, 1.0f } })
            expected.push_back ({ stem.id + band, stem.lower, stem.upper });
    for (const char* id : { "numBands", "softerMultibandSlope", "linearPhase" })
        expected.push_back ({ id, 0.0f, 1.0f });

    const auto& table = QM::randomizableParams();
    // The sizes must agree before the loop, which indexes both tables with the same counter.
    ASSERT_EQ (table.size(), expected.size());
    ASSERT_EQ (table.size(), 30u);

    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE (expected[i].id);
        EXPECT_EQ (table[i].paramId, expected[i].id);
        EXPECT_EQ (table[i].lowerBound, expected[i].lower);
        EXPECT_EQ (table[i].upperBound, expected[i].upper);
        EXPECT_TRUE (table[i].enabled);
        // Past the three cutoffs the draws are independent of each other: no neighbours and no
        // gap.
        if (i >= 3)
        {
            EXPECT_TRUE (table[i].lowerNeighbours.empty());
            EXPECT_TRUE (table[i].upperNeighbours.empty());
            EXPECT_EQ (table[i].gap, 0.0f);
        }
    }

    using Ids = std::vector<juce::String>;
    // Neighbours are listed on both sides and not just next door, so the low cutoff is also held
    // down by the high one when the middle one is out of order.
    EXPECT_EQ (table[0].lowerNeighbours, Ids {});
    EXPECT_EQ (table[0].upperNeighbours, (Ids { "midBandCutoff", "highBandCutoff" }));
    EXPECT_EQ (table[1].lowerNeighbours, Ids { "lowBandCutoff" });
    EXPECT_EQ (table[1].upperNeighbours, Ids { "highBandCutoff" });
    EXPECT_EQ (table[2].lowerNeighbours, (Ids { "lowBandCutoff", "midBandCutoff" }));
    EXPECT_EQ (table[2].upperNeighbours, Ids {});
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (table[i].gap, 0.1f);
}

// From the default cutoffs (0.25, 0.5, 0.75): a neighbour equal to a bound does
// not move it, and each cutoff keeps 0.1 from a new neighbour above its own bound.
TEST_F (RandomizerTest, CutoffsFromTheDefaultsFollowTheirNewNeighbours)
{
    float highestLow = 0.0f;

    for (int pass = 0; pass < 500; ++pass)
    {
        // Each pass starts again from the defaults; otherwise the neighbours would be the results
        // of the pass before and the limits below would not hold.
        setCutoffs (0.25f, 0.5f, 0.75f);
        randomizer.randomize();
        const auto [low, mid, high] = cutoffs();
        highestLow = std::max (highestLow, low);

        ASSERT_GE (low, 0.1f - tolerance);
        // The old middle cutoff of 0.5 equals the low one's upper bound, so the range keeps its
        // full width up to 0.5 and is not cut to 0.4.
        ASSERT_LT (low, 0.5f);
        // The low cutoff is already new at this point. If it drew 0.4, the middle one starts at
        // 0.5; if it drew 0.2, which is under 0.25, the bound of 0.25 stands.
        ASSERT_GE (mid, (low > 0.25f ? low + 0.1f : 0.25f) - tolerance) << "low " << low;
        ASSERT_LT (mid, 0.75f);
        ASSERT_GE (high, (mid > 0.5f ? mid + 0.1f : 0.5f) - tolerance) << "mid " << mid;
        ASSERT_LT (high, 0.9f);
    }

    // Shows that the range really reaches beyond 0.4, where it would end if the gap were taken off
    // for a neighbour equal to the bound.
    EXPECT_GT (highestLow, 0.45f);
}

TEST_F (RandomizerTest, NeighboursWithoutRoomPinTheCutoffToItsLowerBound)
{
    // The old neighbours at 0.05 lie under the lower bounds of both the low and the middle cutoff.
    // No range is left for either, so each lands on its lower bound, 0.1 and 0.25. The high one
    // has only the new middle value below it and draws normally.
    setCutoffs (0.5f, 0.05f, 0.05f);
    randomizer.randomize();
    EXPECT_NEAR (normalised ("lowBandCutoff"), 0.1f, tolerance);
    EXPECT_NEAR (normalised ("midBandCutoff"), 0.25f, tolerance);
    EXPECT_GE (normalised ("highBandCutoff"), 0.5f - tolerance);
}

// Passes that start from whatever the previous pass or the host left behind.
TEST_F (RandomizerTest, CutoffsStayInBoundsOrderedAndApartWhereThereIsRoom)
{
    // The starts cover both extremes, cutoffs out of order and cutoffs closer together than the
    // gap.
    const Cutoffs starts[] = { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 1.0f }, { 0.9f, 0.1f, 0.3f },
                               { 0.3f, 0.15f, 0.6f }, { 0.2f, 0.3f, 0.32f }, { 0.45f, 0.5f, 0.55f } };

    for (const auto& start : starts)
    {
        setCutoffs (start.low, start.mid, start.high);

        for (int pass = 0; pass < 100; ++pass)
        {
            // The values from before the pass are needed afterwards, because the limits of the low
            // and middle cutoffs depend on the old values of those drawn later.
            const auto old = cutoffs();
            randomizer.randomize();
            const auto now = cutoffs();
            SCOPED_TRACE (juce::String::formatted ("from %.3f %.3f %.3f to %.3f %.3f %.3f",
                                                   old.low, old.mid, old.high, now.low, now.mid, now.high).toStdString());

            ASSERT_GE (now.low, 0.1f - tolerance);
            ASSERT_LE (now.low, 0.5f);
            ASSERT_GE (now.mid, 0.25f - tolerance);
            ASSERT_LE (now.mid, 0.75f);
            ASSERT_GE (now.high, 0.5f - tolerance);
            ASSERT_LE (now.high, 0.9f);
            ASSERT_LE (now.low, now.mid);
            ASSERT_LE (now.mid, now.high);

            // The low cutoff keeps clear of the old middle and high ones.
            const auto lowCeiling = std::min (old.mid, old.high);
            // With no room above the bound the cutoff is pinned. From 0.2 up to 0.5 there is room
            // for the gap: a ceiling of 0.3 keeps the draw under 0.2. Between 0.1 and 0.2 only the
            // general limits above are checked, and from 0.5 on the ceiling does not narrow the
            // range.
            if (lowCeiling <= 0.1f)
            {
                ASSERT_NEAR (now.low, 0.1f, tolerance);
            }
            else if (lowCeiling > 0.2f && lowCeiling < 0.5f)
            {
                ASSERT_LT (now.low, lowCeiling - 0.1f + tolerance);
            }

            // The middle one keeps clear of the new low and the old high one.
            const bool midRaised = now.low > 0.25f;
            const bool midLowered = old.high < 0.75f;
            const auto midFloor = midRaised ? now.low : 0.25f;
            // The gap above the low cutoff is required only if the range stays open once both gaps
            // are taken. With a new low of 0.3 and an old high of 0.7 it runs from 0.4 to 0.6;
            // with an old high of 0.45 it would have to end at 0.35, so nothing is asked.
            if (midRaised && (! midLowered || old.high - 0.1f > now.low + 0.1f))
            {
                ASSERT_GE (now.mid, now.low + 0.1f - tolerance);
            }
            // The same test of room for the upper side. With a new low of 0.2 the floor stays at
            // 0.25, and an old high of 0.5 then keeps the middle cutoff under 0.4.
            if (midLowered && old.high - 0.1f > midFloor + (midRaised ? 0.1f : 0.0f))
            {
                ASSERT_LT (now.mid, old.high - 0.1f + tolerance);
            }

            // The high one always has room above the new middle one.
            if (now.mid > 0.5f)
            {
                ASSERT_GE (now.high, now.mid + 0.1f - tolerance);
            }
        }
    }
}

TEST_F (RandomizerTest, OtherRecordsStayWithinBoundsAndTakeLegalValues)
{
    // Collects the band counts that were drawn, to show at the end that all four can come up and
    // not just legal ones.
    std::set<float> bandCounts;

    for (int pass = 0; pass < 300; ++pass)
    {
        randomizer.randomize();

        const auto count = plain ("numBands");
        // The draw is a fraction, so this checks that it was snapped to a whole number of bands.
        ASSERT_EQ (count, std::round (count));
        ASSERT_GE (count, 1.0f);
        ASSERT_LE (count, 4.0f);
        bandCounts.insert (count);

        for (const char* id : { "softerMultibandSlope", "linearPhase" })
            ASSERT_TRUE (plain (id) == 0.0f || plain (id) == 1.0f) << id;

        for (const auto& band : bandIds)
        {
            // The mix range runs from 0 to 1, so plain and normalised values agree. Dynamics
            // sensitivity runs from -1 to 1 and has to be compared normalised: its bound of 0.25
            // is -0.5 in plain units.
            ASSERT_GE (plain ("mix" + band), 0.5f - tolerance);
            ASSERT_GE (normalised ("dynamicsSensitivity" + band), 0.25f - tolerance);
            ASSERT_LE (normalised ("dynamicsSensitivity" + band), 0.75f + tolerance);

            const auto curve = plain ("distIndex" + band);
            ASSERT_EQ (curve, std::round (curve));
            ASSERT_GE (curve, 1.0f);
            ASSERT_LE (curve, 48.0f);

            for (const char* stem : { "processAttack", "processRelease" })
                ASSERT_TRUE (plain (stem + band) == 0.0f || plain (stem + band) == 1.0f) << stem << band;
        }
    }

    EXPECT_EQ (bandCounts, (std::set<float> { 1.0f, 2.0f, 3.0f, 4.0f }));
    // The callback must run once per pass, not once per parameter written.
    EXPECT_EQ (completedPasses, 300);
}

TEST_F (RandomizerTest, ChangesEveryRecordAndNothingElse)
{
    // Seven global parameters and five for each band make 27, which leaves 57 - 27 = 30 for the
    // table.
    std::vector<juce::String> untouched { "bandLock", "oversampleRate", "masterMix", "masterInput",
                                          "masterInputAutoComp", "masterOutput", "bypassAll" };
    for (const auto& band : bandIds)
        for (const char* stem : { "input", "inputAutoComp", "output", "solo", "bypass" })
            untouched.push_back (stem + band);

    juce::Random random (42);
    std::map<juce::String, float> before;
    for (auto* hosted : processor.getParameters())
    {
        // Random starts put the untouched parameters off their defaults as well, so a pass that
        // reset one of them would be noticed.
        hosted->setValueNotifyingHost (random.nextFloat());
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (*hosted).getParameterID();
        before[id] = plain (id);
    }

    // Gathered over 20 passes, since a switch or a band count can draw its old value in any single
    // pass.
    std::set<juce::String> changed;
    for (int pass = 0; pass < 20; ++pass)
    {
        randomizer.randomize();
        for (const auto& [id, value] : before)
            if (plain (id) != value)
                changed.insert (id);
    }

    for (const auto& id : untouched)
        EXPECT_EQ (changed.count (id), 0u) << id;
    // A changed parameter that is in neither list would make this count too large, and a record
    // that was never written would make it too small.
    EXPECT_EQ (changed.size(), before.size() - untouched.size());
    EXPECT_EQ (changed.size(), 30u);
}

TEST_F (RandomizerTest, WritesNotifyTheHostWithoutGestures)
{
    // Counts changes by parameter index. Gesture begins and ends share one counter, as neither is
    // expected.
    struct HostListener final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

        std::map<int, int> changes;
        int gestures = 0;
    } host;

    processor.addListener (&host);
    randomizer.randomize();
    // The listener is a local object and the processor outlives it, so it has to be removed before
    // the test returns.
    processor.removeListener (&host);

    EXPECT_EQ (host.gestures, 0);
    // Checked before the loop because operator[] on the map adds an entry for a missing index.
    ASSERT_EQ (host.changes.size(), 30u);
    for (const auto& record : QM::randomizableParams())
        EXPECT_EQ (host.changes[parameter (record.paramId).getParameterIndex()], 1) << record.paramId;
    EXPECT_EQ (completedPasses, 1);
}

TEST_F (RandomizerTest, PassesContinueOneSequenceAndRandomisersDiffer)
{
    // Setting the drives to 0 first gives each pass the same start. They have no neighbours, so
    // differences in the result come from the random sequence alone.
    auto passFromDefaults = [this] (QM::Randomizer& source) {
        for (const auto& band : bandIds)
            parameter ("drive" + band).setValueNotifyingHost (0.0f);
        source.randomize();
        return driveValues();
    };

    const auto first = passFromDefaults (randomizer);
    const auto second = passFromDefaults (randomizer);
    // A second randomizer on the same parameters, to show that separate instances do not repeat
    // each other's values.
    QM::Randomizer other (processor.parameters, [] {});
    const auto fromOther = passFromDefaults (other);

    EXPECT_NE (first, second);
    EXPECT_NE (first, fromOther);
    EXPECT_NE (second, fromOther);
}

// A processor that has only some of the table's parameters.
class SparseProcessor final : public juce::AudioProcessor
{
public:
    // layoutOf is static because it runs while the members are still being built. The list of IDs
    // decides which table records find a parameter here.
    explicit SparseProcessor (std::initializer_list<const char*> ids) : parameters (*this, nullptr, "Params", layoutOf (ids)) {}

    const juce::String getName() const override { return "Sparse"; }
    // The overrides from here on do the least that the base class demands, as the randomizer works
    // on the parameter tree alone.
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layoutOf (std::initializer_list<const char*> ids)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // The ID serves as the name too, and the range of 0 to 1 makes plain and normalised values
        // the same.
        for (const char* id : ids)
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, id,
                                                                      juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        return layout;
    }
};

TEST (RandomizerSparse, SkipsRecordsAndNeighboursThatNameNoParameter)
{
    // The middle cutoff is left out on purpose: it is a record of its own and also a neighbour of
    // the other two, so both kinds of lookup miss.
    SparseProcessor sparse { "lowBandCutoff", "highBandCutoff", "driveBand1" };
    int passes = 0;
    QM::Randomizer randomizer (sparse.parameters, [&passes] { ++passes; });
    auto value = [&sparse] (const char* id) { return sparse.parameters.getParameter (id)->getValue(); };

    float highestLowAlone = 0.0f;
    for (int pass = 0; pass < 200; ++pass)
    {
        // With the middle cutoff missing only the high one bounds the low one.
        sparse.parameters.getParameter ("highBandCutoff")->setValueNotifyingHost (0.3f);
        randomizer.randomize();
        ASSERT_GE (value ("lowBandCutoff"), 0.1f - tolerance);
        // The old high cutoff of 0.3 less the gap of 0.1 leaves 0.2 as the upper end.
        ASSERT_LT (value ("lowBandCutoff"), 0.2f + tolerance);
        ASSERT_GE (value ("highBandCutoff"), 0.5f - tolerance);

        // At 1 the high cutoff lies above the low one's upper bound of 0.5 and no longer limits
        // it.
        sparse.parameters.getParameter ("highBandCutoff")->setValueNotifyingHost (1.0f);
        randomizer.randomize();
        highestLowAlone = std::max (highestLowAlone, value ("lowBandCutoff"));
    }

    // Values near 0.5 show that the missing middle cutoff is passed over and not taken as a limit.
    EXPECT_GT (highestLowAlone, 0.45f);
    // Two passes in each of the 200 rounds, and the callback runs for each although most records
    // were skipped.
    EXPECT_EQ (passes, 400);
}
} // namespace
