#include "editor/LockManager.h"

#include "engine/KorvaneAudioProcessor.h"
#include "kit/ParameterBinding.h"

namespace
{
    // By LockManager::BandParamType; the plain range is lowerLimit .. 1.
    constexpr std::array<float, LockManager::bandParamTypeCount> lowerLimits { 0.0f, 0.0f, -1.0f, -1.0f, -1.0f };

    juce::RangedAudioParameter& lockedParameter (const KorvaneAudioProcessor& processor, int type, int band)
    {
        const auto& objects = processor.parameterObjects.bands[(size_t) band];
        // By LockManager::BandParamType.
        const std::array<juce::RangedAudioParameter*, LockManager::bandParamTypeCount> byType {
            objects.mix, objects.drive, objects.input, objects.output, objects.dynamicsSensitivity
        };
        return *byType[(size_t) type];
    }

    // By type, then band: position = type * bands + band.
    std::vector<juce::RangedAudioParameter*> lockedParameters (const KorvaneAudioProcessor& processor)
    {
        std::vector<juce::RangedAudioParameter*> list;

        for (int type = 0; type < LockManager::bandParamTypeCount; ++type)
            for (int band = 0; band < maxBandCount; ++band)
                list.push_back (&lockedParameter (processor, type, band));

        return list;
    }

    float storedValue (const KorvaneAudioProcessor& processor, int type, int band)
    {
        return QM::storedPlainValue (lockedParameter (processor, type, band));
    }
}

LockManager::LockManager (KorvaneAudioProcessor& processorToUse)
    : processor (processorToUse),
      bandLockBinding (*processorToUse.parameterObjects.bandLock, [this] (float value) { bandLockChanged (value); }),
      loadsAtSnapshot (processorToUse.storedValueLoads.finishedLoads()),
      relay (lockedParameters (processorToUse),
             [this] (size_t position, float value) { return heard (position, value); },
             [this] { propagatePendingEdits(); })
{
    for (auto& pending : pendingBands)
        pending = -1;

    refreshHeardValues();
    bandLockBinding.sendInitialUpdate();
}

LockManager::~LockManager() = default;

void LockManager::refreshHeardValues()
{
    for (int type = 0; type < bandParamTypeCount; ++type)
        for (int band = 0; band < maxBandCount; ++band)
            heardValues[(size_t) type][(size_t) band] = storedValue (processor, type, band);
}

void LockManager::storeValues()
{
    loadsAtSnapshot = processor.storedValueLoads.finishedLoads();
    refreshHeardValues();

    for (int type = 0; type < bandParamTypeCount; ++type)
        for (int band = 0; band < maxBandCount; ++band)
            snapshots[(size_t) type][(size_t) band] = heardValues[(size_t) type][(size_t) band];
}

void LockManager::storeValuesAfterLoad()
{
    if (processor.storedValueLoads.isLoading() || ! loadFinishedSinceSnapshot())
        return;

    loadsAtSnapshot = processor.storedValueLoads.finishedLoads();

    for (int type = 0; type < bandParamTypeCount; ++type)
        for (int band = 0; band < maxBandCount; ++band)
            snapshots[(size_t) type][(size_t) band] = heardValues[(size_t) type][(size_t) band];

    // Edits since the load were held back from the heard values; from now on they count.
    refreshHeardValues();
}

bool LockManager::loadFinishedSinceSnapshot() const
{
    return processor.storedValueLoads.finishedLoads() != loadsAtSnapshot;
}

void LockManager::bandLockChanged (float value)
{
    locked = value != 0.0f;

    if (locked)
        storeValues();
}

bool LockManager::heard (size_t position, float value)
{
    const auto type = position / maxBandCount;
    const auto band = position % maxBandCount;
    auto& heardValue = heardValues[type][band];

    // Loaded values land as stored; the snapshot is taken from them once the load is over.
    if (processor.storedValueLoads.isLoading())
    {
        heardValue = value;
        return true;
    }

    if (propagatingThread.load() == juce::Thread::getCurrentThreadId())
    {
        heardValue = value;
        return false;
    }

    // An edit right after a load moves the others from what the load left.
    if (! loadFinishedSinceSnapshot())
        heardValue = value;

    pendingBands[type] = (int) band;
    return true;
}

void LockManager::propagatePendingEdits()
{
    // A load on another thread is still landing; its values stay as they are stored.
    if (processor.storedValueLoads.isLoading())
        return;

    storeValuesAfterLoad();
    propagatingThread = juce::Thread::getCurrentThreadId();

    for (int type = 0; type < bandParamTypeCount; ++type)
    {
        const auto band = pendingBands[(size_t) type].exchange (-1);

        if (locked && band >= 0)
            propagate (type, band);
    }

    propagatingThread = nullptr;
}

void LockManager::propagate (int type, int band)
{
    const auto& snapshot = snapshots[(size_t) type];
    const auto lowerLimit = lowerLimits[(size_t) type];
    // The offset is taken first, so a band back at its snapshot value puts the others
    // back at theirs exactly.
    const auto offset = storedValue (processor, type, band) - snapshot[(size_t) band];

    for (int other = 0; other < maxBandCount; ++other)
    {
        if (other == band)
            continue;

        const auto target = juce::jlimit (lowerLimit, 1.0f, snapshot[(size_t) other] + offset);
        // The parameter maps the plain value onto its normalised scale: (v + 1) / 2 for the
        // bipolar ones, unchanged for mix and drive.
        auto& parameter = lockedParameter (processor, type, other);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (target));
    }
}
