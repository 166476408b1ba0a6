/*
 * Tests the size of a state blob before its nesting, so one above 65536 bytes is refused without
 * being scanned.
 */
#include "engine/state/StateBlobLimits.h"

#include "common/XmlTextShape.h"

#include <cstddef>
#include <limits>

namespace StateBlobLimits
{
bool isWithinLimits (const void* data, int sizeInBytes)
{
    // Null or empty data has nothing to nest and passes.
    if (data == nullptr || sizeInBytes <= 0)
        return true;

    constexpr auto any = std::numeric_limits<int>::max();
    return sizeInBytes <= largestSize
           && XmlTextShape::measure (static_cast<const char*> (data), static_cast<std::size_t> (sizeInBytes),
                                     { deepestNesting, any, any })
                      .deepestNesting
                  <= deepestNesting;
}
} // namespace StateBlobLimits
