#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace QM
{
    // The maker's logo with a strip of two text links below it, "Update" and
    // "Bug Report", split by a short bar; an invisible third link over the logo
    // opens the maker's home page. Links open in the system's browser; the logo
    // itself makes no request. The owner sets the colours before each paint.
    class QMLogo : public juce::Component
    {
    public:
        explicit QMLogo (const juce::String& updatePageAddress);
        ~QMLogo() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        // The two shapes of the artwork, in one frame of their own units.
        static juce::Path makeMainShape();
        static juce::Path makeSecondShape();

        float stripDivisor = 4.2f;         // link strip height = height / this
        float linkWidthDivisor = 2.55f;    // "Update" width = width / this
        float dividerWidthDivisor = 40.0f; // bar width = strip width right of "Update" / this
        float dividerInsetDivisor = 8.0f;  // bar inset at top and bottom = strip height / this
        float logoMarginXDivisor = 18.0f;  // logo margin left and right = width / this
        float logoMarginYDivisor = 4.5f;   // logo margin top and bottom = logo band height / this
        float linkFontDivisor = 1.05f;     // link font height = strip height / this
        juce::Rectangle<int> localArea, updateArea, bugReportArea;
        juce::Rectangle<float> logoArea, dividerArea;
        juce::Colour textColour { 0xFFF1F1F1 };
        juce::Colour accentColour { 0xFFE3A74D };
        juce::HyperlinkButton updateLink, bugReportLink, homeLink;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QMLogo)
    };
}
