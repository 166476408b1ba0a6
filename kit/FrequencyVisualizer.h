#pragma once

#include "kit/SpectrumTransform.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace QM
{
    // The symmetric Hann window of count values, scaled so that the values sum to count.
    juce::Array<float> createHannWindow (int count);

    // A spectrum curve: pulls mono samples through a callback, keeps the last 8192 of
    // them, and on every update shows their windowed spectrum from 20 Hz to 20 kHz on a
    // logarithmic axis, tilted by 3.5 dB per octave around 1 kHz, rising at once and
    // falling at a fixed rate per second. Message thread only; lets mouse clicks through.
    class FrequencyVisualizer : public juce::Component
    {
    public:
        // Writes one sample and returns true, or returns false when none is waiting.
        using SampleSource = std::function<bool (float&)>;

        static constexpr int fftOrder = 13;
        static constexpr int fftSize = 1 << fftOrder;

        // A level falls by decayPerReferenceFrame per frame at referenceFrameRate frames per
        // second; levels are shown over floorDb to topDb.
        FrequencyVisualizer (SampleSource sampleSource, float referenceFrameRate,
                             float decayPerReferenceFrame, float floorDb, float topDb);
        ~FrequencyVisualizer() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        // One analysis frame: drains the source, transforms the window, updates the levels, repaints.
        void update();
        void setFrameRate (float framesPerSecond);
        // Maps the stored levels onto the bins of the new rate (which must be positive) and lays out again.
        void setSampleRate (float sampleRate);

        // The curve that paint strokes, in local coordinates; empty while there is no width to draw in.
        juce::Path createCurvePath();

        // Analysis state, readable for tests and pictures.
        struct Analyser
        {
            Analyser (float floorDb, float topDb);

            // The last fftSize samples as a ring; the oldest sits at writePosition.
            std::vector<float> sampleWindow;
            int writePosition = 0;
            std::vector<float> levels;    // per bin, normalised to 0..1
            std::vector<float> tiltDb;    // per bin, 3.5 dB per octave from 1 kHz at the current rate
            std::vector<float> fftBuffer; // fftSize samples in, magnitudes out
            SpectrumTransform transform { fftOrder };
            juce::Array<float> window;
            juce::NormalisableRange<float> binRange; // proportion of the width <-> bin position
            float binWidthHz = 0.0f;
            float floorDb, topDb;
            float firstBin = 0.0f;           // bin position of 20 Hz
            float lastBin = 0.0f;            // bin position of 20 kHz
            int lastUpdatedBin = 0;          // the last bin each frame updates
            float firstBinProportion = 0.0f; // proportion of firstBin + 1
            float lastBinProportion = 0.0f;  // proportion of lastBin - 1
            float firstBinPixels = 0.0f;     // width of one bin beyond the left end
            float lastBinPixels = 0.0f;      // width of one bin beyond the right end
            std::array<juce::Point<float>, 4> controlPoints {};
            bool curveStart = true;
            float lastBinPosition = 0.0f;
        };

        const Analyser& getAnalyser() const noexcept { return analyser; }
        float getDecayPerFrame() const noexcept { return decayPerFrame; }
        juce::Rectangle<float> getCurveArea() const noexcept { return curveArea; }
        float getLineThickness() const noexcept { return strokeType.getStrokeThickness(); }

        juce::Colour curveColour { 0xFF000000 };
        float spacingDivisor = 50.0f;   // smallest control-point distance = curve width / this
        float thicknessDivisor = 30.0f; // line thickness = height / this

    private:
        void drainSamples();
        void updateLevels();
        float binToX (float binPosition) const;
        float singleBinY (float binPosition);
        float peakY (float lastPositionOfSpan);
        static int levelIndex (double binPosition);
        float levelAt (float binPosition) const;
        float curveYAt (float x, float proportion);
        void advanceControlPoints (int bin);

        SampleSource sampleSource;
        juce::Rectangle<float> curveArea;
        float curveWidth = 0.0f, curveHeight = 0.0f;
        float pointSpacing = 0.0f;
        float decayPerReferenceFrame;
        float decayPerFrame;
        float referenceFrameRate;
        float minPointSpacing = 0.0f;
        juce::PathStrokeType strokeType { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
        Analyser analyser;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyVisualizer)
    };
}
