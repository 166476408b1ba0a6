#include "kit/FrequencyVisualizer.h"

#include "common/FrequencyRange.h"

#include <algorithm>
#include <cmath>

namespace QM
{
    juce::Array<float> createHannWindow (int count)
    {
        juce::Array<float> window;
        window.resize (std::max (0, count));
        const auto denominator = (float) (count - 1);
        float sum = 0.0f;

        for (int k = 0; k < count; ++k)
        {
            const float value = 0.5f - 0.5f * std::cos ((float) (2 * k) * 3.1415927f / denominator);
            window.set (k, value);
            sum += value;
        }

        // One or two values make a window of zeros (or of 0 / 0), which cannot be scaled
        // to its count; a flat window of ones sums to it.
        if (! (sum > 0.0f))
        {
            window.fill (1.0f);
            return window;
        }

        const float scale = (float) count / sum;

        for (auto& value : window)
            value *= scale;

        return window;
    }

    //==============================================================================
    namespace
    {
        constexpr float smallestMagnitude = 0.0000158f;
        constexpr float tiltPerOctaveDb = 3.5f;
        constexpr int pathSteps = 500;

        float decibels (float magnitude)
        {
            return 20.0f * std::log10 (std::max (magnitude, smallestMagnitude));
        }

        // A bin position as a whole bin, limited so that the bins beside it stay within int
        // at any positive rate.
        int wholeBin (float binPosition)
        {
            return (int) juce::jlimit (0.0f, (float) (1 << 30), binPosition);
        }
    }

    FrequencyVisualizer::Analyser::Analyser (float floor, float top)
        : sampleWindow ((size_t) fftSize, 0.0f),
          levels ((size_t) fftSize, 0.0f),
          tiltDb ((size_t) fftSize, 0.0f),
          fftBuffer ((size_t) fftSize, 0.0f),
          window (createHannWindow (fftSize)),
          floorDb (floor),
          topDb (top)
    {
    }

    FrequencyVisualizer::FrequencyVisualizer (SampleSource source, float referenceRate,
                                              float decayPerReference, float floorDb, float topDb)
        : sampleSource (std::move (source)),
          decayPerReferenceFrame (decayPerReference),
          decayPerFrame (decayPerReference),
          referenceFrameRate (referenceRate),
          analyser (floorDb, topDb)
    {
        setInterceptsMouseClicks (false, false);
        setSampleRate (44100.0f);
        setFrameRate (referenceFrameRate);
    }

    FrequencyVisualizer::~FrequencyVisualizer() = default;

    void FrequencyVisualizer::setFrameRate (float framesPerSecond)
    {
        decayPerFrame = decayPerReferenceFrame * referenceFrameRate / framesPerSecond;
    }

    void FrequencyVisualizer::setSampleRate (float sampleRate)
    {
        auto& a = analyser;
        const auto size = (float) fftSize;

        a.binRange = makeFrequencyRange (size * 20.0f / sampleRate, size * 20000.0f / sampleRate);
        a.binWidthHz = sampleRate / size;
        a.firstBin = a.binRange.convertFrom0to1 (0.0f);
        a.lastBin = a.binRange.convertFrom0to1 (1.0f);
        // One bin past 20 kHz, but never past the last level: below about 20 kHz of sample
        // rate the top of the axis lies beyond the transform's bins.
        a.lastUpdatedBin = (int) std::min (a.lastBin + 1.0f, (float) (fftSize - 1));
        // Bin 0 has a tilt of minus infinity: it stays at the floor.
        for (int k = 0; k < fftSize; ++k)
            a.tiltDb[(size_t) k] = tiltPerOctaveDb * std::log2 ((float) k * a.binWidthHz / 1000.0f);

        a.firstBinProportion = a.binRange.convertTo0to1 (a.firstBin + 1.0f);
        a.lastBinProportion = a.binRange.convertTo0to1 (a.lastBin - 1.0f);
        resized();
    }

