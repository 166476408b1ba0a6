#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace QM
{
// A framework parameter that reports itself as a meta-parameter; everything else is the base's.
template <typename Base>
class MetaParameter : public Base
{
public:
    using Base::Base;

    bool isMetaParameter() const override { return true; }
};
} // namespace QM
