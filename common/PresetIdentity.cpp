/*
 * Hands out copies of the preset's values and swaps new ones in under one spin lock.
 */
#include "common/PresetIdentity.h"

PresetIdentity::Values PresetIdentity::get() const
{
    const juce::SpinLock::ScopedLockType scope (lock);
    return values;
}

void PresetIdentity::set (Values newValues)
{
    const juce::SpinLock::ScopedLockType scope (lock);
    std::swap (values, newValues);
}

juce::String PresetIdentity::getName() const
{
    const juce::SpinLock::ScopedLockType scope (lock);
    return values.name;
}

void PresetIdentity::setName (const juce::String& newName)
{
    // Declared before the lock, so the old name it ends up holding is released after unlocking.
    auto copy = newName;
    const juce::SpinLock::ScopedLockType scope (lock);
    std::swap (values.name, copy);
}
