#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <type_traits>

namespace QM
{
// A framework parameter that reports itself as a meta-parameter and takes only readable values.
//
// A host or a damaged automation lane may set NaN or inf: such a value reads as the
// parameter's default, so it never reaches the audio path, a text or a saved state. The
// framework keeps its own store private, so the value lives here: read it through
// getValue (or the value tree), never through the framework's get().
template <typename Base>
class MetaParameter : public Base
{
public:
    using Base::Base;

    bool isMetaParameter() const override { return true; }

    float getValue() const override { return value.load (std::memory_order_relaxed); }

    void setValue (float newValue) override { value.store (stored (readableProportion (newValue)), std::memory_order_relaxed); }

    // The framework's get() reads its own store, which never sees a value: hidden, so
    // code that holds the parameter cannot read a stale one.
    void get() const = delete;

protected:
    // NaN and inf read as the default; anything else is limited to 0..1, as it is stored.
    float readableProportion (float normalisedValue) const noexcept
    {
        return std::isfinite (normalisedValue) ? juce::jlimit (0.0f, 1.0f, normalisedValue) : defaultProportion();
    }

private:
    float defaultProportion() const noexcept { return static_cast<const juce::AudioProcessorParameter&> (*this).getDefaultValue(); }

    // What the framework's store would give back: a switch keeps the value as set, the
    // other types snap it to their range.
    float stored (float proportion) const noexcept
    {
        if constexpr (std::is_base_of_v<juce::AudioParameterBool, Base>)
            return proportion;
        else
            return this->convertTo0to1 (this->convertFrom0to1 (proportion));
    }

    std::atomic<float> value { defaultProportion() };
};
} // namespace QM
