#include "kit/PresetSelector.h"

#include "kit/FitTextWithEllipsis.h"
#include "kit/Icons.h"
#include "kit/PresetFile.h"
#include "kit/PresetList.h"
#include "kit/UIFont.h"

#include <cmath>

namespace QM
{
    namespace
    {
        constexpr int initItemId = 1;
        constexpr int firstPresetItemId = 2;
        constexpr const char* initName = "-init-";
        constexpr float markerTolerance = 0.001f;
        constexpr juce::juce_wchar modifiedMarker = '*';

        juce::File presetsFolderFor (const juce::String& productName, const juce::File& presetsFolderToUse)
        {
            return presetsFolderToUse == juce::File() ? defaultPresetsFolder (productName) : presetsFolderToUse;
        }

        // The dialog's file, made findable: a name without the preset extension gets it.
        juce::File withPresetExtension (const juce::File& file)
        {
            if (isPresetFileName (file.getFileName()))
                return file;

            return file.getSiblingFile (file.getFileName() + presetExtension);
        }

        float plainDefault (const juce::RangedAudioParameter& parameter)
        {
            const auto& range = parameter.getNormalisableRange();
            return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue())));
        }

        void showProblemInMessageBox (const juce::String& message)
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Presets", message);
        }

        void askToReplaceInMessageBox (const juce::File& file, std::function<void (bool)> answer)
        {
            juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Save preset",
                                                "\"" + file.getFileName() + "\" already exists. Replace it?",
                                                "Replace", "Cancel", nullptr,
                                                juce::ModalCallbackFunction::create ([answer] (int result)
                                                                                     { answer (result != 0); }));
        }
    }

    PresetSelector::PresetSelector (const juce::String& productName, juce::AudioProcessorValueTreeState& parametersToUse,
                                    const std::vector<juce::String>& presetParameterIdsToUse,
                                    PresetIdentity& presetIdentityToUse, const juce::String& pluginVersionToWrite,
                                    std::function<void()> onPresetChangedToUse, const juce::String& keyPrefixToUse,
                                    const juce::File& presetsFolderToUse)
        : showProblem (showProblemInMessageBox),
          askToReplace (askToReplaceInMessageBox),
          parameters (parametersToUse),
          presetParameterIds (presetParameterIdsToUse),
          presetIdentity (presetIdentityToUse),
          pluginVersion (pluginVersionToWrite),
          keyPrefix (keyPrefixToUse),
          onPresetChanged (std::move (onPresetChangedToUse)),
          previousButton ("prevPresetButton", textColour, textColour, accentColour),
          nextButton ("nextPresetButton", textColour, textColour, accentColour),
          presetsFolder (presetsFolderFor (productName, presetsFolderToUse)),
          userPresetsFolder (presetsFolder.getChildFile ("User")),
          saveChooser ("Save preset", userPresetsFolder, juce::String ("*") + presetExtension, true)
    {
        userPresetsFolder.createDirectory();

        saveButton.setComponentID ("Save");
        saveButton.setLookAndFeel (&saveLook);
        saveButton.onClick = [this] { launchSaveDialog(); };

        const auto arrow = makeRightArrowIcon();
        nextButton.setShape (arrow, false, true, false);
        juce::Path rotated (arrow);
        rotated.applyTransform (juce::AffineTransform::rotation (3.14159f));
        previousButton.setShape (rotated, false, true, false);
        previousButton.onClick = [this] { stepPreset (-1); };
        nextButton.onClick = [this] { stepPreset (1); };

        presetBox.setLookAndFeel (&boxLook);
        rebuildPresetMenu();
        presetBox.onChange = [this] { presetChosen(); };

        addAndMakeVisible (presetBox);
        addAndMakeVisible (saveButton);
        addAndMakeVisible (previousButton);
        addAndMakeVisible (nextButton);
        startTimer (100);
    }

    PresetSelector::~PresetSelector()
    {
        stopTimer();
        presetBox.setLookAndFeel (nullptr);
        saveButton.setLookAndFeel (nullptr);
    }

    void PresetSelector::paint (juce::Graphics&) {}

    void PresetSelector::resized()
    {
        area = getLocalBounds();
        const auto width = area.getWidth(), height = area.getHeight();

        const auto saveWidth = juce::jmin (width, (int) ((float) width / saveWidthDivisor));
        saveArea = { width - saveWidth, 0, saveWidth, height };
        area.setWidth (width - saveWidth);

        const auto inset = (int) ((float) (width - saveWidth) / boxInsetDivisor);
        boxArea = { inset, 0, juce::jmax (0, width - saveWidth - 2 * inset), height };
        presetBox.setBounds (boxArea);
        saveButton.setBounds (saveArea);

        const auto arrowWidth = juce::jmax (0, juce::jmin (boxArea.getWidth(),
                                                           (int) ((float) boxArea.getWidth() / arrowAreaWidthDivisor)));
        const auto arrowInset = (int) ((float) boxArea.getHeight() / arrowInsetDivisor);
        juce::Rectangle<int> arrows { boxArea.getRight() - arrowWidth + (int) arrowOffset, boxArea.getY() + arrowInset,
                                      arrowWidth, juce::jmax (0, boxArea.getHeight() - 2 * arrowInset) };
        previousButton.setBounds (arrows.removeFromLeft ((int) ((float) arrowWidth * 0.5f)));
        nextButton.setBounds (arrows);

        showPresetName();
    }

    void PresetSelector::setThemeColours (juce::Colour text, juce::Colour background, juce::Colour accent)
    {
        textColour = text;
        backgroundColour = background;
        accentColour = accent;
        saveLook.lightColour = background;
        saveLook.darkColour = text;
        saveLook.activeColour = accent;
        boxLook.backgroundColour = background;
        boxLook.foregroundColour = text;
        previousButton.setColours (text, text, accent);
        nextButton.setColours (text, text, accent);
    }

    //==============================================================================
    void PresetSelector::showPresetName()
    {
        auto name = presetIdentity.getName();
        fitTextWithEllipsis ((int) ((float) presetBox.getWidth() * 0.79f), fontForText (boxLook.itemFont, name), name);
        presetBox.setTextWhenNothingSelected (name);
        // The change this sends finds ID 0 and does nothing.
        presetBox.setSelectedId (0, juce::sendNotificationAsync);
    }

    void PresetSelector::rebuildPresetMenu()
    {
        presetBox.clear();
        presetBox.addItem (initName, initItemId);

        const auto list = PresetList::scan (presetsFolder);
        auto itemId = firstPresetItemId;

        for (const auto& group : list.groups)
        {
            juce::PopupMenu groupMenu;
            groupMenu.setLookAndFeel (&boxLook);

            for (const auto& preset : group.presets)
                groupMenu.addItem (itemId++, presetDisplayName (preset));

            presetBox.getRootMenu()->addSubMenu (presetDisplayName (group.folder), groupMenu, true);
        }

        menuPresets = list.files;
    }

    void PresetSelector::presetChosen()
    {
        const auto itemId = presetBox.getSelectedId();

        if (itemId == 0)
            return;

        if (itemId == initItemId)
        {
            resetToDefaults();
        }
        else
        {
            // The item stands for the file it showed, whatever the disk holds now.
            const auto position = (size_t) (itemId - firstPresetItemId);
            const auto file = position < menuPresets.size() ? menuPresets[position] : juce::File();
            const auto preset = PresetFile::read (file);

            if (preset == nullptr)
            {
                showProblem (file.existsAsFile() ? "The preset \"" + file.getFileName() + "\" cannot be read."
                                                 : "The preset \"" + presetDisplayName (file) + "\" is no longer there.");
                rebuildPresetMenu();
                showPresetName();
                return;
            }

            const auto list = PresetList::scan (presetsFolder);
            const auto path = file.getFullPathName();
            const auto listed = list.indexOf (path);
            presetIdentity.set ({ presetDisplayName (file), path, listed >= 0 ? listed + firstPresetItemId : itemId });
            loadedPreset = *preset;

            // Files added or removed since the menu was built would shift the numbers.
            if (list.files != menuPresets)
                rebuildPresetMenu();

            applyPreset (*preset);
        }

        showPresetName();

        if (onPresetChanged)
            onPresetChanged();
    }

    void PresetSelector::resetToDefaults()
    {
        for (const auto& id : presetParameterIds)
            if (auto* parameter = parameters.getParameter (id))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());

        forgetLoadedPreset();
        presetIdentity.set ({ initName, {}, initItemId });
    }

    void PresetSelector::stepPreset (int direction)
    {
        // All items count, those inside sub-menus too: 1 + the number of presets.
        const auto itemCount = presetBox.getNumItems();
        auto itemId = presetIdentity.get().id + direction;

        if (itemId < firstPresetItemId)
            itemId = itemCount;
        else if (itemId > itemCount)
            itemId = firstPresetItemId;

        presetBox.setSelectedId (itemId, juce::sendNotificationAsync);
    }

    //==============================================================================
    void PresetSelector::launchSaveDialog()
    {
        // Without a file-selection flag the framework's dialog does not work as a save dialog.
        const auto dialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                         | juce::FileBrowserComponent::warnAboutOverwriting;
        juce::Component::SafePointer<PresetSelector> safeThis (this);

        saveChooser.launchAsync (dialogFlags, [safeThis] (const juce::FileChooser& chooser)
        {
            if (safeThis != nullptr)
                safeThis->saveChooserFinished (chooser.getResult());
        });
    }

    void PresetSelector::saveChooserFinished (const juce::File& chosenFile)
    {
        if (chosenFile.getFullPathName().isEmpty())
            return;

        const auto file = withPresetExtension (chosenFile);

        // The dialog asked about the name it returned, not about the one with the extension.
        if (file != chosenFile && file.exists())
        {
            juce::Component::SafePointer<PresetSelector> safeThis (this);
            askToReplace (file, [safeThis, file] (bool replace)
            {
                if (replace && safeThis != nullptr)
                    safeThis->savePresetAndSelect (file);
            });
            return;
        }

        savePresetAndSelect (file);
    }

    void PresetSelector::savePresetAndSelect (const juce::File& file)
    {
        if (! savePresetFile (file))
        {
            showProblem ("The preset could not be saved to \"" + file.getFullPathName() + "\".");
            return;
        }

        rebuildPresetMenu();
        selectPresetByPath (file.getFullPathName());
        showPresetName();
    }

    bool PresetSelector::savePresetFile (const juce::File& file) const
    {
        juce::XmlElement preset (PresetFile::rootTag);
        writeParameterValues (preset);
        preset.setAttribute (PresetFile::presetNameAttribute, presetNameOf (file));
        preset.setAttribute (PresetFile::pluginVersionAttribute, pluginVersion);
        return preset.writeTo (file);
    }

    void PresetSelector::writeParameterValues (juce::XmlElement& element) const
    {
        for (const auto& id : presetParameterIds)
            if (const auto* value = parameters.getRawParameterValue (id))
                element.setAttribute (keyPrefix + id, (double) value->load());
    }

    bool PresetSelector::selectPresetByPath (const juce::String& path)
    {
        const auto list = PresetList::scan (presetsFolder);
        const auto position = list.indexOf (path);

        if (position < 0)
            return false;

        const auto& file = list.files[(size_t) position];
        const auto preset = PresetFile::read (file);

        if (preset == nullptr)
            return false;

        loadedPreset = *preset;
        presetIdentity.set ({ presetNameOf (file), path, position + firstPresetItemId });
        return true;
    }

    void PresetSelector::syncWithProcessorState()
    {
        const auto list = PresetList::scan (presetsFolder);
        auto identity = presetIdentity.get();
        std::unique_ptr<juce::XmlElement> preset;

        if (identity.id == initItemId)
        {
            identity.name = initName;
        }
        else if (identity.path.isEmpty())
        {
            const auto position = identity.id - firstPresetItemId;

            if (juce::isPositiveAndBelow (position, (int) list.files.size())
                && presetNameOf (list.files[(size_t) position]) == identity.name)
                preset = PresetFile::read (list.files[(size_t) position]);
        }
        else if (const auto position = list.indexOf (identity.path); position >= 0)
        {
            preset = PresetFile::read (list.files[(size_t) position]);

            if (preset != nullptr)
                identity = { presetNameOf (list.files[(size_t) position]), identity.path, position + firstPresetItemId };
        }

        // A preset that is gone or cannot be read keeps its name; the values are
        // compared with the defaults.
        if (preset != nullptr)
            loadedPreset = *preset;
        else
        {
            forgetLoadedPreset();
            identity.id = initItemId;
        }

        presetIdentity.set (identity);
        showPresetName();
    }

    //==============================================================================
    void PresetSelector::applyPreset (const juce::XmlElement& preset)
    {
        for (const auto& id : presetParameterIds)
            if (const auto* parameter = parameters.getParameter (id))
                setParameterValue (id, (float) PresetFile::readNumber (preset, keyPrefix + id)
                                                   .value_or ((double) plainDefault (*parameter)));

        showPresetName();
    }

    void PresetSelector::setParameterValue (const juce::String& parameterId, float plainValue)
    {
        if (auto* parameter = parameters.getParameter (parameterId))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float PresetSelector::referenceValue (const juce::String& parameterId, const juce::RangedAudioParameter& parameter) const
    {
        if (const auto value = PresetFile::readNumber (loadedPreset, keyPrefix + parameterId))
            return (float) *value;

        return plainDefault (parameter);
    }

    bool PresetSelector::differsFromLoadedPreset() const
    {
        for (const auto& id : presetParameterIds)
        {
            const auto* parameter = parameters.getParameter (id);
            const auto* current = parameters.getRawParameterValue (id);

            if (parameter != nullptr && current != nullptr
                && std::abs (current->load() - referenceValue (id, *parameter)) > markerTolerance)
                return true;
        }

        return false;
    }

    void PresetSelector::timerCallback()
    {
        setModifiedMarker (differsFromLoadedPreset());
    }

    bool PresetSelector::hasModifiedMarker() const
    {
        return presetIdentity.getName().getLastCharacter() == modifiedMarker;
    }

    void PresetSelector::setModifiedMarker (bool add)
    {
        if (add == hasModifiedMarker())
            return;

        const auto name = presetIdentity.getName();
        presetIdentity.setName (add ? name + juce::String::charToString (modifiedMarker) : name.dropLastCharacters (1));
        showPresetName();
    }

    void PresetSelector::forgetLoadedPreset()
    {
        loadedPreset.removeAllAttributes();
    }
}
