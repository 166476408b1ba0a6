#pragma once

#include "editor/ParameterChangeRelay.h"
#include "engine/parameters/ParameterIds.h"
#include "kit/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class KorvaneAudioProcessor;

// The band lock: while "bandLock" is on, a change of a band's mix, drive, input,
// output or dynamics sensitivity moves the same parameter of the other three bands,
// so that their differences stay as they were when the snapshot was taken. The other
// bands move on the message thread right after the change, never inside a parameter's
// listener. Values loaded as stored (a state restore, a preset) are never moved; the
// snapshot is taken afresh from them instead, also for an edit that follows the load
// at once. Message thread, except where noted.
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
    // Takes the snapshot from the values a load left, when loads finished since the last
    // snapshot; the lock does so itself after a load, and the editor's resync.
    void storeValuesAfterLoad();

private:
    // Lets the unit tests read the snapshot.
    friend struct LockManagerInternals;

    using Snapshot = std::array<float, maxBandCount>;

    // Any thread, inside the parameter's listener.
    bool heard (size_t position, float value);
    void propagatePendingEdits();
    void propagate (int type, int band);
    void bandLockChanged (float value);
    bool loadFinishedSinceSnapshot() const;
    void refreshHeardValues();

    KorvaneAudioProcessor& processor;
    QM::ParameterBinding bandLockBinding;
    bool locked = false;
    // Plain values at the last snapshot, by type and band.
    std::array<Snapshot, bandParamTypeCount> snapshots {};
    // The values last heard, by type and band. After a load they stay at what it left
    // until the snapshot is taken from them.
    std::array<std::array<std::atomic<float>, maxBandCount>, bandParamTypeCount> heardValues {};
    // By type, the band whose edit waits to move the others; -1 for none.
    std::array<std::atomic<int>, bandParamTypeCount> pendingBands {};
    std::atomic<unsigned> loadsAtSnapshot;
    // The thread that moves the other bands, while it does; their changes come back to it.
    std::atomic<juce::Thread::ThreadID> propagatingThread { nullptr };
    // Declared last: it calls into everything above.
    ParameterChangeRelay relay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockManager)
};
