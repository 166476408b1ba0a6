#pragma once

#include "kit/ControlBindings.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace QM
{
    // A linear slider with a thin rounded track, a value bar and a pill-shaped thumb
    // with a soft shadow, optionally attached to a host parameter.
    class BasicLinearSlider : public juce::Component
    {
    public:
        class LinearSlidersLook : public juce::LookAndFeel_V4
        {
        public:
            LinearSlidersLook();
            ~LinearSlidersLook() override;

            // Draws over the whole slider; the thumb follows the value linearly, whatever the skew.
            void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                   float sliderPos, float minSliderPos, float maxSliderPos,
                                   juce::Slider::SliderStyle style, juce::Slider& slider) override;

            juce::Colour trackColour { 0xFFF1F1F1 }; // track, thumb outline, shadow
            juce::Colour thumbColour { 0xFF292929 }; // value bar, thumb fill
            // An attached slider's bar starts at the track's centre and has flat ends.
            bool parameterAttached = false;
            float trackThicknessDivisor = 3.3f; // track thickness = cross size / this
            float marginDivisor = 7.0f;         // margin below thumb and track = cross size / this
            float barThicknessFactor = 1.0f;    // value bar thickness = this * track thickness

        private:
            void drawVertical (juce::Graphics& g, float width, float height, float proportion) const;
            void drawHorizontal (juce::Graphics& g, float width, float height, float proportion) const;
            void drawValueBar (juce::Graphics& g, juce::Line<float> bar, float thickness) const;
            void drawThumb (juce::Graphics& g, juce::Rectangle<float> shadow, juce::Rectangle<float> body,
                            float corner, float outline) const;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearSlidersLook)
        };

        BasicLinearSlider (bool vertical, float trackThicknessDivisor);
        ~BasicLinearSlider() override;

        void resized() override;

        // Stores the colours for the next paint; does not repaint.
        void setTrackColours (const juce::Colour& trackColour, const juce::Colour& thumbColour);

        // Binds the slider to a parameter (range, default on double-click, host
        // notification), replacing any earlier binding.
        void attachToParameter (juce::RangedAudioParameter& parameter);

        // Declared in this order so that the attachment goes before the slider, and the
        // slider before the look it points to.
        LinearSlidersLook look;
        juce::Slider slider;
        std::unique_ptr<SliderBinding> attachment;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasicLinearSlider)
    };
}
