#pragma once

#include <cstddef>

// Bounds a plug-in state from outside must keep before it is parsed. A valid state is a
// couple of kilobytes and two elements deep; the framework's XML parser recurses once
// per level, so a deeply nested blob would overflow the stack and a huge one would take
// seconds to load.
namespace StateBlobLimits
{
inline constexpr int largestSize = 64 * 1024;
inline constexpr int deepestNesting = 8;

// The deepest element nesting of the XML text in the data, counted without parsing: tags
// inside comments, CDATA sections, processing instructions and quoted attribute values
// do not count. Stops counting once it passes stopAbove.
int nestingDepth (const char* text, std::size_t length, int stopAbove = deepestNesting);

// True when the blob is no larger than largestSize and nested no deeper than deepestNesting.
bool isWithinLimits (const void* data, int sizeInBytes);
} // namespace StateBlobLimits
