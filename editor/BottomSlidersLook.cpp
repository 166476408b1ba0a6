/*
 * Draws a slider as a caption and a value, both found through one table keyed by component ID. The
 * slider position and angles passed in are ignored: the value is the parameter's own text for its
 * current setting. An unknown ID finds no entry and leaves both texts empty.
 */
#include "editor/BottomSlidersLook.h"

#include "engine/KorvaneAudioProcessor.h"
#include "kit/UIFont.h"

#include <array>

namespace
{
    struct SliderCaption
    {
        const char* componentId;
        const char* caption;
        float widthDivisor; // caption width = slider width / this
        const char* parameterId;
    };

    // A slider 90 pixels wide with the ID "In" gives its caption 90 / 4.5 = 20 and leaves 70 for
    // the value.
    constexpr std::array<SliderCaption, 4> sliderCaptions { {
        { "In", "In:", 4.5f, ParameterIds::masterInput },
        { "OSR", "OSR:", 1.7f, ParameterIds::oversampleRate },
        { "Out", "Out:", 3.15f, ParameterIds::masterOutput },
        { "Mix", "Mix:", 2.5f, ParameterIds::masterMix },
    } };

    const SliderCaption* captionFor (const juce::String& componentId)
    {
        for (const auto& entry : sliderCaptions)
            if (componentId == entry.componentId)
                return &entry;

        return nullptr;
    }

    juce::String valueText (KorvaneAudioProcessor& processor, const char* parameterId)
    {
        // The ID must belong to a registered parameter, since the result is dereferenced at once.
        const auto* parameter = processor.parameters.getParameter (parameterId);
        // getText takes the normalised value, which is what getValue returns; 128 caps the text's
        // length.
        return parameter->getText (parameter->getValue(), 128);
    }
}

BottomSlidersLook::BottomSlidersLook (KorvaneAudioProcessor* processorToUse)
    : processor (processorToUse)
{
}

BottomSlidersLook::~BottomSlidersLook() = default;

// JUCE calls this for rotary sliders only, so a slider using this look needs a rotary style to
// appear as text.
void BottomSlidersLook::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const auto width = (float) slider.getWidth();
    const auto height = (float) slider.getHeight();
    const auto& theme = processor->colourThemes[(size_t) processor->currentThemeIndex];

    juce::String caption, value;
    float captionWidth = 0.0f;

    if (const auto* entry = captionFor (slider.getComponentID()))
    {
        caption = entry->caption;
        captionWidth = juce::jmin (width, width / entry->widthDivisor);
        value = valueText (*processor, entry->parameterId);
    }

    g.setFont (QM::getUIFont (height / 1.65f));
    g.setColour (theme.text);
    g.drawText (caption, juce::Rectangle<float> (0.0f, 0.0f, captionWidth, height), juce::Justification::left, true);
    g.drawText (value, juce::Rectangle<float> (captionWidth, 0.0f, width - captionWidth, height),
                juce::Justification::centred, true);
}
