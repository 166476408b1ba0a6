#pragma once

// What the audio path does with samples that are not plain numbers: an input sample
// that is NaN or infinite counts as silence, and the output clip never turns a NaN into
// full scale. Both run over a channel in place and never allocate.
namespace SampleGuards
{
// NaN and ±inf become 0; every finite sample is kept as it is.
void silenceNonFinite (float* samples, int count) noexcept;

// Clamps to [-1, 1] (±inf to ±1); NaN becomes 0.
void hardClip (float* samples, int count) noexcept;
} // namespace SampleGuards