    void FrequencyVisualizer::resized()
    {
        const auto bounds = getLocalBounds().toFloat();
        const float thickness = bounds.getHeight() / thicknessDivisor;

        curveArea = { thickness * 0.5f, thickness * 0.5f,
                      std::max (0.0f, bounds.getWidth() - thickness),
                      std::max (0.0f, bounds.getHeight() - thickness) };
        strokeType.setStrokeThickness (thickness);

        curveWidth = curveArea.getWidth();
        curveHeight = curveArea.getHeight();
        pointSpacing = curveWidth / (float) pathSteps;
        minPointSpacing = curveWidth / spacingDivisor;
        analyser.firstBinPixels = curveWidth * analyser.firstBinProportion;
        analyser.lastBinPixels = curveWidth - curveWidth * analyser.lastBinProportion;
    }

    //==============================================================================
    void FrequencyVisualizer::update()
    {
        drainSamples();

        auto& a = analyser;
        const auto oldest = a.sampleWindow.begin() + a.writePosition;
        const auto afterOldest = std::copy (oldest, a.sampleWindow.end(), a.fftBuffer.begin());
        std::copy (a.sampleWindow.begin(), oldest, afterOldest);
        juce::FloatVectorOperations::multiply (a.fftBuffer.data(), a.window.getRawDataPointer(),
                                               std::min (fftSize, a.window.size()));

        a.transform.computeMagnitudes (a.fftBuffer.data());
        updateLevels();
        repaint();
    }

    void FrequencyVisualizer::drainSamples()
    {
        auto& a = analyser;
        float sample = 0.0f;

        while (sampleSource (sample))
        {
            a.sampleWindow[(size_t) a.writePosition] = sample;
            a.writePosition = (a.writePosition + 1) & (fftSize - 1);
        }
    }

    void FrequencyVisualizer::updateLevels()
    {
        auto& a = analyser;
        const float fullScaleDb = decibels ((float) fftSize);
        const float span = a.topDb - a.floorDb;

        for (int k = 0; k <= a.lastUpdatedBin; ++k)
        {
            const float level = decibels (a.fftBuffer[(size_t) k]) - fullScaleDb + a.tiltDb[(size_t) k];
            const float normalised = (juce::jlimit (a.floorDb, a.topDb, level) - a.floorDb) / span;

            // Rises at once, falls at the decay rate, but never below what the bin reads now:
            // a level that holds is drawn where it is, frame after frame.
            auto& shown = a.levels[(size_t) k];
            shown = juce::jlimit (0.0f, 1.0f, std::max (normalised, shown - decayPerFrame));
        }
    }

    //==============================================================================
    void FrequencyVisualizer::paint (juce::Graphics& g)
    {
        const auto path = createCurvePath();
        g.setColour (curveColour);
        g.strokePath (path, strokeType);
    }

    juce::Path FrequencyVisualizer::createCurvePath()
    {
        juce::Path path;

        // No width, no step along it: nothing to draw.
        if (! (pointSpacing > 0.0f))
            return path;

        const float left = curveArea.getX();
        const float right = left + curveWidth;

        // The last step lands on the right edge itself, where the top span's peak stands.
        for (int step = 0; step <= pathSteps; ++step)
        {
            const float x = step == pathSteps ? right : left + (float) step * pointSpacing;
            const float y = curveYAt (x, (x - left) / curveWidth);

            if (step == 0)
                path.startNewSubPath (left, y);
            else
                path.lineTo (x, y);
        }

        analyser.curveStart = true;
        return path;
    }

    float FrequencyVisualizer::binToX (float binPosition) const
    {
        const auto& a = analyser;
        const float left = curveArea.getX();

        if (binPosition < a.firstBin)
            return left - (a.firstBin - binPosition) * a.firstBinPixels;

        if (binPosition > a.lastBin)
            return left + curveWidth + (binPosition - a.lastBin) * a.lastBinPixels;

        return left + curveWidth * a.binRange.convertTo0to1 (binPosition);
    }

