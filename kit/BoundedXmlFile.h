#pragma once

#include "common/XmlTextShape.h"

#include <juce_core/juce_core.h>

#include <memory>

// Reading the small XML files that come from outside the plug-in (presets, the
// preferences) within bounds that fit their format: a regular file (or a link to one)
// no larger than a limit, whose text is measured before the framework's recursive
// parser sees it and that declares no document type. Anything else reads as nothing,
// quickly: a device or a FIFO is never read from, a huge or deeply nested file never
// parsed. Any thread.
namespace QM::BoundedXmlFile
{
    struct Limits
    {
        juce::int64 largestSize;
        XmlTextShape::Limits shape;
    };

    // A preset is one element of 58 attributes, about 3 KB.
    inline constexpr Limits presetLimits { 64 * 1024, { 8, 64, 1024 } };
    // The preferences: an element per key, each with two attributes; a few hundred bytes.
    inline constexpr Limits preferencesLimits { 64 * 1024, { 8, 256, 512 } };

    // What was at a path when it was looked at, to tell whether it changed since.
    struct Stamp
    {
        bool exists = false;
        juce::int64 size = 0;
        juce::int64 modifiedNanoseconds = 0;
        juce::uint64 device = 0;
        juce::uint64 inode = 0;

        bool operator== (const Stamp& other) const;
        bool operator!= (const Stamp& other) const { return ! operator== (other); }
    };

    struct Reading
    {
        // The file's root element, whatever its tag; nullptr when there is no file or it
        // is outside the bounds, unreadable or not XML.
        std::unique_ptr<juce::XmlElement> element;
        // The file that was read (or found unreadable).
        Stamp stamp;
    };

    Reading read (const juce::File& file, const Limits& limits);

    // The stamp of what is at the path now, following a link.
    Stamp stampOf (const juce::File& file);
}
