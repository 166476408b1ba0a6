/*
 * Loads the VST3 module, creates its audio component and passes state and audio blocks straight to
 * its interfaces. The constructor obtains the factory, the component and then the processor; the
 * other methods use these pointers unchecked, so callers test isReady() first. startProcessing
 * must succeed before process, and the destructor undoes the steps in reverse.
 */
#include "RawVst3Component.h"

#include "BlobStream.h"

#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{
// FFTW keeps its planner in a static for as long as it is loaded. Unloaded with the
// module, that planner would be reported as a leak under the sanitizer; a host whose other
// plug-ins use FFTW keeps it loaded the same way.
void keepFftwLoaded()
{
    // The static makes dlopen run once, and the handle is never closed.
    [[maybe_unused]] static void* const fftw = dlopen ("libfftw3f.so.3", RTLD_NOW | RTLD_GLOBAL);
}

std::string moduleBinary()
{
    // Runs while the constructor's initialiser list builds the path, so FFTW is loaded before the
    // module.
    keepFftwLoaded();
    return std::string (KORVANE_VST3_MODULE) + "/Contents/x86_64-linux/Korvane.so";
}

// Returns the first audio effect class that can be instantiated, skipping classes of other
// categories. The caller owns the reference.
Vst::IComponent* createAudioComponent (IPluginFactory& factory)
{
    for (int32 index = 0; index < factory.countClasses(); ++index)
    {
        PClassInfo info {};
        if (factory.getClassInfo (index, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;

        void* object = nullptr;
        if (factory.createInstance (info.cid, Vst::IComponent::iid, &object) == kResultOk)
            return static_cast<Vst::IComponent*> (object);
    }

    return nullptr;
}

// The pointers hold only as long as the buffers are not resized.
std::vector<float*> channelPointers (std::vector<std::vector<float>>& buffers)
{
    std::vector<float*> pointers;
    for (auto& buffer : buffers)
        pointers.push_back (buffer.data());
    return pointers;
}
} // namespace

RawVst3Component::RawVst3Component() : module (moduleBinary())
{
    if (module.factory == nullptr)
        return;

    component = createAudioComponent (*module.factory);
    if (component == nullptr || component->initialize (nullptr) != kResultOk)
        return;

    // processor is set last, so a failure in an earlier step leaves isReady() false.
    void* object = nullptr;
    if (component->queryInterface (Vst::IAudioProcessor::iid, &object) == kResultOk)
        processor = static_cast<Vst::IAudioProcessor*> (object);
}

RawVst3Component::~RawVst3Component()
{
    // Processing stops before the interfaces are released. The module member is destroyed after
    // this body, so the component's code is still loaded here.
    stopProcessing();

    if (processor != nullptr)
        processor->release();

    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

tresult RawVst3Component::setState (std::vector<char> bytes)
{
    // The stream lives for this call only.
    BlobStream stream (std::move (bytes));
    return component->setState (&stream);
}

std::vector<char> RawVst3Component::getState()
{
    BlobStream stream;
    return component->getState (&stream) == kResultOk ? stream.contents() : std::vector<char> {};
}

bool RawVst3Component::startProcessing (int maxSamplesPerBlock)
{
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxSamplesPerBlock, 48000.0 };

    // The chain stops at the first failure, and setup has to precede activation. The flag records
    // that the component is active, so stopProcessing deactivates it even if setProcessing fails
    // below.
    processing = processor->setBusArrangements (&stereo, 1, &stereo, 1) == kResultTrue
                 && component->activateBus (Vst::kAudio, Vst::kInput, 0, true) == kResultOk
                 && component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) == kResultOk
                 && processor->setupProcessing (setup) == kResultOk && component->setActive (true) == kResultOk;
    return processing && processor->setProcessing (true) == kResultOk;
}

void RawVst3Component::stopProcessing()
{
    if (! processing)
        return;

    processor->setProcessing (false);
    component->setActive (false);
    processing = false;
}

tresult RawVst3Component::process (std::vector<std::vector<float>>& input, std::vector<std::vector<float>>& output,
                                   int numSamples)
{
    // These vectors own the pointer arrays the buses refer to, so they must live until process
    // returns.
    auto inputPointers = channelPointers (input);
    auto outputPointers = channelPointers (output);

    Vst::AudioBusBuffers inputBus {};
    inputBus.numChannels = static_cast<int32> (inputPointers.size());
    inputBus.channelBuffers32 = inputPointers.data();

    Vst::AudioBusBuffers outputBus {};
    outputBus.numChannels = static_cast<int32> (outputPointers.size());
    outputBus.channelBuffers32 = outputPointers.data();

    Vst::ProcessData data {};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    return processor->process (data);
}
