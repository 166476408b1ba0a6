/*
 * Builds the logo as two vector shapes in a common 320 x 100 frame and lays it out above a strip
 * with two links and a bar. The shapes are made in artwork units and scaled at paint time into
 * logoArea, which resized works out along with the link bounds. Painting therefore relies on a
 * layout having run first, and both shapes stay aligned because they are fitted to the same
 * rectangle.
 */
#include "kit/QMLogo.h"

#include "kit/MakerWebSite.h"
#include "kit/PathShapes.h"
#include "kit/UIFont.h"

#include <cmath>

namespace QM
{
    namespace
    {
        // The artwork's frame, in its own units: a ringed "Q" and an "M", with a
        // dot and a soft-clipped wave in the second colour.
        const juce::Rectangle<float> artworkFrame { 0.0f, 0.0f, 320.0f, 100.0f };

        // Each shape carries the frame's corners as empty sub-paths, so that fitting
        // either shape alone into a box puts it where it lies in the common frame.
        juce::Path inArtworkFrame (juce::Path shape)
        {
            shape.startNewSubPath (artworkFrame.getTopLeft());
            shape.startNewSubPath (artworkFrame.getBottomRight());
            return shape;
        }
    }

    // Strokes are turned into outlines so that one fill paints them all. The ring's centre line
    // runs from 7 to 93, and half its 14 unit stroke on either side makes it fill the frame's
    // height from 0 to 100. The tail crosses that centre line near (80, 80).
    juce::Path QMLogo::makeMainShape()
    {
        juce::Path ring;
        ring.addEllipse (7.0f, 7.0f, 86.0f, 86.0f);

        juce::Path tail;
        tail.startNewSubPath (68.0f, 68.0f);
        tail.lineTo (90.0f, 90.0f);

        juce::Path letterM;
        letterM.startNewSubPath (128.0f, 93.0f);
        letterM.lineTo (128.0f, 7.0f);
        letterM.lineTo (166.0f, 58.0f);
        letterM.lineTo (204.0f, 7.0f);
        letterM.lineTo (204.0f, 93.0f);

        juce::Path shape (strokedPath (ring, 14.0f));
        shape.addPath (strokedPath (tail, 13.0f));
        shape.addPath (strokedPath (letterM, 14.0f));
        return inArtworkFrame (shape);
    }

    juce::Path QMLogo::makeSecondShape()
    {
        juce::Path shape;
        shape.addEllipse (37.0f, 37.0f, 26.0f, 26.0f);

        // One period of a sine driven into a soft clip.
        juce::Path wave;
        constexpr int steps = 48;

        // Includes both ends, so 49 points cover the full period from x 232 to x 313.
        for (int i = 0; i <= steps; ++i)
        {
            const auto phase = juce::MathConstants<float>::twoPi * (float) i / (float) steps;
            // Dividing by tanh (2.5) brings the peaks back to exactly 1. At i = 12 the sine is 1,
            // so the point is (252.25, 10); y is subtracted because it grows downwards.
            const auto clipped = std::tanh (2.5f * std::sin (phase)) / std::tanh (2.5f);
            const juce::Point<float> point { 232.0f + 81.0f * (float) i / (float) steps, 50.0f - 40.0f * clipped };

            if (i == 0)
                wave.startNewSubPath (point);
            else
                wave.lineTo (point);
        }

        shape.addPath (strokedPath (wave, 10.0f));
        return inArtworkFrame (shape);
    }

    // homeLink has no text and so draws nothing, yet it still takes clicks over the logo.
    QMLogo::QMLogo (const juce::String& updatePageAddress)
        : updateLink ("Update", juce::URL (updatePageAddress)),
          bugReportLink ("Bug Report", juce::URL (makerWebSite() + "/bug-report")),
          homeLink ("", juce::URL (makerWebSite()))
    {
        addAndMakeVisible (updateLink);
        addAndMakeVisible (bugReportLink);
        addAndMakeVisible (homeLink);
    }

    QMLogo::~QMLogo() = default;

    void QMLogo::resized()
    {
        const auto width = getWidth();
        const auto height = getHeight();
        localArea = getLocalBounds();

        // Both bands are cut from copies, and each removal shrinks what is left. At 200 x 100 the
        // strip is 23 high and "Update" 78 wide, leaving 122; the bar is 3 wide, from y 79 and 19
        // high, and "Bug Report" gets the last 119.
        auto logoBand = localArea;
        auto strip = logoBand.removeFromBottom (juce::jmin (height, (int) ((float) height / stripDivisor)));
        const auto stripHeight = strip.getHeight();

        updateArea = strip.removeFromLeft (juce::jmin (width, (int) ((float) width / linkWidthDivisor)));

        const auto rest = strip.getWidth();
        const auto barWidth = juce::jmin (rest, (int) ((float) rest / dividerWidthDivisor));
        const auto barInset = (int) ((float) stripHeight / dividerInsetDivisor);
        dividerArea = juce::Rectangle<int> (updateArea.getRight(), height - stripHeight + barInset,
                                            juce::jmax (0, barWidth), juce::jmax (0, stripHeight - 2 * barInset))
                          .toFloat();
        bugReportArea = strip.withTrimmedLeft (barWidth);

        // Taken from logoBand after the strip was cut off, so the vertical margin follows the
        // logo's own height, here 77 / 4.5 = 17.1.
        const auto marginX = (float) width / logoMarginXDivisor;
        const auto marginY = (float) logoBand.getHeight() / logoMarginYDivisor;
        logoArea = logoBand.toFloat().reduced (marginX, marginY);
        homeLink.setBounds (logoArea.toNearestInt());

        // The size comes from the strip's height, and passing false below stops the links from
        // replacing it with one of their own.
        const auto linkFont = getUIFont ((float) updateArea.getHeight() / linkFontDivisor);
        updateLink.setFont (linkFont, false, juce::Justification::centred);
        bugReportLink.setFont (linkFont, false, juce::Justification::centred);
        updateLink.setBounds (updateArea);
        bugReportLink.setBounds (bugReportArea);
    }

    void QMLogo::paint (juce::Graphics& g)
    {
        g.setColour (accentColour);
        g.fillPath (fittedPath (makeSecondShape(), logoArea));
        g.setColour (textColour);
        g.fillPath (fittedPath (makeMainShape(), logoArea));

        juce::Path bar;
        bar.startNewSubPath (dividerArea.getCentreX(), dividerArea.getY());
        bar.lineTo (dividerArea.getCentreX(), dividerArea.getBottom());
        // The rounded ends reach half the bar's width beyond dividerArea at top and bottom.
        g.strokePath (bar, juce::PathStrokeType (dividerArea.getWidth(), juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));

        // Children are painted after their parent, so the links use these colours in the same
        // pass.
        updateLink.setColour (juce::HyperlinkButton::textColourId, textColour);
        bugReportLink.setColour (juce::HyperlinkButton::textColourId, textColour);
    }
}
