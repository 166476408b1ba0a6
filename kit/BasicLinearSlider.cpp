/*
 * Draws a slider in a custom look and bundles the slider, its look and an optional parameter
 * binding in one component. JUCE calls drawLinearSlider when the slider paints; it works out the
 * geometry afresh from the slider's size and value and hands a proportion to the vertical or
 * horizontal drawing. Both paint back to front: track, value bar, shadow, thumb. Colours and the
 * attached flag live in the look, so a change to them shows at the next paint.
 */
#include "kit/BasicLinearSlider.h"

namespace QM
{
    namespace
    {
        // The round caps reach half the thickness beyond each end, so the track's callers pull its
        // ends in by that much to stay inside the slider.
        void strokeRoundedLine (juce::Graphics& g, juce::Line<float> line, float thickness)
        {
            juce::Path path;
            path.startNewSubPath (line.getStart());
            path.lineTo (line.getEnd());
            g.strokePath (path, { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
        }

        // Position of the value in its range, ignoring any skew.
        float linearProportion (const juce::Slider& slider)
        {
            const auto minimum = slider.getMinimum();
            const auto span = slider.getMaximum() - minimum;
            // An empty range gives 0 instead of a division by zero. In a range of 20 to 120, the
            // value 70 gives 50 / 100 = 0.5.
            return span > 0.0 ? (float) ((slider.getValue() - minimum) / span) : 0.0f;
        }
    }

    BasicLinearSlider::LinearSlidersLook::LinearSlidersLook() = default;
    BasicLinearSlider::LinearSlidersLook::~LinearSlidersLook() = default;

    // The area and positions passed in are ignored, since JUCE's position includes the skew. Any
    // style but LinearVertical is drawn horizontally.
    void BasicLinearSlider::LinearSlidersLook::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                                                 juce::Slider::SliderStyle style, juce::Slider& slider)
    {
        const auto width = juce::jmax (0.0f, (float) slider.getWidth());
        const auto height = (float) slider.getHeight();
        const auto proportion = linearProportion (slider);

        if (style == juce::Slider::LinearVertical)
            drawVertical (g, width, height, proportion);
        else
            drawHorizontal (g, width, height, proportion);
    }

    void BasicLinearSlider::LinearSlidersLook::drawVertical (juce::Graphics& g, float width, float height, float proportion) const
    {
        const auto margin = width / marginDivisor;
        const auto length = juce::jmax (0.0f, height - margin);
        const auto track = width / trackThicknessDivisor;
        const auto centreX = width / 2.0f;

        g.setColour (trackColour);
        strokeRoundedLine (g, { centreX, track / 2.0f, centreX, length - track / 2.0f }, track);

        // The thumb is width / 2 high and travels the rest of the length. At 70 by 220 with a
        // margin divisor of 7, length is 210: proportion 0 puts the top at 175, 0.5 at 87.5 and 1
        // at 0.
        const auto thumbTop = length - ((length - width / 2.0f) * proportion + width / 2.0f);
        // Runs from the middle of the track to the thumb's centre, attached or not.
        drawValueBar (g, { centreX, length / 2.0f, centreX, thumbTop + width / 4.0f }, barThicknessFactor * track);

        const auto outline = (width / 2.0f) / 3.7f;
        // The shadow is the thumb's outline moved down by the margin, which is why length leaves
        // that strip free. The body is inset by half the outline, because the stroke is centred on
        // its edge.
        drawThumb (g,
                   { 0.0f, thumbTop + margin, width, width / 2.0f },
                   { outline / 2.0f, thumbTop + outline / 2.0f,
                     juce::jmax (0.0f, width - outline), juce::jmax (0.0f, width / 2.0f - outline) },
                   width / 6.0f, outline);
    }

    void BasicLinearSlider::LinearSlidersLook::drawHorizontal (juce::Graphics& g, float width, float height, float proportion) const
    {
        const auto margin = height / marginDivisor;
        // Here length is the thumb's height, across the direction of travel, not the length of the
        // track.
        const auto length = juce::jmax (0.0f, height - margin);
        const auto track = length / trackThicknessDivisor;
        const auto centreY = length / 2.0f;

        g.setColour (trackColour);
        strokeRoundedLine (g, { track / 2.0f, centreY, width - track / 2.0f, centreY }, track);

        const auto thumbLeft = proportion * (width - length / 2.0f);
        // At 200 by 70, length is 60 and proportion 0.5 puts thumbLeft at 85 and the thumb's
        // centre at 100, which is width / 2, so an attached bar has no length there.
        const auto barStart = parameterAttached ? width / 2.0f : track / 2.0f;
        drawValueBar (g, { barStart, centreY, thumbLeft + length / 4.0f, centreY }, barThicknessFactor * track);

        const auto outline = (length / 2.0f) / 3.7f;
        drawThumb (g,
                   { thumbLeft, margin, length / 2.0f, length },
                   { thumbLeft + outline / 2.0f, outline / 2.0f,
                     juce::jmax (0.0f, length / 2.0f - outline), juce::jmax (0.0f, length - outline) },
                   length / 6.0f, outline);
    }

    void BasicLinearSlider::LinearSlidersLook::drawValueBar (juce::Graphics& g, juce::Line<float> bar, float thickness) const
    {
        g.setColour (thumbColour);

        // A flat end stops exactly at the bar's start, where a round cap would reach past the
        // centre.
        if (parameterAttached)
            g.drawLine (bar, thickness);
        else
            strokeRoundedLine (g, bar, thickness);
    }

    void BasicLinearSlider::LinearSlidersLook::drawThumb (juce::Graphics& g, juce::Rectangle<float> shadow,
                                                          juce::Rectangle<float> body, float corner, float outline) const
    {
        g.setColour (trackColour.withAlpha ((juce::uint8) 0x33));
        g.fillRoundedRectangle (shadow, corner);

        g.setColour (thumbColour);
        g.fillRoundedRectangle (body, corner);
        g.setColour (trackColour);
        g.drawRoundedRectangle (body, corner, outline);
    }

    BasicLinearSlider::BasicLinearSlider (bool vertical, float trackThicknessDivisor)
    {
        addAndMakeVisible (slider);
        slider.setSliderStyle (vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        look.trackThicknessDivisor = trackThicknessDivisor;
        slider.setLookAndFeel (&look);
    }

    // The slider is destroyed before the look, so it need not be detached from it here.
    BasicLinearSlider::~BasicLinearSlider() = default;

    void BasicLinearSlider::resized()
    {
        slider.setBounds (getLocalBounds());
    }

    void BasicLinearSlider::setTrackColours (const juce::Colour& trackColour, const juce::Colour& thumbColour)
    {
        look.trackColour = trackColour;
        look.thumbColour = thumbColour;
    }

    void BasicLinearSlider::attachToParameter (juce::RangedAudioParameter& parameter)
    {
        look.parameterAttached = true;
        // Released first, because the assignment alone would build the new binding while the old
        // one was still bound to the slider.
        attachment.reset();
        attachment = std::make_unique<SliderBinding> (parameter, slider);
    }
}
