#pragma once

// Bounds a plug-in state from outside must keep before it is parsed. A valid state is a
// couple of kilobytes and two elements deep; the framework's XML parser recurses once
// per level, so a deeply nested blob would overflow the stack and a huge one would take
// seconds to load.
namespace StateBlobLimits
{
inline constexpr int largestSize = 64 * 1024;
inline constexpr int deepestNesting = 8;

// True when the blob is no larger than largestSize and nested no deeper than deepestNesting.
bool isWithinLimits (const void* data, int sizeInBytes);
} // namespace StateBlobLimits
