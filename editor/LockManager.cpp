#include "editor/LockManager.h"

#include "editor/ParameterAccess.h"
#include "engine/KorvaneAudioProcessor.h"

namespace
{
    struct LockedStem
    {
        const char* stem;
        float lowerLimit; // the plain range is lowerLimit .. 1
    };

    // By LockManager::BandParamType.
    constexpr std::array<LockedStem, LockManager::bandParamTypeCount> lockedStems { {
        { ParameterIds::mix, 0.0f },
        { ParameterIds::drive, 0.0f },
        { ParameterIds::input, -1.0f },
        { ParameterIds::output, -1.0f },
        { ParameterIds::dynamicsSensitivity, -1.0f },
    } };
}

LockManager::BandAttachments::BandAttachments (KorvaneAudioProcessor& processor, int index, Callback callback)
    : bandIndex (index),
      onChange (std::move (callback))
{
    for (int type = 0; type < bandParamTypeCount; ++type)
    {
        const juce::String stem = lockedStems[(size_t) type].stem;
        attachments[(size_t) type] = std::make_unique<juce::ParameterAttachment> (
            parameterById (processor, stem + bandIds[(size_t) index]),
            [this, stem, type] (float value) { onChange (value, stem, static_cast<BandParamType> (type), bandIndex); });
    }
}

LockManager::LockManager (KorvaneAudioProcessor& processorToUse)
    : processor (processorToUse),
      bandLockAttachment (parameterById (processorToUse, ParameterIds::bandLock),
                          [this] (float value) { bandLockChanged (value); }),
      loadsAtSnapshot (processorToUse.storedValueLoads.finishedLoads())
{
    for (int band = 0; band < maxBandCount; ++band)
        bandAttachments[(size_t) band] = std::make_unique<BandAttachments> (
            processor, band, [this] (float value, const juce::String& stem, BandParamType type, int index) {
                bandParamChanged (value, stem, type, index);
            });

    bandLockAttachment.sendInitialUpdate();
}

LockManager::~LockManager() = default;

void LockManager::storeValues()
{
    loadsAtSnapshot = processor.storedValueLoads.finishedLoads();

    for (int band = 0; band < maxBandCount; ++band)
        for (int type = 0; type < bandParamTypeCount; ++type)
            snapshots[(size_t) type][(size_t) band] =
                processor.parameters.getRawParameterValue (bandParameterId (lockedStems[(size_t) type].stem, band))->load();
}

void LockManager::storeValuesAfterLoad()
{
    if (! processor.storedValueLoads.isLoading() && storedValuesLoadedSinceSnapshot())
        storeValues();
}

bool LockManager::storedValuesLoadedSinceSnapshot() const
{
    return processor.storedValueLoads.finishedLoads() != loadsAtSnapshot;
}

void LockManager::bandLockChanged (float value)
{
    locked = value != 0.0f;

    if (locked)
        storeValues();
}

void LockManager::bandParamChanged (float value, const juce::String& stem, BandParamType type, int band)
{
    if (busy)
        return;

    // Loaded values land as stored, and the snapshot is taken afresh once the load is over.
    // A load on another thread reports its changes here later, when they may be all that
    // this thread sees of it; the editor's tick takes the snapshot too, so that the next
    // edit after a load propagates from the loaded values.
    if (processor.storedValueLoads.isLoading())
        return;

    if (storedValuesLoadedSinceSnapshot())
    {
        storeValues();
        return;
    }

    busy = true;

    if (locked)
    {
        const auto& snapshot = snapshots[(size_t) type];
        const auto lowerLimit = lockedStems[(size_t) type].lowerLimit;
        // The offset is taken first, so a band back at its snapshot value puts the others
        // back at theirs exactly.
        const auto offset = value - snapshot[(size_t) band];

        for (int other = 0; other < maxBandCount; ++other)
        {
            if (other == band)
                continue;

            const auto target = juce::jlimit (lowerLimit, 1.0f, snapshot[(size_t) other] + offset);
            // The parameter maps the plain value onto its normalised scale: (v + 1) / 2 for the
            // bipolar ones, unchanged for mix and drive.
            processor.setParameterPlainValue (stem + bandIds[(size_t) other], target);
        }
    }

    busy = false;
}
