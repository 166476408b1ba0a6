/*
 * Turns the current parameter values into the gains, flags and shaper settings that the band
 * pipeline and crossover work with. updateDspFromParameters drives it: it reads every band first,
 * then the master controls, then picks the oversampling factor, and sets the crossover last. That
 * order matters, because the cutoff limit depends on the processing rate that the oversampling
 * choice sets.
 */
#include "engine/KorvaneAudioProcessor.h"

#include "engine/dsp/DistortionCurve.h"

#include <cmath>

namespace
{
constexpr float bandGainSpanDecibels = 24.0f;

bool isOn (ParameterHandles::Value value) { return value->load() != 0.0f; }

float limitedCutoff (float hertz, float processingSampleRate)
{
    // Below 20 the upper limit is not consulted. Above it, the divisor 2.01 keeps the cutoff just
    // under half the processing rate: at 48000 the ceiling is about 23881.
    if (hertz < 20.0f)
        return 20.0f;

    return std::min (hertz, processingSampleRate / 2.01f);
}
} // namespace

void KorvaneAudioProcessor::readBandParameters (int band)
{
    const auto& handles = parameterHandles.bands[static_cast<size_t> (band)];
    auto& flags = blockValues.bandFlags[static_cast<size_t> (band)];
    auto& values = bandParameterValues[static_cast<size_t> (band)];
    auto& shaper = bandShaperStates[static_cast<size_t> (band)];

    flags.solo = isOn (handles.solo);
    // Only ever turns the flag on, so the caller has to clear it before the first band.
    blockValues.anyBandSoloed = blockValues.anyBandSoloed || flags.solo;
    flags.bypass = isOn (handles.bypass);
    flags.processAttack = isOn (handles.processAttack);
    flags.processRelease = isOn (handles.processRelease);

    values.mix = handles.mix->load();
    values.drive = handles.drive->load();
    values.input = handles.input->load();
    values.output = handles.output->load();
    values.dynamicsSensitivity = handles.dynamicsSensitivity->load();

    // Maps -1..1 onto 0..1, so a sensitivity of 0 lands on 0.5; values outside are clamped.
    const float proportion = juce::jlimit (0.0f, 1.0f, (values.dynamicsSensitivity + 1.0f) * 0.5f);
    blockValues.bandSensitivityFactors[static_cast<size_t> (band)] = sensitivityRange.convertFrom0to1 (proportion);

    const float bandInputGain = gainFromNormalisedDecibels (values.input, bandGainSpanDecibels);
    blockValues.bandInputGains[static_cast<size_t> (band)] = bandInputGain;
    const float inputCompensation = isOn (handles.inputAutoComp)
                                        ? gainFromNormalisedDecibels (-values.input, bandGainSpanDecibels)
                                        : 1.0f;

    const auto& curve = distortionCurveForIndex (handles.distIndex->load());
    shaper.curve = &curve;
    // A drive of 0 gives a factor of 1, 0.5 gives 3 and 1 gives 5.
    shaper.driveFactor = values.drive * 4.0f + 1.0f;
    shaper.preGain = shaper.driveFactor * bandInputGain;
    const float outputGainOfBand = gainFromNormalisedDecibels (values.output, bandGainSpanDecibels);
    shaper.postGain = driveCompensation (curve, values.drive) * inputCompensation * outputGainOfBand;
}

void KorvaneAudioProcessor::updateDspFromParameters()
{
    blockValues.anyBandSoloed = false;

    for (int band = 0; band < maxBandCount; ++band)
        readBandParameters (band);

    const auto& handles = parameterHandles;
    blockValues.masterMix = handles.masterMix->load();
    bypassAllOn = isOn (handles.bypassAll);

    // Unforced, so an unchanged rate returns early and the filters and followers keep their state.
    setOversampling (static_cast<int> (handles.oversampleRate->load()), false);

    // The span shrinks with the mix: a mix of 0.5 leaves 12 of the 24 decibels.
    const float masterInputSpan = blockValues.masterMix < 1.0f ? bandGainSpanDecibels * blockValues.masterMix : bandGainSpanDecibels;
    const float masterInputValue = handles.masterInput->load();
    blockValues.inputGain = gainFromNormalisedDecibels (masterInputValue, masterInputSpan);
    // The pipeline scales its input before the crossover, so the dry sum needs the opposite gain.
    blockValues.dryGain = gainFromNormalisedDecibels (-masterInputValue, masterInputSpan);
    blockValues.inputAutoCompGain = isOn (handles.masterInputAutoComp) ? blockValues.dryGain : 1.0f;
    blockValues.outputGain = gainFromNormalisedDecibels (handles.masterOutput->load(), bandGainSpanDecibels);

    auto cutoffHertz = [this] (ParameterHandles::Value value)
    {
        return limitedCutoff (cutoffRange.convertFrom0to1 (value->load()), processingSampleRate);
    };

    const float low = cutoffHertz (handles.lowBandCutoff);
    const float mid = cutoffHertz (handles.midBandCutoff);
    const float high = cutoffHertz (handles.highBandCutoff);

    // The parameter asks for the softer slope, hence the inverted test.
    const bool steep = handles.softerMultibandSlope->load() == 0.0f;
    blockValues.activeBandCount = static_cast<int> (handles.numBands->load());
    crossover.setParameters (low, mid, high, blockValues.activeBandCount, steep, isOn (handles.linearPhase));
}
