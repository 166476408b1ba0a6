#pragma once

// Layout lengths are whole pixels: a proportion is computed in single precision and
// truncated toward zero, so every component of the editor rounds the same way.
inline int truncated (float value)
{
    return static_cast<int> (value);
}

inline int proportionOf (int length, float divisor)
{
    return truncated ((float) length / divisor);
}

inline int fractionOf (int length, float factor)
{
    return truncated ((float) length * factor);
}
