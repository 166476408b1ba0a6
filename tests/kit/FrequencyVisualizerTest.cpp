/*
 * Checks the path from audio samples to the drawn spectrum curve. The fixture queues samples, and
 * one update lets the visualiser pull them through a callback, analyse its window and adjust a
 * level from 0 to 1 per bin. Tests then read those levels, or the points of the path made from
 * them, and compare them with values from the helpers' formulas. Later tests try narrow sizes,
 * extreme sample rates and steady input.
 */
#include "kit/FrequencyVisualizer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <deque>
#include <future>
#include <thread>
#include <vector>

namespace
{
    constexpr int size = QM::FrequencyVisualizer::fftSize;
    constexpr double twoPi = 6.283185307179586;

    // A visualiser with the spectrum display's settings, fed from a list of samples.
    struct Fixture
    {
        Fixture()
        {
            visualizer.spacingDivisor = 150.0f;
            visualizer.thicknessDivisor = 40.0f;
            visualizer.setSize (728, 120);
        }

        void feed (const std::vector<float>& samples)
        {
            pending.insert (pending.end(), samples.begin(), samples.end());
            visualizer.update();
        }

        float level (int bin) const { return visualizer.getAnalyser().levels[(size_t) bin]; }

        // Declared before the visualiser, so the queue its callback reads exists first and is
        // destroyed last.
        std::deque<float> pending;
        // At 60 frames a second a level falls by 0.01 a frame, and levels span the 90 dB from -100
        // to -10. The callback returns false on an empty queue and then leaves the sample
        // unwritten.
        QM::FrequencyVisualizer visualizer {
            [this] (float& sample)
            {
                if (pending.empty())
                    return false;

                sample = pending.front();
                pending.pop_front();
                return true;
            },
            60.0f, 0.01f, -100.0f, -10.0f
        };
    };

    // The phase is worked out from n each time instead of being added up, so long signals do not
    // drift. The default count fills one whole window.
    std::vector<float> sine (double frequency, double sampleRate, double amplitude, int count = size)
    {
        std::vector<float> samples ((size_t) count);
        for (int n = 0; n < count; ++n)
            samples[(size_t) n] = (float) (amplitude * std::sin (twoPi * frequency * n / sampleRate));
        return samples;
    }

    std::vector<float> noise (int count = size, float amplitude = 0.5f)
    {
        juce::Random random (7);
        std::vector<float> samples ((size_t) count);
        for (auto& sample : samples)
            sample = amplitude * (2.0f * random.nextFloat() - 1.0f);
        return samples;
    }

    std::vector<float> silence() { return std::vector<float> ((size_t) size, 0.0f); }

    // The amplitude of a sine at a bin centre that reads the given level of the span (0..1).
    double amplitudeForLevel (double hz, double level)
    {
        // Zero at 1 kHz and 3.5 dB more per octave: 10 kHz gets +11.63 dB and 100 Hz gets -11.63
        // dB.
        const double tilt = 3.5 * std::log2 (hz / 1000.0);
        // Runs the level formula backwards: undo the 0 to 1 scaling, add back the 6 dB, take off
        // the tilt. Level 0.6 at 1 kHz is -46 dB, so the sine needs -39.98 dB, an amplitude of
        // about 0.01002.
        return std::pow (10.0, (-100.0 + 90.0 * level + 6.0206 - tilt) / 20.0);
    }

    std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator it (path); it.next();)
            points.push_back ({ it.x1, it.y1 });
        return points;
    }

    // The path's highest point (smallest y) within a horizontal span.
    float highestYBetween (const std::vector<juce::Point<float>>& points, float fromX, float toX)
    {
        float highest = std::numeric_limits<float>::max();
        for (const auto& point : points)
            if (point.x >= fromX && point.x <= toX)
                highest = std::min (highest, point.y);
        return highest;
    }

    // x of a frequency on the curve's logarithmic 20 Hz to 20 kHz axis.
    float xOf (const QM::FrequencyVisualizer& visualizer, float hz)
    {
        const auto area = visualizer.getCurveArea();
        return area.getX() + area.getWidth() * std::log (hz / 20.0f) / std::log (1000.0f);
    }
}