    // Limited before the conversion: at a rate of a few hertz positions exceed any int.
    int FrequencyVisualizer::levelIndex (double binPosition)
    {
        return (int) juce::jlimit (0.0, (double) (fftSize - 1), binPosition);
    }

    float FrequencyVisualizer::levelAt (float binPosition) const
    {
        return analyser.levels[(size_t) levelIndex (binPosition)];
    }

    float FrequencyVisualizer::singleBinY (float binPosition)
    {
        analyser.lastBinPosition = binPosition;
        return curveArea.getY() + curveHeight - curveHeight * levelAt (binPosition);
    }

    // The largest level from two positions past the last one read up to the first
    // position beyond the span's end, so that no narrow peak between points is lost.
    float FrequencyVisualizer::peakY (float lastPositionOfSpan)
    {
        auto& a = analyser;
        float peak = 0.0f;
        // Counted in whole steps over the levels there are: past 2^24 a float position
        // stepped by one stands still, and every position past the last level reads it.
        const double steps = std::floor ((double) lastPositionOfSpan - (double) a.lastBinPosition);

        if (steps >= 1.0)
            for (int index = levelIndex (a.lastBinPosition + 2.0), last = levelIndex (a.lastBinPosition + 1.0 + steps);
                 index <= last; ++index)
                peak = std::max (peak, a.levels[(size_t) index]);

        a.lastBinPosition = lastPositionOfSpan;
        return curveArea.getY() + curveHeight - curveHeight * peak;
    }

    void FrequencyVisualizer::advanceControlPoints (int bin)
    {
        auto& points = analyser.controlPoints;
        points[0] = points[1];
        points[1] = points[2];
        points[2] = points[3];

        const float nextBinX = binToX ((float) (bin + 2));

        if (nextBinX - points[2].x < minPointSpacing)
        {
            // Bins crowd together here: space the points and let each carry its span's peak.
            // A span reaching past the axis ends at its right edge, so that its peak is drawn.
            const float left = curveArea.getX();
            const float x = juce::jlimit (left, left + curveWidth, points[2].x + minPointSpacing);
            points[3] = { x, peakY (analyser.binRange.convertFrom0to1 ((x - left) / curveWidth)) };
        }
        else
        {
            points[3] = { nextBinX, singleBinY ((float) (bin + 2)) };
        }
    }

    float FrequencyVisualizer::curveYAt (float x, float proportion)
    {
        auto& a = analyser;
        auto& points = a.controlPoints;
        const int bin = wholeBin (a.binRange.convertFrom0to1 (proportion));

        if (a.curveStart)
        {
            a.curveStart = false;
            const auto pointAt = [this] (int b) { return juce::Point<float> { binToX ((float) b), singleBinY ((float) b) }; };
            points[1] = pointAt (bin);
            points[0] = pointAt (bin - 1);
            points[2] = pointAt (bin + 1);
            points[3] = pointAt (bin + 2);
        }
        else if (x > points[2].x)
        {
            advanceControlPoints (bin);
        }

        // Uniform Catmull-Rom spline through P1 and P2. Far up the bins (at a rate of a
        // fraction of a hertz) neighbouring bins share one float position and one x.
        const float gap = points[2].x - points[1].x;
        const float t = gap > 0.0f ? (x - points[1].x) / gap : 1.0f;
        const float t2 = t * t, t3 = t2 * t;
        const float y = 0.5f * ((-t3 + 2.0f * t2 - t) * points[0].y
                                + (3.0f * t3 - 5.0f * t2 + 2.0f) * points[1].y
                                + (-3.0f * t3 + 4.0f * t2 + t) * points[2].y
                                + (t3 - t2) * points[3].y);

        return juce::jlimit (0.0f, curveHeight, y);
    }
}
