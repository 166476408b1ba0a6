/*
 * Checks a logo component with three links: where the links lead, how the space is divided at
 * several sizes, which child answers at a point, and which colours end up in the painted image.
 * Each test builds its own logo from the same update address, so no state passes between tests.
 * Areas are read after setSize, since the layout follows from the size.
 */
#include "kit/QMLogo.h"

#include "kit/MakerWebSite.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const juce::String updatePage = "https://update.example/check/?product-tag=Plugin-Korvane&product-version=2.1.0";

    TEST (QMLogo, LinksOpenTheUpdateBugReportAndHomePages)
    {
        QM::QMLogo logo (updatePage);

        EXPECT_EQ (logo.updateLink.getButtonText(), "Update");
        EXPECT_EQ (logo.bugReportLink.getButtonText(), "Bug Report");
        EXPECT_EQ (logo.homeLink.getButtonText(), "");
        // Passing true keeps the query in the result. Without it the product parameters would be
        // missing and the comparison would fail.
        EXPECT_EQ (logo.updateLink.getURL().toString (true), updatePage);
        EXPECT_EQ (logo.bugReportLink.getURL().toString (true), QM::makerWebSite() + "/bug-report");
        EXPECT_EQ (logo.homeLink.getURL().toString (true), QM::makerWebSite());
        EXPECT_TRUE (QM::makerWebSite().startsWith ("https://"));
        // The bug report address is made by appending "/bug-report", so a slash at the end here
        // would double it.
        EXPECT_FALSE (QM::makerWebSite().endsWithChar ('/'));
    }

    TEST (QMLogo, StripLinksBarAndLogoShareTheComponent)
    {
        const struct
        {
            int width, height;
            // Link width is the truncated quotient: 300 / 2.55 = 117.6 gives 117. The divider
            // inset divides the strip height, so 40 / 8 = 5 is taken off at top and bottom,
            // leaving a bar 30 high.
            float linkWidthDivisor, dividerInsetDivisor;
            juce::Rectangle<int> update, bugReport;
            // The logo keeps margins of 1/18 of the width and 1/4.5 of the height above the strip,
            // here 16.67 and 28.44 for 300 and 128.
            juce::Rectangle<float> divider, logo;
        } cases[] {
            { 300, 168, 2.55f, 8.0f, { 0, 128, 117, 40 }, { 121, 128, 179, 40 }, { 117, 133, 4, 30 },
              { 300.0f / 18.0f, 128.0f / 4.5f, 300.0f - 600.0f / 18.0f, 128.0f - 256.0f / 4.5f } },
            // As the settings panel sets it up at 800 x 400.
            { 200, 86, 2.45f, 6.0f, { 0, 66, 81, 20 }, { 83, 66, 117, 20 }, { 81, 69, 2, 14 },
              { 200.0f / 18.0f, 66.0f / 4.5f, 200.0f - 400.0f / 18.0f, 66.0f - 132.0f / 4.5f } },
            // Too short for a strip: the links get no height.
            { 300, 3, 2.55f, 8.0f, { 0, 3, 117, 0 }, { 121, 3, 179, 0 }, { 117, 3, 4, 0 },
              { 300.0f / 18.0f, 3.0f / 4.5f, 300.0f - 600.0f / 18.0f, 3.0f - 6.0f / 4.5f } },
        };

        for (const auto& c : cases)
        {
            QM::QMLogo logo (updatePage);
            // Both divisors are set before the size, so that the layout made for that size uses
            // them.
            logo.linkWidthDivisor = c.linkWidthDivisor;
            logo.dividerInsetDivisor = c.dividerInsetDivisor;
            logo.setSize (c.width, c.height);

            EXPECT_EQ (logo.updateArea, c.update) << c.width << " x " << c.height;
            EXPECT_EQ (logo.updateLink.getBounds(), c.update);
            EXPECT_EQ (logo.bugReportArea, c.bugReport);
            EXPECT_EQ (logo.bugReportLink.getBounds(), c.bugReport);
            EXPECT_EQ (logo.dividerArea, c.divider);
            // These coordinates are fractions, unlike the whole-numbered areas above, so they are
            // compared with a tolerance.
            EXPECT_NEAR (logo.logoArea.getX(), c.logo.getX(), 1e-3f);
            EXPECT_NEAR (logo.logoArea.getY(), c.logo.getY(), 1e-3f);
            EXPECT_NEAR (logo.logoArea.getWidth(), c.logo.getWidth(), 1e-3f);
            EXPECT_NEAR (logo.logoArea.getHeight(), c.logo.getHeight(), 1e-3f);
            EXPECT_EQ (logo.homeLink.getBounds(), logo.logoArea.toNearestInt());
        }
    }

    TEST (QMLogo, OnlyTheLogoAreaLeadsHome)
    {
        QM::QMLogo logo (updatePage);
        logo.setSize (300, 168);
        // A component starts out invisible, and getComponentAt finds nothing in an invisible one.
        logo.setVisible (true);

        EXPECT_EQ (logo.getComponentAt (17, 29), &logo.homeLink);
        // The home link's rounded bounds are (17, 28, 267, 71), which makes (283, 98) its last
        // pixel at the bottom right.
        EXPECT_EQ (logo.getComponentAt (283, 98), &logo.homeLink);
        // Between the logo and the links, and in the margins, nothing is a link.
        EXPECT_EQ (logo.getComponentAt (150, 115), &logo);
        EXPECT_EQ (logo.getComponentAt (5, 60), &logo);
        EXPECT_EQ (logo.getComponentAt (10, 140), &logo.updateLink);
        EXPECT_EQ (logo.getComponentAt (200, 140), &logo.bugReportLink);
    }

    TEST (QMLogo, PaintsBothShapesInTheirColoursInsideTheLogoArea)
    {
        QM::QMLogo logo (updatePage);
        logo.setSize (300, 168);
        logo.textColour = juce::Colour (0xFF20C040);
        logo.accentColour = juce::Colour (0xFFE03020);

        const auto image = guitest::paint (logo);
        const auto logoBox = logo.logoArea.getSmallestIntegerContainer();
        // The search stops at y = 128 because the bar below is also in the text colour and would
        // stretch the bounds.
        const auto main = guitest::boundsOf (image, { 0, 0, 300, 128 }, guitest::near (logo.textColour, 8));
        const auto second = guitest::boundsOf (image, { 0, 0, 300, 128 }, guitest::near (logo.accentColour, 8));

        EXPECT_FALSE (main.isEmpty());
        EXPECT_FALSE (second.isEmpty());
        EXPECT_TRUE (logoBox.contains (main));
        EXPECT_TRUE (logoBox.contains (second));
        // Fitted alone, each shape still keeps its place in the common frame: the wave
        // lies right of the letters.
        EXPECT_GT (second.getRight(), main.getRight());
        // The bar is drawn in the text colour.
        EXPECT_GT (guitest::countPixels (image, logo.dividerArea.toNearestInt(), guitest::near (logo.textColour, 8)), 30);
        EXPECT_EQ (logo.updateLink.findColour (juce::HyperlinkButton::textColourId), logo.textColour);
    }
}
