/*
 * Lays out the distortion curves in a grid of fixed-size cells and draws them into a new image.
 * paint works out the image size and the place of each cell, hands the plot area to paintCell and
 * writes the label below it. paintCell scales a curve by its largest magnitude, so plots of curves
 * beyond +-1 differ in vertical scale.
 */
#include "CurveGrid.h"

#include "kit/UIFont.h"

namespace
{
    const juce::Colour background { 0xfff4f1ea };
    const juce::Colour plotBackground { 0xffffffff };
    const juce::Colour guide { 0xffd3cfc6 };
    const juce::Colour unitGuide { 0xffe6b9a6 };
    const juce::Colour curveColour { 0xff1d3557 };
    const juce::Colour text { 0xff222222 };
}

juce::Image CurveGrid::paint() const
{
    // Rounded up, so that a last row that is only partly filled still gets its space: 13 curves in
    // 6 columns give (13 + 5) / 6 = 3 rows.
    const int rows = (distortionCurveCount + columns - 1) / columns;
    const int cellWidth = plotSize + margin;
    const int cellHeight = plotSize + labelHeight + margin;
    // Each cell brings the margin to its right and below; the extra one is for the left and top
    // edges. Six columns make 6 * 232 + 12 = 1404 pixels.
    juce::Image image (juce::Image::ARGB, columns * cellWidth + margin, rows * cellHeight + margin, true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);

    const auto names = allDistortionCurveNames();
    for (int index = 0; index < distortionCurveCount; ++index)
    {
        // Index 7 falls in column 1, row 1, so its cell starts at x = 12 + 232 = 244 and y = 12 +
        // 262 = 274.
        const auto cell = juce::Rectangle<int> (margin + (index % columns) * cellWidth, margin + (index / columns) * cellHeight,
                                                plotSize, plotSize + labelHeight);
        paintCell (g, cell.withHeight (plotSize).toFloat(), distortionCurves[(size_t) index]);

        g.setColour (text);
        g.setFont (QM::getUIFont ((float) labelHeight * 0.55f));
        g.drawText (juce::String (index + 1) + "  " + names[index], cell.withTrimmedTop (plotSize), juce::Justification::centred);
    }
    return image;
}

void CurveGrid::paintCell (juce::Graphics& g, juce::Rectangle<float> plot, const DistortionCurve& curve)
{
    // Curves within [-1, 1] share one scale, with a little room so that +-1 stays off the frame;
    // a larger one is shrunk to fit, and the unit lines show by how much.
    const float range = juce::jmax (1.0f, largestMagnitude (curve)) * 1.08f;
    const auto xAt = [plot] (int k) { return plot.getX() + plot.getWidth() * (float) k / (float) DistortionCurve::lastIndex; };
    // Image y grows downwards, hence the minus. With a range of 1.08, the value 1 lies 110 / 1.08,
    // about 102 pixels, above the centre of a 220-pixel plot; for a curve that peaks at 2 it lies
    // about 51 above.
    const auto yAt = [plot, range] (float y) { return plot.getCentreY() - y / range * plot.getHeight() * 0.5f; };

    g.setColour (plotBackground);
    g.fillRect (plot);
    g.setColour (guide);
    g.drawHorizontalLine ((int) plot.getCentreY(), plot.getX(), plot.getRight());
    g.drawVerticalLine ((int) plot.getCentreX(), plot.getY(), plot.getBottom());
    // Short ticks at the tenths of the width, without the two ends, which the frame marks.
    for (int step = 1; step < 10; ++step)
        g.drawVerticalLine ((int) (plot.getX() + plot.getWidth() * (float) step / 10.0f), plot.getBottom() - 4.0f, plot.getBottom());
    if (largestMagnitude (curve) > 1.0f)
    {
        g.setColour (unitGuide);
        g.drawHorizontalLine ((int) yAt (1.0f), plot.getX(), plot.getRight());
        g.drawHorizontalLine ((int) yAt (-1.0f), plot.getX(), plot.getRight());
    }

    juce::Path path;
    path.startNewSubPath (xAt (0), yAt (curve.values[0]));
    for (int k = 1; k <= DistortionCurve::lastIndex; ++k)
        path.lineTo (xAt (k), yAt (curve.values[(size_t) k]));

    g.saveState();
    // Keeps the thick stroke inside the plot. The state is restored before the frame is drawn, so
    // the clip does not cut into it.
    g.reduceClipRegion (plot.toNearestInt());
    g.setColour (curveColour);
    g.strokePath (path, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.restoreState();

    g.setColour (guide.darker (0.3f));
    g.drawRect (plot, 1.0f);
}

float CurveGrid::largestMagnitude (const DistortionCurve& curve)
{
    // Zero for a curve that is flat at zero; paintCell raises the range to at least 1, so it never
    // divides by zero.
    float largest = 0.0f;
    for (float y : curve.values)
        largest = juce::jmax (largest, std::abs (y));
    return largest;
}