TEST (HannWindow, SmallWindowHasScaledValuesAndLargeOneSumsToItsCount)
{
    // Raw values 0, 0.5, 1, 0.5, 0 sum to 2; scaled by 5 / 2.
    const auto five = QM::createHannWindow (5);
    const float expected[] { 0.0f, 1.25f, 2.5f, 1.25f, 0.0f };
    ASSERT_EQ (five.size(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR (five[k], expected[k], 1e-6f) << k;

    const auto window = QM::createHannWindow (size);
    ASSERT_EQ (window.size(), size);
    double sum = 0.0;
    for (auto value : window)
        sum += value;
    // A sum equal to the count means an average gain of 1, so the window does not change the peak
    // of a sine at a bin centre.
    EXPECT_NEAR (sum, size, 0.05);
    EXPECT_NEAR (window[0], 0.0f, 1e-6f);
    EXPECT_NEAR (window[size / 4], window[size - 1 - size / 4], 1e-4f);
    EXPECT_NEAR (window[size / 2], 2.0f, 1e-3f);
}

// One or two points of a symmetric Hann window leave nothing to scale: two points are both zero,
// so count over sum would divide by zero. Ones are expected instead.
TEST (HannWindow, WindowsTooShortToTaperAreFlat)
{
    EXPECT_TRUE (QM::createHannWindow (0).isEmpty());
    EXPECT_EQ (QM::createHannWindow (1), juce::Array<float> ({ 1.0f }));
    EXPECT_EQ (QM::createHannWindow (2), juce::Array<float> ({ 1.0f, 1.0f }));
}

TEST (FrequencyVisualizer, SineAtBinCentreReadsSixDecibelsBelowItsPeakPlusTheTilt)
{
    // At 40960 Hz each bin is 5 Hz wide, so 100 Hz, 1 kHz and 10 kHz are bin centres.
    constexpr double rate = 40960.0;
    struct Case { double hz, amplitude, expectedDb; };
    // An amplitude of 0.001 is -60 dB. At 1 kHz that reads -66.02 dB, a level of 33.98 / 90 =
    // 0.378; the tilt moves the same sine to 0.248 at 100 Hz and 0.507 at 10 kHz. The full-scale
    // sine is expected exactly at the top, since levels are capped at 1.
    const Case cases[] {
        { 1000.0, 0.001, -60.0 - 6.0206 },
        { 100.0, 0.001, -60.0 - 6.0206 - 11.6265 },
        { 10000.0, 0.001, -60.0 - 6.0206 + 11.6265 },
        { 1000.0, 1.0, -10.0 }, // -6 dB, above the top of the span
    };

    for (const auto& c : cases)
    {
        Fixture fixture;
        fixture.visualizer.setSampleRate ((float) rate);
        fixture.feed (sine (c.hz, rate, c.amplitude));

        const int bin = (int) (c.hz / 5.0);
        EXPECT_NEAR (fixture.level (bin), (c.expectedDb + 100.0) / 90.0, 0.0015) << c.hz << " Hz at " << c.amplitude;
    }
}

TEST (FrequencyVisualizer, LevelsRiseAtOnceAndFallByTheDecayOfTheFrameRate)
{
    struct Case { float framesPerSecond, decay; };
    // The fall per second is 0.6 at all three frame rates, so the fall per frame is 0.01 * 60 /
    // rate: at 30 it is 0.02.
    for (const auto& c : { Case { 60.0f, 0.01f }, Case { 30.0f, 0.02f }, Case { 144.0f, 0.0041667f } })
    {
        Fixture fixture;
        fixture.visualizer.setFrameRate (c.framesPerSecond);
        EXPECT_NEAR (fixture.visualizer.getDecayPerFrame(), c.decay, 1e-6f);

        const int bin = 186; // about 1001 Hz at 44.1 kHz
        fixture.feed (sine (bin * 44100.0 / size, 44100.0, 1.0));
        EXPECT_FLOAT_EQ (fixture.level (bin), 1.0f);

        for (int frame = 1; frame <= 3; ++frame)
        {
            // A full window of zeros pushes the whole sine out, so only the decay decides the
            // level: at 30 frames a second 0.98, 0.96, 0.94.
            fixture.feed (silence());
            EXPECT_NEAR (fixture.level (bin), 1.0f - (float) frame * c.decay, 1e-5f) << c.framesPerSecond;
        }

        // A frame with no new samples analyses the same silent window and keeps falling.
        fixture.visualizer.update();
        EXPECT_NEAR (fixture.level (bin), 1.0f - 4.0f * c.decay, 1e-5f);

        fixture.feed (sine (bin * 44100.0 / size, 44100.0, 1.0));
        EXPECT_FLOAT_EQ (fixture.level (bin), 1.0f);
    }
}

TEST (FrequencyVisualizer, LevelsNeverFallBelowZero)
{
    Fixture fixture;
    fixture.visualizer.setFrameRate (1.0f); // a fall of 0.6 per frame
    fixture.feed (sine (1000.0, 44100.0, 0.001));
    // The sine reads at most about 0.378, so the first fall of 0.6 would already pass zero; the
    // second checks that the level stays there.
    fixture.feed (silence());
    fixture.feed (silence());

    for (int bin = 0; bin < size; ++bin)
        ASSERT_EQ (fixture.level (bin), 0.0f) << bin;
}

TEST (FrequencyVisualizer, SampleRateSetsTheBinsOfTheAxisEndsAndKeepsTheLevels)
{
    Fixture fixture;
    fixture.feed (sine (1000.0, 44100.0, 0.01));
    // A copy, because a reference could end up comparing the levels with themselves below.
    const auto levelsBefore = fixture.visualizer.getAnalyser().levels;

    struct Case { float rate, firstBin, lastBin; };
    // The ends are 20 Hz and 20 kHz divided by the bin width and stay fractional: 20 * 8192 /
    // 44100 = 3.7152. At 8 kHz the top end, 20480, lies far beyond the 8192 bins.
    for (const auto& c : { Case { 44100.0f, 3.7152f, 3715.2f }, Case { 48000.0f, 3.4133f, 3413.3f },
                           Case { 8000.0f, 20.48f, 20480.0f } })
    {
        fixture.visualizer.setSampleRate (c.rate);
        const auto& analyser = fixture.visualizer.getAnalyser();
        EXPECT_NEAR (analyser.firstBin, c.firstBin, 1e-3f) << c.rate;
        EXPECT_NEAR (analyser.lastBin, c.lastBin, 0.05f) << c.rate;
        EXPECT_NEAR (analyser.binWidthHz, c.rate / size, 1e-4f);
        EXPECT_EQ (analyser.levels, levelsBefore);
    }
}

// Every rate a host may run at, above and below the one (about 20 kHz) where 20 kHz
// lies beyond the transform's bins; run under AddressSanitizer by scripts/test.sh.
TEST (FrequencyVisualizer, EveryBinIndexStaysInsideTheArraysAtEveryRate)
{
    struct Case { float rate; int lastUpdatedBin; };
    // The last bin is the 20 kHz position rounded up and capped at size - 1: 20000 * 8192 / 44100
    // = 3715.2 gives 3716, while a rate of 16 kHz would give 10240 and stops at 8191.
    const Case cases[] { { 8000.0f, size - 1 }, { 11025.0f, size - 1 }, { 16000.0f, size - 1 }, { 22050.0f, 7431 },
                         { 44100.0f, 3716 }, { 48000.0f, 3414 }, { 192000.0f, 854 } };

    for (const auto& c : cases)
    {
        Fixture fixture;
        fixture.visualizer.setSampleRate (c.rate);
        fixture.feed (noise());
        fixture.feed (noise (size / 2));

        const auto& analyser = fixture.visualizer.getAnalyser();
        EXPECT_EQ (analyser.lastUpdatedBin, c.lastUpdatedBin) << c.rate;
        ASSERT_EQ (analyser.levels.size(), (size_t) size);

        // Noise lifts every updated bin but 0 Hz; the bins above stay untouched.
        int lifted = 0;
        for (int bin = 1; bin < size; ++bin)
            lifted += fixture.level (bin) > 0.0f ? 1 : 0;
        EXPECT_EQ (lifted, c.lastUpdatedBin) << c.rate;
        EXPECT_EQ (fixture.level (0), 0.0f);

        const auto points = pointsOf (fixture.visualizer.createCurvePath());
        EXPECT_GE (points.size(), 500u) << c.rate;
        EXPECT_LE (points.size(), 501u) << c.rate;
        for (const auto& point : points)
            ASSERT_TRUE (point.y >= 0.0f && point.y <= fixture.visualizer.getCurveArea().getHeight()) << c.rate;
    }
}

TEST (FrequencyVisualizer, PathStepsEvenlyAcrossTheCurveArea)
{
    Fixture fixture;
    fixture.visualizer.setSize (600, 90);
    const auto area = fixture.visualizer.getCurveArea();
    const float thickness = 90.0f / 40.0f;
    EXPECT_FLOAT_EQ (fixture.visualizer.getLineThickness(), thickness);
    EXPECT_EQ (area, juce::Rectangle<float> (thickness / 2, thickness / 2, 600.0f - thickness, 90.0f - thickness));

    const auto points = pointsOf (fixture.visualizer.createCurvePath());
    // Steps of a 500th of the width give 500 points, and one more if rounding lets the last step
    // land within the right edge.
    ASSERT_GE (points.size(), 500u);
    ASSERT_LE (points.size(), 501u);
    EXPECT_FLOAT_EQ (points.front().x, area.getX());
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_NEAR (points[i].x - points[i - 1].x, area.getWidth() / 500.0f, 1e-3f) << i;
    EXPECT_LE (points.back().x, area.getRight());
    EXPECT_GT (points.back().x, area.getRight() - area.getWidth() / 500.0f);
}

TEST (FrequencyVisualizer, SilenceDrawsAFlatLineAtTheCurveHeight)
{
    Fixture fixture;
    fixture.feed (silence());
    const float height = fixture.visualizer.getCurveArea().getHeight();

    for (const auto& point : pointsOf (fixture.visualizer.createCurvePath()))
        ASSERT_FLOAT_EQ (point.y, height);
}

TEST (FrequencyVisualizer, PeaksStandAtTheirFrequencyOnTheLogarithmicAxisWithTheirLevel)
{
    // 100 Hz lies where each bin has points of its own, 10 kHz where control points carry
    // the peak of the many bins they span; both sines read 0.6 of the span.
    struct Case { double hz; };
    for (const auto& c : { Case { 100.0 }, Case { 10000.0 } })
    {
        Fixture fixture;
        // The nearest bin centre replaces the round frequency, so that no level is lost between
        // bins: 100 Hz becomes bin 19, 102.3 Hz.
        const int bin = (int) std::lround (c.hz * size / 44100.0);
        fixture.feed (sine (bin * 44100.0 / size, 44100.0, amplitudeForLevel (bin * 44100.0 / size, 0.6)));

        const auto area = fixture.visualizer.getCurveArea();
        const auto points = pointsOf (fixture.visualizer.createCurvePath());
        const float expectedY = area.getBottom() - area.getHeight() * 0.6f;
        const float x = xOf (fixture.visualizer, (float) (bin * 44100.0 / size));

        EXPECT_NEAR (highestYBetween (points, x - 6.0f, x + 6.0f), expectedY, 0.03f * area.getHeight()) << c.hz;
        // Away from the sine the curve lies far lower.
        EXPECT_GT (highestYBetween (points, x + 40.0f, x + 80.0f), expectedY + 0.2f * area.getHeight()) << c.hz;
        EXPECT_GT (highestYBetween (points, x - 80.0f, x - 40.0f), expectedY + 0.2f * area.getHeight()) << c.hz;
    }
}

TEST (FrequencyVisualizer, NoWidthDrawsNothing)
{
    Fixture fixture;
    fixture.feed (noise());

    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 0, 120), juce::Rectangle<int> (0, 0, 3, 120) })
    {
        fixture.visualizer.setBounds (bounds);
        EXPECT_TRUE (fixture.visualizer.createCurvePath().isEmpty()) << bounds.toString();

        juce::Image image (juce::Image::ARGB, 4, 120, true);
        juce::Graphics g (image);
        fixture.visualizer.paint (g);
    }
}

