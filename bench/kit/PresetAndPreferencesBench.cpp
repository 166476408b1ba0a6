#include "editor/PresetParameterIds.h"
#include "engine/KorvaneAudioProcessor.h"
#include "kit/PreferencesStore.h"
#include "kit/PresetModel.h"

#include <benchmark/benchmark.h>

namespace
{
juce::File freshFolder (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (name + "-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}

// One tick of the modified marker with a preset loaded and nothing changed: every
// listed parameter is compared with its loaded value.
void BM_PresetMarkerPoll (benchmark::State& state)
{
    const auto folder = freshFolder ("korvane-bench-presets");
    KorvaneAudioProcessor processor;
    const auto ids = makePresetParameterIds();
    QM::PresetModel model (processor.parameters, ids, processor.presetIdentity, "2.1.0", "", folder);

    const auto file = folder.getChildFile ("User/Saved.qmpreset");
    file.getParentDirectory().createDirectory();
    model.save (file);
    model.selectByPath (file.getFullPathName());

    for (auto _ : state)
        benchmark::DoNotOptimize (model.differsFromLoadedPreset());

    folder.deleteRecursively();
}
BENCHMARK (BM_PresetMarkerPoll);

// The write behind one resize of the editor: the lock, the look at the file, the
// replace of the file by a rename (flushed to the disk).
void BM_PreferencesWrite (benchmark::State& state)
{
    const auto folder = freshFolder ("korvane-bench-preferences");
    const auto configHome = folder.getFullPathName();
    ::setenv ("XDG_CONFIG_HOME", configHome.toRawUTF8(), 1);
    QM::PreferencesStore store ("Korvane");
    int width = 800;

    for (auto _ : state)
        store.setPreferenceValue (QM::PreferencesStore::width.name, width++);

    ::unsetenv ("XDG_CONFIG_HOME");
    folder.deleteRecursively();
}
BENCHMARK (BM_PreferencesWrite)->Unit (benchmark::kMicrosecond);
} // namespace
