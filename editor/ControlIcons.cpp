/*
 * Builds icons as filled paths, in coordinates where y grows downwards and angles run clockwise
 * from the top. Open lines are thickened into outlines by QM::strokedPath, and holes come from
 * even-odd filling, where an area enclosed twice stays empty.
 */
#include "editor/ControlIcons.h"

#include "kit/PathShapes.h"

#include <cmath>

juce::Path makeGearIcon()
{
    constexpr int teeth = 8;
    constexpr float outer = 10.0f, root = 7.6f, hole = 3.4f;
    const auto step = juce::MathConstants<float>::twoPi / (float) teeth;

    // Each tooth: a flat top over a quarter of its pitch, flanks sloping to the root.
    juce::Path gear;
    for (int i = 0; i < teeth; ++i)
    {
        // Tooth 0 points straight up. With a pitch of 45 degrees its points lie at -22.5, -9.9,
        // -5.4, 5.4 and 9.9 degrees; the line on to the next tooth's first point forms the valley.
        const auto centre = step * (float) i;
        const float angles[] { centre - 0.5f * step, centre - 0.22f * step, centre - 0.12f * step,
                               centre + 0.12f * step, centre + 0.22f * step };
        const float radii[] { root, root, outer, outer, root };

        for (size_t k = 0; k < std::size (angles); ++k)
        {
            const juce::Point<float> point { 10.0f + radii[k] * std::sin (angles[k]), 10.0f - radii[k] * std::cos (angles[k]) };

            if (i == 0 && k == 0)
                gear.startNewSubPath (point);
            else
                gear.lineTo (point);
        }
    }
    gear.closeSubPath();

    gear.addEllipse (10.0f - hole, 10.0f - hole, 2.0f * hole, 2.0f * hole);
    gear.setUsingNonZeroWinding (false); // the hole stays open
    return gear;
}

juce::Path makeRandomiseIcon()
{
    constexpr float radius = 8.0f, thickness = 2.2f, headLength = 4.2f, headWidth = 5.6f;
    const juce::Point<float> centre { 10.0f, 10.0f };
    const auto pi = juce::MathConstants<float>::pi;

    juce::Path icon;
    for (const auto start : { 0.15f * pi, 1.15f * pi })
    {
        // The two arcs lie half a turn apart, at 27 to 138.6 and 207 to 318.6 degrees. The head
        // adds 4.2 / 8 radians, about 30 degrees, which leaves some 38 degrees free before the
        // other arc.
        const auto end = start + 0.62f * pi;

        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, start, end, true);
        icon.addPath (QM::strokedPath (arc, thickness));

        // The head points along the circle at the arc's end, clockwise.
        const auto tip = centre.getPointOnCircumference (radius, end + headLength / radius);
        const auto base = centre.getPointOnCircumference (radius, end);
        // Dividing by the radius gives a vector of length 1, which spreads the head's base evenly
        // to both sides of the circle.
        const auto outward = (base - centre) / radius;
        icon.addTriangle (tip, base + outward * (headWidth / 2.0f), base - outward * (headWidth / 2.0f));
    }

    return icon;
}

juce::Path makeBandCountIcon (int bandCount)
{
    const auto count = bandCount >= 1 && bandCount <= 3 ? bandCount : 4;
    constexpr float width = 94.0f, low = 26.5f, high = 1.5f, left = 1.5f;
    // For two bands each is 47 wide, from 1.5 to 48.5 and from 48.5 to 95.5, so neighbours share a
    // foot.
    const auto bandWidth = width / (float) count;

    juce::Path bands;
    for (int i = 0; i < count; ++i)
    {
        // A flat top with soft shoulders, like one pass band of the crossover.
        const auto x0 = left + bandWidth * (float) i;
        const auto x1 = x0 + bandWidth;
        // The cap holds the shoulders of one or two wide bands at 10; four bands of 23.5 get 7.05.
        const auto shoulder = juce::jmin (bandWidth * 0.3f, 10.0f);

        juce::Path arch;
        arch.startNewSubPath (x0, low);
        arch.cubicTo (x0 + shoulder * 0.35f, low, x0 + shoulder * 0.35f, high, x0 + shoulder, high);
        arch.lineTo (x1 - shoulder, high);
        arch.cubicTo (x1 - shoulder * 0.35f, high, x1 - shoulder * 0.35f, low, x1, low);
        bands.addPath (QM::strokedPath (arch, 3.0f));
    }

    return bands;
}

juce::Path makeTickBoxIcon()
{
    juce::Path box;
    box.addRoundedRectangle (0.0f, 0.0f, 19.0f, 19.0f, 4.5f);
    box.addRoundedRectangle (2.2f, 2.2f, 14.6f, 14.6f, 2.6f);
    box.setUsingNonZeroWinding (false); // only the frame is filled
    return box;
}

juce::Path makeTickIcon()
{
    juce::Path mark;
    mark.startNewSubPath (1.0f, 5.0f);
    mark.lineTo (3.6f, 7.8f);
    mark.lineTo (8.2f, 1.0f);
    return QM::strokedPath (mark, 2.0f);
}
