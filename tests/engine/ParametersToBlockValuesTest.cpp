/*
 * Parameter values are turned into the gains, curve pointers, flags and filter coefficients that a
 * block uses, and these tests check that conversion without processing audio. The usual path is to
 * set plain values through the harness, call readOut, then compare the shaper states and internals
 * with figures worked out by hand. Derived values are refreshed by readOut, so a check made before
 * it would see the previous readout. Band parameters are numbered from one in their IDs, while the
 * accessors count from zero.
 */
#include "tests/engine/ProcessorInternals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class ParameterReadoutTest : public ::testing::Test
{
protected:
    // Prepares at the harness defaults of 48000 Hz and 512 samples before each test, which the
    // rate expectations below depend on.
    ParameterReadoutTest() { harness.prepare(); }

    void readOut() { harness.processor.updateDspFromParameters(); }
    const BandShaperState& shaper (int band) { return harness.processor.bandShaperStates[(size_t) band]; }

    ProcessorHarness harness;
    // Refers to the harness's own object, so it must stay declared after harness.
    ProcessorInternals& internals = harness.internals;
};

TEST_F (ParameterReadoutTest, CurveFollowsDistIndex)
{
    // The parameter counts curves from one and the table from zero: 1 selects entry 0, 48 selects
    // entry 47 and 10 selects entry 9.
    harness.set ("distIndexBand1", 1.0f);
    harness.set ("distIndexBand2", 48.0f);
    harness.set ("distIndexBand3", 10.0f);
    readOut();
    EXPECT_EQ (shaper (0).curve, &distortionCurves[0]);
    EXPECT_EQ (shaper (1).curve, &distortionCurves[47]);
    EXPECT_EQ (shaper (2).curve, &distortionCurves[9]);
}

TEST_F (ParameterReadoutTest, DriveCompensationSpansTheCurvesFactors)
{
    harness.set ("distIndexBand1", 3.0f);
    harness.set ("driveBand1", 0.0f);
    harness.set ("distIndexBand2", 3.0f);
    harness.set ("driveBand2", 1.0f);
    readOut();

    // Index 3 in the parameter is entry 2 in the table. Drive 0 gives factor 1 with the curve's
    // low compensation, and drive 1 gives factor 5 with its high one; the band input and output
    // gains stay neutral here.
    const auto& fat = distortionCurves[2];
    EXPECT_FLOAT_EQ (shaper (0).driveFactor, 1.0f);
    EXPECT_FLOAT_EQ (shaper (0).postGain, fat.lowDriveComp);
    EXPECT_FLOAT_EQ (shaper (1).driveFactor, 5.0f);
    EXPECT_FLOAT_EQ (shaper (1).preGain, 5.0f);
    EXPECT_FLOAT_EQ (shaper (1).postGain, fat.highDriveComp);
}

TEST_F (ParameterReadoutTest, SensitivityFactorsAcrossTheRange)
{
    harness.set ("dynamicsSensitivityBand1", -1.0f);
    harness.set ("dynamicsSensitivityBand2", 0.0f);
    harness.set ("dynamicsSensitivityBand3", 1.0f);
    readOut();
    EXPECT_NEAR (internals.sensitivityFactor (0), 1.0f, 1.0e-4f);
    // The mapping is not a straight line: halfway between 1 and 200 would be 100.5, yet the centre
    // position must give 25.
    EXPECT_NEAR (internals.sensitivityFactor (1), 25.0f, 1.0e-3f);
    EXPECT_NEAR (internals.sensitivityFactor (2), 200.0f, 1.0e-3f);
}

TEST_F (ParameterReadoutTest, InputAutoCompensationCancelsTheBandInputGain)
{
    harness.set ("inputBand1", 1.0f);
    harness.set ("inputAutoCompBand1", 1.0f);
    harness.set ("outputBand1", -0.5f);
    readOut();

    // A band input of 1 stands for 24 dB, a gain of about 15.849. With drive at its default of 0
    // the drive factor is 1, so preGain equals this gain.
    EXPECT_NEAR (internals.bandInputGain (0), std::pow (10.0f, 24.0f / 20.0f), 1.0e-3f);
    EXPECT_NEAR (shaper (0).preGain, 15.8489f, 1.0e-3f);
    // postGain also contains the curve's low compensation and the output gain of -12 dB, about
    // 0.251. Dividing both out leaves the auto compensation, about 0.063, which times 15.849 gives
    // 1.
    const float compensation = shaper (0).postGain / (distortionCurves[0].lowDriveComp * std::pow (10.0f, -12.0f / 20.0f));
    EXPECT_NEAR (compensation * internals.bandInputGain (0), 1.0f, 1.0e-5f);
}