TEST (FrequencyVisualizer, LetsMouseClicksThrough)
{
    Fixture fixture;
    bool self = true, children = true;
    fixture.visualizer.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

// The last span's peak belongs at the path's end, where the axis reaches 20 kHz.
TEST (FrequencyVisualizer, TonesInTheTopSpanStandAtTheirLevel)
{
    constexpr double rate = 48000.0;
    // Bins 3294 to 3413, 120 tones; 19.3 kHz lies less than 4 pixels before the right edge.
    const int firstBin = (int) std::ceil (19300.0 * size / rate), lastBin = (int) (20000.0 * size / rate);
    juce::StringArray misdrawn;

    for (int bin = firstBin; bin <= lastBin; ++bin)
    {
        Fixture fixture;
        fixture.visualizer.setSampleRate ((float) rate);
        const double hz = bin * rate / size;
        fixture.feed (sine (hz, rate, amplitudeForLevel (hz, 0.6)));

        const auto area = fixture.visualizer.getCurveArea();
        const auto points = pointsOf (fixture.visualizer.createCurvePath());
        const float expectedY = area.getBottom() - area.getHeight() * 0.6f;
        const float highest = highestYBetween (points, xOf (fixture.visualizer, (float) hz) - 6.0f, area.getRight());

        if (std::abs (highest - expectedY) > 0.03f * area.getHeight())
            misdrawn.add (juce::String (hz, 1) + " Hz at y " + juce::String (highest, 1) + " for " + juce::String (expectedY, 1));
    }

    EXPECT_TRUE (misdrawn.isEmpty()) << misdrawn.size() << " of " << lastBin - firstBin + 1 << " tones misdrawn: "
                                     << misdrawn.joinIntoString (", ");
}

// A frame at a few hertz puts the axis beyond 2^24 bins, where a float position
// stepped by one no longer moves.
TEST (FrequencyVisualizer, FramesEndAtSampleRatesOfAFewHertz)
{
    // At 9.5 Hz, 20 kHz is bin 20000 * 8192 / 9.5, about 17.2 million, just past 2^24 = 16.8
    // million.
    for (const float rate : { 9.5f, 5.0f, 1.0f, 0.001f })
    {
        // The frame runs on its own thread, so the test can give up waiting for one that loops
        // forever.
        auto frame = std::async (std::launch::async, [rate]
        {
            Fixture fixture;
            fixture.visualizer.setSampleRate (rate);
            fixture.feed (noise());
            return pointsOf (fixture.visualizer.createCurvePath());
        });

        if (frame.wait_for (std::chrono::seconds (20)) != std::future_status::ready)
        {
            ADD_FAILURE() << "a frame at " << rate << " Hz does not end";
            // A normal return would hang as well, since the destructor of a future from std::async
            // waits for its thread.
            std::quick_exit (1); // the frame's thread cannot be stopped
        }

        const auto points = frame.get();
        EXPECT_GE (points.size(), 500u) << rate;
        for (const auto& point : points)
            ASSERT_TRUE (point.y >= 0.0f && point.y <= 120.0f) << rate;
    }
}

TEST (FrequencyVisualizer, ASteadySineDrawsASteadyCurve)
{
    // A 1 kHz sine that goes on across frames, 800 new samples a frame, at 48 kHz and
    // 60 fps. Once the splash of its onset has left the window and fallen to the floor
    // (100 frames at most), every frame draws the same curve.
    constexpr int frames = 130, settled = 120, perFrame = 800;
    struct Case { double amplitude; };
    for (const auto& c : { Case { 0.1 }, Case { 1.0 } })
    {
        Fixture fixture;
        fixture.visualizer.setSampleRate (48000.0f);
        // One unbroken signal is cut into frames. 800 samples hold 16.67 periods, so the window
        // starts at a different phase in the next frame, and the curve must not show it.
        const auto signal = sine (1000.0, 48000.0, c.amplitude, frames * perFrame);
        std::vector<juce::Point<float>> previous;
        float largestMove = 0.0f;

        for (int frame = 0; frame < frames; ++frame)
        {
            fixture.feed ({ signal.begin() + frame * perFrame, signal.begin() + (frame + 1) * perFrame });
            const auto points = pointsOf (fixture.visualizer.createCurvePath());

            if (frame > settled)
            {
                ASSERT_EQ (points.size(), previous.size());
                for (size_t i = 0; i < points.size(); ++i)
                    largestMove = std::max (largestMove, std::abs (points[i].y - previous[i].y));
            }

            previous = points;
        }

        EXPECT_LT (largestMove, 0.05f) << c.amplitude;
    }
}
