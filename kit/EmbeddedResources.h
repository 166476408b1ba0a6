#pragma once

#include <cstdint>

namespace QM
{
    // Hash of a resource name: h = h * 31 + byte, each byte taken as a signed char,
    // wrapping modulo 2^32. Fixed here so it is the same on every compiler and CPU.
    constexpr std::uint32_t hashResourceName (const char* name) noexcept
    {
        std::uint32_t hash = 0;

        for (; *name != 0; ++name)
            hash = hash * 31u + static_cast<std::uint32_t> (static_cast<signed char> (*name));

        return hash;
    }

    // Finds an embedded resource by name. Returns its bytes and stores its size,
    // or returns nullptr and stores 0 for a null, empty or unknown name.
    const char* lookupEmbeddedResource (const char* name, int& sizeInBytes) noexcept;
}