TEST_F (ParameterReadoutTest, MasterMixScalesTheMasterInputSpan)
{
    harness.set ("masterMix", 0.5f);
    harness.set ("masterInput", 1.0f);
    harness.set ("masterInputAutoComp", 1.0f);
    harness.set ("masterOutput", -1.0f);
    readOut();

    // Half the mix halves the 24 dB span, so the input gain is 12 dB, about 3.98, and the dry gain
    // is its inverse, about 0.251. The output gain is not scaled by the mix and takes the full -24
    // dB.
    EXPECT_NEAR (internals.inputGain(), std::pow (10.0f, 12.0f / 20.0f), 1.0e-4f);
    EXPECT_NEAR (internals.dryGain(), std::pow (10.0f, -12.0f / 20.0f), 1.0e-5f);
    EXPECT_FLOAT_EQ (internals.inputAutoCompGain(), internals.dryGain());
    EXPECT_NEAR (internals.outputGain(), std::pow (10.0f, -24.0f / 20.0f), 1.0e-6f);

    harness.set ("masterMix", 0.0f);
    readOut();
    // With no wet signal the span shrinks to 0 dB, so both gains are exactly 1 although
    // masterInput is still at its maximum.
    EXPECT_EQ (internals.inputGain(), 1.0f);
    EXPECT_EQ (internals.dryGain(), 1.0f);
}

TEST_F (ParameterReadoutTest, CutoffsStayBelowTheProcessingNyquist)
{
    harness.prepare (22050.0, 256);
    harness.set ("highBandCutoff", 1.0f);
    readOut();

    BiquadCoefficients limitedLow, limitedHigh;
    // At 22050 Hz without oversampling, Nyquist is 11025 Hz and the limit is about 10970 Hz. The
    // crossover computes the reference coefficients itself, so matching them shows that the cutoff
    // was held at that limit.
    internals.crossover().makeLowHighCoefficients (limitedLow, limitedHigh, 22050.0f / 2.01f);
    const auto& actual = internals.crossover().lowPassCoefficients (MultibandCrossover::Split::high);
    EXPECT_FLOAT_EQ (actual.b0, limitedLow.b0);
    EXPECT_FLOAT_EQ (actual.a1, limitedLow.a1);
    EXPECT_FLOAT_EQ (actual.a2, limitedLow.a2);
}

TEST_F (ParameterReadoutTest, SoloFlagsAreReadAfreshEveryBlock)
{
    harness.set ("soloBand3", 1.0f);
    harness.set ("bypassBand2", 1.0f);
    readOut();
    EXPECT_TRUE (internals.anyBandSoloed());
    EXPECT_TRUE (internals.flags (2).solo);
    EXPECT_TRUE (internals.flags (1).bypass);

    // A flag that was only ever raised would pass the first half; clearing the parameter and
    // reading out again shows that both the band flag and the combined flag drop.
    harness.set ("soloBand3", 0.0f);
    readOut();
    EXPECT_FALSE (internals.anyBandSoloed());
    EXPECT_FALSE (internals.flags (2).solo);
}

TEST_F (ParameterReadoutTest, OversamplingChoiceSetsTheProcessingRate)
{
    // The factor is two to the power of the choice, so 3 gives 8 and a rate of 384000 Hz. The
    // first entry spells out std::pair so the list's element type can be deduced.
    for (const auto& [choice, factor] : { std::pair { 0.0f, 1.0f }, { 1.0f, 2.0f }, { 2.0f, 4.0f }, { 3.0f, 8.0f } })
    {
        harness.set ("oversampleRate", choice);
        readOut();
        EXPECT_FLOAT_EQ (internals.processingSampleRate(), 48000.0f * factor);
        // The crossover must follow the same rate, since its coefficients depend on it.
        EXPECT_FLOAT_EQ (internals.crossover().getProcessingRate(), 48000.0f * factor);
    }
}
} // namespace
