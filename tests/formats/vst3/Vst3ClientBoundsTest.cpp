#include "RawVst3Component.h"
#include "Vst3StateBlob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

// What a damaged state or a host that breaks the VST3 rules can hand the module's client,
// sent through the raw interfaces. Under AddressSanitizer these also show that nothing is
// read or written past a buffer.
namespace
{
using namespace Vst3StateBlob;

constexpr const char* probeParameter = "masterMix";

class Vst3ClientBounds : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (component.isReady()); }

    // The module's own state with the probe parameter at this value.
    Bytes pluginStateWithProbeAt (double value)
    {
        const auto saved = split (component.getState());
        const auto xml = saved ? xmlIn (saved->pluginState) : std::nullopt;
        if (! xml)
            throw std::runtime_error ("the module wrote no state of the expected form");
        return pluginStateOf (withParameterValue (*xml, probeParameter, value));
    }

    // The same with the framework's private data of a bypassed instance after it.
    Bytes bypassedStateWithProbeAt (double value)
    {
        const auto bypassed = privateDataTree (true);
        return withTrailer (pluginStateWithProbeAt (value), bypassed, static_cast<std::int64_t> (bypassed.size()));
    }

    // The probe parameter and the bypass state as the module saves them now.
    void expectSaved (double probeValue, bool bypass)
    {
        const auto saved = split (component.getState());
        ASSERT_TRUE (saved.has_value());
        const auto xml = xmlIn (saved->pluginState);
        ASSERT_TRUE (xml.has_value());
        const auto value = parameterValue (*xml, probeParameter);
        ASSERT_TRUE (value.has_value());
        EXPECT_NEAR (*value, probeValue, 1.0e-6);
        EXPECT_EQ (saved->bypass, bypass);
    }

    RawVst3Component component;
};

TEST_F (Vst3ClientBounds, TrailerSizeThatDoesNotFitLeavesBypassAloneAndLoadsTheStateBeforeIt)
{
    const auto start = bypassedStateWithProbeAt (0.25);
    const auto next = pluginStateWithProbeAt (0.75);
    const auto stateSize = static_cast<std::int64_t> (next.size());
    const auto blobSize = stateSize + 31;

    const struct
    {
        const char* what;
        std::int64_t claimed;
    } cases[] {
        { "100000", 100000 },
        { "2^63 - 1", std::numeric_limits<std::int64_t>::max() },
        { "-1", -1 },
        { "-2^63", std::numeric_limits<std::int64_t>::min() },
        { "the blob's size", blobSize },
        { "one more than the blob's size", blobSize + 1 },
        { "one more than the room before the size", stateSize + 1 },
        { "2^32 + 1, which an int would take for 1", (std::int64_t { 1 } << 32) + 1 },
    };

    for (const auto& lie : cases)
    {
        SCOPED_TRACE (lie.what);
        ASSERT_EQ (component.setState (start), Steinberg::kResultOk);
        expectSaved (0.25, true);

        EXPECT_EQ (component.setState (withTrailer (next, {}, lie.claimed)), Steinberg::kResultOk);
        expectSaved (0.75, true);
    }
}

// A size that fits but reaches into the plug-in's state cannot be told from a real one. The
// bytes there are no private data, so the bypass state stays; the state before them is cut
// to nothing, so nothing is loaded.
TEST_F (Vst3ClientBounds, TrailerSizeThatFitsButHoldsNoPrivateDataLeavesBypassAlone)
{
    const auto start = bypassedStateWithProbeAt (0.25);
    const auto next = pluginStateWithProbeAt (0.75);

    ASSERT_EQ (component.setState (start), Steinberg::kResultOk);
    EXPECT_EQ (component.setState (withTrailer (next, {}, static_cast<std::int64_t> (next.size()))), Steinberg::kResultOk);
    expectSaved (0.25, true);
}

float largestMagnitude (const std::vector<std::vector<float>>& buffers, int numSamples)
{
    auto largest = 0.0f;
    for (const auto& buffer : buffers)
        for (int i = 0; i < numSamples; ++i)
            largest = std::isfinite (buffer[(size_t) i]) ? std::max (largest, std::abs (buffer[(size_t) i]))
                                                         : std::numeric_limits<float>::infinity();
    return largest;
}

std::vector<std::vector<float>> sine (int numSamples)
{
    std::vector<std::vector<float>> buffers (RawVst3Component::channels, std::vector<float> ((size_t) numSamples));
    for (auto& buffer : buffers)
        for (int i = 0; i < numSamples; ++i)
            buffer[(size_t) i] = 0.5f * std::sin (0.05f * (float) i + 1.0f);
    return buffers;
}

// A block longer than announced in setupProcessing is not processed: its outputs are
// silenced, and the next block of the announced size is processed as usual.
TEST (Vst3ClientBlockLength, BlockLongerThanAnnouncedIsSilencedAndTheNextOneProcessed)
{
    const struct
    {
        int announced;
        int sent;
    } cases[] { { 1, 8209 }, { 64, 8209 }, { 64, 65 } };

    for (const auto& block : cases)
    {
        SCOPED_TRACE ("announced " + std::to_string (block.announced) + ", sent " + std::to_string (block.sent));
        RawVst3Component component;
        ASSERT_TRUE (component.isReady());
        ASSERT_TRUE (component.startProcessing (block.announced));

        auto input = sine (block.sent);
        std::vector<std::vector<float>> output (RawVst3Component::channels, std::vector<float> ((size_t) block.sent, 0.25f));
        EXPECT_EQ (component.process (input, output, block.sent), Steinberg::kResultOk);
        EXPECT_EQ (largestMagnitude (output, block.sent), 0.0f);

        auto nextInput = sine (block.announced);
        std::vector<std::vector<float>> nextOutput (RawVst3Component::channels, std::vector<float> ((size_t) block.announced));
        EXPECT_EQ (component.process (nextInput, nextOutput, block.announced), Steinberg::kResultOk);
        const auto level = largestMagnitude (nextOutput, block.announced);
        EXPECT_TRUE (std::isfinite (level));
        EXPECT_GT (level, 0.0f);
    }
}
} // namespace
