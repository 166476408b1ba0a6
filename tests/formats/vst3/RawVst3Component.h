#pragma once

#include "Vst3ModuleFactory.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <memory>
#include <vector>

// The built module's audio component, driven through the raw VST3 interfaces only, so
// that the test, not a hosting layer, decides what reaches the client: any state bytes,
// and blocks of any length. Stereo in and out, 32-bit samples.
class RawVst3Component
{
public:
    static constexpr int channels = 2;

    RawVst3Component();
    ~RawVst3Component();

    // Null until the module is loaded and the component initialised.
    bool isReady() const { return processor != nullptr; }

    Steinberg::tresult setState (std::vector<char> bytes);
    std::vector<char> getState();

    // Buses on, setupProcessing with this block size at 48 kHz, active and processing.
    bool startProcessing (int maxSamplesPerBlock);

    // One block of numSamples: input and output hold one vector per channel, each at least
    // that long.
    Steinberg::tresult process (std::vector<std::vector<float>>& input, std::vector<std::vector<float>>& output,
                                int numSamples);

private:
    void stopProcessing();

    Vst3ModuleFactory module;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    bool processing = false;
};
