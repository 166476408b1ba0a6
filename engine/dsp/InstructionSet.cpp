#include "engine/dsp/InstructionSet.h"

#include <cstdlib>
#include <cstring>

namespace InstructionSet
{
namespace
{
bool chooseAvx2() noexcept
{
#if KORVANE_AVX2_DISPATCH
    const char* forced = std::getenv ("KORVANE_INSTRUCTION_SET");

    if (forced != nullptr && std::strcmp (forced, "sse2") == 0)
        return false;

    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}

// Read at load, so the audio thread never asks the environment.
const bool avx2Chosen = chooseAvx2();
} // namespace

bool avx2() noexcept
{
    return avx2Chosen;
}
} // namespace InstructionSet
