#pragma once

#include "engine/dsp/FloatLanes.h"

// The hot loops run on the widest instruction set the CPU offers: with the SSE2 lanes on
// a CPU with AVX2, a copy of each loop compiled for AVX2 (three-operand forms, no fused
// multiply-add, so every lane gives the same bits as with SSE2). The environment variable
// KORVANE_INSTRUCTION_SET=sse2 keeps the baseline, so tests can run both paths.
#if KORVANE_SSE2_LANES && (defined (__GNUC__) || defined (__clang__))
 #define KORVANE_AVX2_DISPATCH 1
#else
 #define KORVANE_AVX2_DISPATCH 0
#endif

namespace InstructionSet
{
// Whether the AVX2 copies run; fixed when the program loads.
bool avx2() noexcept;

#if KORVANE_AVX2_DISPATCH
// work() with everything it calls inlined, compiled for AVX2 or for the baseline.
template <typename Work>
__attribute__ ((target ("avx2"), flatten)) void runOnAvx2 (Work&& work) noexcept
{
    work();
}

template <typename Work>
__attribute__ ((flatten)) void runOnBaseline (Work&& work) noexcept
{
    work();
}
#endif

// Runs work on the chosen instruction set.
template <typename Work>
void run (Work&& work) noexcept
{
#if KORVANE_AVX2_DISPATCH
    if (avx2())
        runOnAvx2 (work);
    else
        runOnBaseline (work);
#else
    work();
#endif
}
} // namespace InstructionSet
