#pragma once

#include "engine/parameters/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class KorvaneAudioProcessor;

// The band lock: while "bandLock" is on, a change of a band's mix, drive, input,
// output or dynamics sensitivity moves the same parameter of the other three bands,
// so that their differences stay as they were when the snapshot was taken. Values
// loaded as stored (a state restore, a preset) are never moved; the snapshot is taken
// afresh from them instead. Message thread only.
class LockManager
{
public:
    enum BandParamType
    {
        mix = 0,
        drive = 1,
        input = 2,
        output = 3,
        dynamicsSensitivity = 4
    };

    static constexpr int bandParamTypeCount = 5;

    explicit LockManager (KorvaneAudioProcessor& processor);
    ~LockManager();

    // Takes the snapshot of the five parameters of all four bands, lock on or off.
    void storeValues();
    // Takes the snapshot again when stored values were loaded since the last one;
    // the editor calls it at every tick.
    void storeValuesAfterLoad();

private:
    // Lets the unit tests read the snapshot.
    friend struct LockManagerInternals;

    // Watches the five locked parameters of one band.
    struct BandAttachments
    {
        using Callback = std::function<void (float, const juce::String&, BandParamType, int)>;

        BandAttachments (KorvaneAudioProcessor& processor, int bandIndex, Callback onChange);

        int bandIndex;
        Callback onChange;
        // Declared last, so no attachment outlives the callback it calls.
        std::array<std::unique_ptr<juce::ParameterAttachment>, bandParamTypeCount> attachments;
    };

    using Snapshot = std::array<float, maxBandCount>;

    void bandParamChanged (float value, const juce::String& stem, BandParamType type, int band);
    void bandLockChanged (float value);
    bool storedValuesLoadedSinceSnapshot() const;

    KorvaneAudioProcessor& processor;
    juce::ParameterAttachment bandLockAttachment;
    bool locked = false;
    // Plain values at the last snapshot, by type and band.
    std::array<Snapshot, bandParamTypeCount> snapshots {};
    unsigned loadsAtSnapshot;
    std::array<std::unique_ptr<BandAttachments>, maxBandCount> bandAttachments;
    bool busy = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockManager)
};
