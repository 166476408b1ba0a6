#pragma once

#include "engine/ColourTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class KorvaneAudioProcessor;

// One sheet of the gallery: rows of widgets, each shown in a few states, painted in
// one colour theme. Looks are kept apart from the widgets and outlive them.
class GallerySheet : public juce::Component
{
public:
    GallerySheet (KorvaneAudioProcessor& processor, int themeIndex);
    ~GallerySheet() override;

    void paint (juce::Graphics& g) override;

    // A widget of the given size with a caption under it.
    struct Sample
    {
        juce::String caption;
        std::unique_ptr<juce::Component> component;
        int width = 0, height = 0;
    };

    void addRow (const juce::String& title, std::vector<Sample> samples);

    // Keeps a look alive for as long as the sheet; returns it for setting up.
    template <typename Look, typename... Args>
    Look& keepLook (Args&&... args)
    {
        looks.push_back (std::make_unique<Look> (std::forward<Args> (args)...));
        return static_cast<Look&> (*looks.back());
    }

    const ColourTheme& theme;
    KorvaneAudioProcessor& processor;

private:
    struct Caption
    {
        juce::String text;
        juce::Rectangle<int> area;
        bool isTitle;
    };

    // Declared before the widgets, so every look outlives the widgets that use it.
    std::vector<std::unique_ptr<juce::LookAndFeel>> looks;
    std::vector<std::unique_ptr<juce::Component>> widgets;
    std::vector<Caption> captions;
    int nextRowTop = 0;
};

// Every row of the kit's widgets and the editor's looks, added to a sheet.
void addAllGalleryRows (GallerySheet& sheet);

// Band panels on a processor that has run audio, at the editor's sizes, on a sheet of their own.
void addBandPanelRow (GallerySheet& sheet);
