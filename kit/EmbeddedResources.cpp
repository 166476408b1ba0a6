/*
 * Finds data built into the binary by comparing name hashes, not the names themselves.
 */
#include "kit/EmbeddedResources.h"

#include <KorvaneBinaryData.h>

namespace QM
{
    namespace
    {
        struct EmbeddedResource
        {
            std::uint32_t nameHash;
            const char* data;
            int size;
        };

        constexpr std::uint32_t uiFontHash = hashResourceName ("days_one_ttf");
        static_assert (uiFontHash == 0xBB554CA5u, "the UI font's name hash must not change");

        const EmbeddedResource resources[] {
            { uiFontHash, KorvaneBinaryData::days_one_ttf, KorvaneBinaryData::days_one_ttfSize },
        };
    }

    const char* lookupEmbeddedResource (const char* name, int& sizeInBytes) noexcept
    {
        // Set first, so that both null returns below leave the size at 0.
        sizeInBytes = 0;

        if (name == nullptr || *name == 0)
            return nullptr;

        const auto hash = hashResourceName (name);

        for (const auto& resource : resources)
        {
            // The hash alone decides, so the entries need distinct hashes. The returned bytes are
            // static data and are not the caller's to free.
            if (resource.nameHash == hash)
            {
                sizeInBytes = resource.size;
                return resource.data;
            }
        }

        return nullptr;
    }
}
