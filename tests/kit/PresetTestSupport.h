#pragma once

#include "editor/PresetParameterIds.h"
#include "engine/KorvaneAudioProcessor.h"
#include "kit/PresetSelector.h"

#include "ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace QM
{
    // The selector's steps and layout, for the unit tests.
    struct PresetSelectorInternals
    {
        explicit PresetSelectorInternals (PresetSelector& s) : selector (s) {}

        void rebuildPresetMenu() const { selector.rebuildPresetMenu(); }
        void stepPreset (int direction) const { selector.stepPreset (direction); }
        void saveChooserFinished (const juce::File& chosenFile) const { selector.saveChooserFinished (chosenFile); }
        void showPresetName() const { selector.showPresetName(); }
        bool hasModifiedMarker() const { return selector.model.hasModifiedMarker(); }
        juce::Rectangle<int> boxArea() const { return selector.boxArea; }
        juce::Rectangle<int> saveArea() const { return selector.saveArea; }
        const juce::File& presetsFolder() const { return selector.model.presetsFolder; }
        const juce::File& userPresetsFolder() const { return selector.model.userPresetsFolder; }

        PresetSelector& selector;
    };
}

// Helpers for the preset tests: a folder of their own, preset files written by
// hand, and a selector on a real processor.
namespace presettest
{
    // A fresh folder under the system's temporary folder, removed with everything in it.
    class TemporaryFolder
    {
    public:
        // A name no other test process can take between the look and the creation, as
        // it could with the first free numbered name when suites run in parallel.
        TemporaryFolder()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("korvane-presets-test-" + juce::Uuid().toString()))
        {
            folder.createDirectory();
        }

        ~TemporaryFolder() { folder.deleteRecursively(); }

        const juce::File folder;
    };

    using Attributes = std::vector<std::pair<juce::String, juce::String>>;

    // A preset file with exactly these attributes, its folders created as needed.
    inline juce::File writePreset (const juce::File& file, const Attributes& attributes)
    {
        juce::XmlElement preset ("xmlToSave");
        for (const auto& [name, value] : attributes)
            preset.setAttribute (name, value);

        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (preset.writeTo (file)) << file.getFullPathName();
        return file;
    }

    inline juce::File writeText (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text)) << file.getFullPathName();
        return file;
    }

    // Lets the box deliver the changes it sends asynchronously.
    inline void deliverAsyncChanges()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    // Builds a selector from the arguments of QM::PresetSelector; a subclass that needs
    // more of the processor specialises it.
    template <typename Selector>
    struct SelectorMaker
    {
        template <typename... Arguments>
        static std::unique_ptr<Selector> make (KorvaneAudioProcessor&, Arguments&&... arguments)
        {
            return std::make_unique<Selector> (std::forward<Arguments> (arguments)...);
        }
    };

    // A selector of the given class on a fresh processor, with presets in a temporary
    // folder and problems collected instead of shown.
    template <typename Selector>
    class SelectorFixture : public testing::Test
    {
    protected:
        void SetUp() override { makeSelector(); }

        void makeSelector()
        {
            selector.reset();
            selector = SelectorMaker<Selector>::make (processor, "Korvane", processor.parameters, ids, processor.presetIdentity,
                                                      "2.1.0", [this] { ++presetChanges; }, "", temp.folder);
            selector->showProblem = [this] (const juce::String& message) { problems.add (message); };
            selector->setSize (335, 23);
        }

        float plain (const juce::String& id) const { return processor.parameters.getRawParameterValue (id)->load(); }
        void setPlain (const juce::String& id, float value) { processor.setParameterPlainValue (id, value); }

        float defaultOf (const juce::String& id) const
        {
            const auto* parameter = processor.parameters.getParameter (id);
            return parameter->convertFrom0to1 (parameter->getDefaultValue());
        }

        // Chooses a menu item as a click in the pop-up does.
        void choose (int itemId) { selector->presetBox.setSelectedId (itemId, juce::sendNotificationSync); }

        QM::PresetSelectorInternals internals() const { return QM::PresetSelectorInternals (*selector); }

        void step (int direction)
        {
            internals().stepPreset (direction);
            deliverAsyncChanges();
        }

        juce::File preset (const juce::String& relativePath) const { return temp.folder.getChildFile (relativePath); }

        juce::String shownName() const { return selector->presetBox.getTextWhenNothingSelected(); }
        PresetIdentity::Values identity() const { return processor.presetIdentity.get(); }

        TemporaryFolder temp;
        KorvaneAudioProcessor processor;
        const std::vector<juce::String> ids = makePresetParameterIds();
        std::unique_ptr<Selector> selector;
        juce::StringArray problems;
        int presetChanges = 0;
    };
}
