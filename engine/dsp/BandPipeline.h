#pragma once

#include "engine/dsp/BandShaping.h"
#include "engine/dsp/EnvelopeFollower.h"
#include "engine/dsp/MultibandCrossover.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

// The band path of one block at the processing rate: each chunk of frames is scaled by
// the input gain and split into bands, the shaped bands step their meter followers and
// dynamics detectors and go through their transfer curves, and the bands are mixed back
// with the dry sum. When the block ends, the last meter levels and dynamics amounts are
// published to the editor.
//
// Threads: prepare runs on a host thread while no block runs and allocates; resetFollowers
// and process run on the audio thread and never allocate or lock.
class BandPipeline
{
public:
    static constexpr size_t bandCount = MultibandCrossover::maximumBands;

    // What the per-block parameter read-out gives the pipeline.
    struct BlockValues
    {
        float inputGain = 1.0f, dryGain = 1.0f, inputAutoCompGain = 1.0f, outputGain = 1.0f;
        float masterMix = 1.0f;
        int activeBandCount = (int) bandCount;
        bool anyBandSoloed = false;
        std::array<float, bandCount> bandInputGains { 1.0f, 1.0f, 1.0f, 1.0f };
        std::array<float, bandCount> bandSensitivityFactors { 25.0f, 25.0f, 25.0f, 25.0f };
        std::array<BandFlags, bandCount> bandFlags {};
    };

    // For band k: positive envelope at 2k, negative envelope at 2k + 1.
    using LevelMeters = std::array<std::atomic<float>, 2 * bandCount>;
    using ShaperStates = std::array<BandShaperState, bandCount>;

    // The crossover splits, the shaper states give each band's curve and gains and receive
    // its dynamics amount, the meters receive the levels; all must outlive the pipeline.
    BandPipeline (MultibandCrossover& crossover, ShaperStates& shaperStates, LevelMeters& levelMeters);

    // Sizes the dynamics detectors for the channels; more channels in a block are left alone.
    void prepare (int channelCount);

    // Every follower back to rest, with its coefficients for the processing rate.
    void resetFollowers (float processingRate) noexcept;

    // Shapes the block's prepared channels in place; the meters follow meterChannel.
    void process (const juce::dsp::AudioBlock<float>& block, const BlockValues& blockValues, int meterChannel) noexcept;

private:
    // The last meter values and dynamics amounts of a block, published when it ends.
    struct BlockPublication
    {
        std::array<float, bandCount> positiveMeters {}, negativeMeters {}, dynamicsAmounts {};
        std::array<bool, bandCount> metered {}, shaped {};
    };

    // The block is split and mixed in chunks of frames: long enough that each chunk's set-up
    // (follower lanes, switches, gains) is small beside its frames, short enough that its
    // rows stay in the first-level cache.
    static constexpr size_t chunkLength = 256;
    using ChunkSamples = std::array<float, chunkLength>;
    // One row of samples per band, so that the shaping reads four frames of a band at once.
    using ChunkBands = std::array<ChunkSamples, bandCount>;
    using BandSelection = std::array<bool, bandCount>;
    using ChunkAmounts = std::array<ChunkSamples, bandCount>;

    void scaleInput (size_t channel, size_t start, size_t length, ChunkSamples& input) const noexcept;
    void shapeChannelChunk (size_t channel, size_t start, size_t length, BlockPublication& publication) noexcept;
    void shapeStereoChunk (size_t start, size_t length, BlockPublication& publication) noexcept;
    void mixChunk (size_t channel, const ChunkBands& bands, float* samples, size_t length, BlockPublication& publication) noexcept;
    bool isAudible (size_t band) const noexcept;
    BandSelection shapedBands() const noexcept;
    void meterBands (const BandSelection& shaped, const ChunkBands& bands, size_t length, BlockPublication& publication) noexcept;
    template <typename V>
    void meterBandsIn (const BandSelection& shaped, const ChunkBands& bands, size_t length, BlockPublication& publication) noexcept;
    void detectDynamics (const BandSelection& shaped, size_t channel, const ChunkBands& bands, size_t length,
                         ChunkAmounts& amounts, BlockPublication& publication) noexcept;
    void stepDetectors (std::array<DetectorPair, bandCount>& detectors, const BandSelection& attack,
                        const ChunkBands& bands, size_t length, ChunkAmounts& amounts) const noexcept;
    template <typename V>
    void shapeBand (size_t band, const ChunkBands& bands, const ChunkSamples& amounts, size_t length, ChunkSamples& wet) const noexcept;
    void publish (const BlockPublication& publication) noexcept;
    static MultibandCrossover::BandRows rowsOf (ChunkBands& bands) noexcept;
    // Calls visit (frame, i) for frames 0 .. length - 1 with the frame's bands in lanes 0 to 3.
    template <typename Visitor>
    static void forEachFrame (const ChunkBands& bands, size_t length, Visitor&& visit) noexcept;

    MultibandCrossover& crossover;
    ShaperStates& bandShaperStates;
    LevelMeters& bandLevelMeters;
    // The current block's, copied so that the loops read them as members.
    BlockValues values;
    juce::dsp::AudioBlock<float> processingBlock;
    int meterChannel = 0;
    size_t preparedChannelCount = 0;
    std::array<EnvelopeFollower, bandCount> meterFollowersPositive {}, meterFollowersNegative {};
    std::array<std::vector<DetectorPair>, bandCount> dynamicsDetectors;
    // One chunk's scaled input and band samples, per channel of a stereo pair
    // (other channel counts use the first entry, one channel at a time).
    std::array<ChunkSamples, 2> chunkInput {};
    std::array<ChunkBands, 2> chunkBands {};
};
