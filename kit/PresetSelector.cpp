/*
 * Links the widgets of the preset browser to the preset model. A choice in the box or a step of an
 * arrow ends up as a selected item ID; the box's change callback turns that ID into a reset or a
 * file load, then drops the selection so that the box shows the name held in the shared identity.
 * IDs map to files through menuPresets, a snapshot taken when the menu was built, so menu and
 * snapshot are replaced together. Saving runs from the dialog through an optional replace question
 * to the write, and a timer keeps the modified marker current.
 */
#include "kit/PresetSelector.h"

#include "kit/FitTextWithEllipsis.h"
#include "kit/Icons.h"
#include "kit/PresetList.h"
#include "kit/UIFont.h"

#include <cmath>

namespace QM
{
    namespace
    {
        constexpr int initItemId = PresetModel::initItemId;
        constexpr int firstPresetItemId = PresetModel::firstPresetItemId;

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

        void showProblemInMessageBox (const juce::String& message)
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Presets", message);
        }

        // The box returns at once and the user replies later, so the callback keeps its own copy
        // of answer. Cancel gives result 0, which becomes false.
        void askToReplaceInMessageBox (const juce::File& file, std::function<void (bool)> answer)
        {
            juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Save preset",
                                                "\"" + file.getFileName() + "\" already exists. Replace it?",
                                                "Replace", "Cancel", nullptr,
                                                juce::ModalCallbackFunction::create ([answer] (int result)
                                                                                     { answer (result != 0); }));
        }
    }

    // Members are initialised in the order the header declares them: the colours come before the
    // arrow buttons that take them, and the model before saveChooser, which starts in the model's
    // user folder.
    PresetSelector::PresetSelector (const juce::String& productName, juce::AudioProcessorValueTreeState& parametersToUse,
                                    const std::vector<juce::String>& presetParameterIdsToUse,
                                    PresetIdentity& presetIdentityToUse, const juce::String& pluginVersionToWrite,
                                    std::function<void()> onPresetChangedToUse, const juce::String& keyPrefixToUse,
                                    const juce::File& presetsFolderToUse)
        : showProblem (showProblemInMessageBox),
          askToReplace (askToReplaceInMessageBox),
          onPresetChanged (std::move (onPresetChangedToUse)),
          previousButton ("prevPresetButton", textColour, textColour, accentColour),
          nextButton ("nextPresetButton", textColour, textColour, accentColour),
          presetIdentity (presetIdentityToUse),
          model (parametersToUse, presetParameterIdsToUse, presetIdentityToUse, pluginVersionToWrite, keyPrefixToUse,
                 presetsFolderFor (productName, presetsFolderToUse)),
          saveChooser ("Save preset", model.userPresetsFolder, juce::String ("*") + presetExtension, true)
    {
        model.userPresetsFolder.createDirectory();

        saveButton.setComponentID ("Save");
        saveButton.setLookAndFeel (&saveLook);
        saveButton.onClick = [this] { launchSaveDialog(); };

        const auto arrow = makeRightArrowIcon();
        nextButton.setShape (arrow, false, true, false);
        // Turning by pi about the origin moves the path to negative coordinates, which does no
        // harm because the button fits its shape to its own bounds.
        juce::Path rotated (arrow);
        rotated.applyTransform (juce::AffineTransform::rotation (3.14159f));
        previousButton.setShape (rotated, false, true, false);
        previousButton.onClick = [this] { stepPreset (-1); };
        nextButton.onClick = [this] { stepPreset (1); };

        presetBox.setLookAndFeel (&boxLook);
        rebuildPresetMenu();
        presetBox.onChange = [this] { presetChosen(); };

        // Later siblings lie in front. The arrows cover the right end of the box, so they must be
        // added after it to be seen and clicked.
        addAndMakeVisible (presetBox);
        addAndMakeVisible (saveButton);
        addAndMakeVisible (previousButton);
        addAndMakeVisible (nextButton);
        startTimer (100);
    }

    PresetSelector::~PresetSelector()
    {
        // Stops the polling and detaches the looks before the members go, so no component still
        // points at a look during teardown.
        stopTimer();
        presetBox.setLookAndFeel (nullptr);
        saveButton.setLookAndFeel (nullptr);
    }

    void PresetSelector::paint (juce::Graphics&) {}

    void PresetSelector::resized()
    {
        area = getLocalBounds();
        const auto width = area.getWidth(), height = area.getHeight();

        // With the default divisors, 600 x 40 gives a 100 wide Save button, an inset of 500 / 23 =
        // 21 and a box from x 21, 458 wide. The arrows share 83 x 20 at x 396, y 10: 41 for the
        // previous one and the remaining 42 for the next.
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

        // The shortened name depends on the box's width, so it is fitted again after each layout.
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
        // This is a copy: the ellipsis goes into the shown text only, and the identity keeps the
        // full name.
        auto name = presetIdentity.getName();
        // The limit of 79 % keeps the right end free for the arrows, which take about 18 % at the
        // default divisor.
        fitTextWithEllipsis ((int) ((float) presetBox.getWidth() * 0.79f), fontForText (boxLook.itemFont, name), name);
        presetBox.setTextWhenNothingSelected (name);
        // The change this sends finds ID 0 and does nothing.
        presetBox.setSelectedId (0, juce::sendNotificationAsync);
    }

    void PresetSelector::rebuildPresetMenu()
    {
        presetBox.clear();
        presetBox.addItem (PresetModel::initName, initItemId);

        const auto list = model.scan();
        // Numbers run on across the groups, so the second group continues where the first ended.
        // The groups, read in order, must therefore give the same sequence as list.files, or an
        // item would load another file.
        auto itemId = firstPresetItemId;

        for (const auto& group : list.groups)
        {
            juce::PopupMenu groupMenu;
            groupMenu.setLookAndFeel (&boxLook);

            for (const auto& preset : group.presets)
                groupMenu.addItem (itemId++, presetDisplayName (preset));

            presetBox.getRootMenu()->addSubMenu (presetDisplayName (group.folder), groupMenu, true);
        }

        // Must come from the same scan as the items above, because loadChosenPreset uses the item
        // ID minus 2 as the index here.
        menuPresets = list.files;
    }

    void PresetSelector::presetChosen()
    {
        // ID 0 arrives whenever showPresetName has cleared the selection; returning here ends that
        // round trip.
        const auto itemId = presetBox.getSelectedId();

        if (itemId == 0)
            return;

        auto loaded = true;

        if (itemId == initItemId)
            model.resetToDefaults();
        else
            loaded = loadChosenPreset (itemId);

        // Runs after a failed load too. Clearing the selection also lets the same item be chosen
        // again, since the box reports a change only when its ID changes.
        showPresetName();

        if (loaded && onPresetChanged)
            onPresetChanged();
    }

    bool PresetSelector::loadChosenPreset (int itemId)
    {
        // The item stands for the file it showed, whatever the disk holds now.
        const auto position = (size_t) (itemId - firstPresetItemId);
        // Item 2 is position 0 and item 5 is position 3. A position past the end gives an empty
        // file, which then takes the failure path.
        const auto file = position < menuPresets.size() ? menuPresets[position] : juce::File();
        // A fresh scan, so that the model stores the number the file has now; itemId serves only
        // when the file is no longer listed.
        const auto list = model.scan();
        const auto preset = model.load (file, list, itemId);

        if (preset == nullptr)
        {
            showProblem (file.existsAsFile() ? "The preset \"" + file.getFileName() + "\" cannot be read."
                                             : "The preset \"" + presetDisplayName (file) + "\" is no longer there.");
            // Rebuilt from the disk, so an item whose file has gone leaves the menu.
            rebuildPresetMenu();
            return false;
        }

        // Files added or removed since the menu was built would shift the numbers.
        if (list.files != menuPresets)
            rebuildPresetMenu();

        // Virtual, so a subclass's own steps run here, after the model has taken the preset as
        // loaded and before onPresetChanged.
        applyPreset (*preset);
        return true;
    }

    void PresetSelector::stepPreset (int direction)
    {
        // All items count, those inside sub-menus too: 1 + the number of presets.
        const auto itemCount = presetBox.getNumItems();
        // With three presets the IDs are 2 to 4 and the count is 4. Next from 4 gives 5, which
        // wraps to 2; previous from 2 gives 1, which wraps to 4. Starting from the identity's ID
        // is necessary because the box itself normally has nothing selected.
        auto itemId = presetIdentity.get().id + direction;

        if (itemId < firstPresetItemId)
            itemId = itemCount;
        else if (itemId > itemCount)
            itemId = firstPresetItemId;

        // Only selects the item; the load follows in presetChosen when the change message arrives.
        presetBox.setSelectedId (itemId, juce::sendNotificationAsync);
    }

    //==============================================================================
    void PresetSelector::launchSaveDialog()
    {
        // Without a file-selection flag the framework's dialog does not work as a save dialog.
        const auto dialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                         | juce::FileBrowserComponent::warnAboutOverwriting;
        // The editor may be closed while the dialog is open; the pointer then turns null and the
        // result is dropped.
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
            // The question is asynchronous as well, so the selector may be gone by the time it is
            // answered. The file is captured by value for the same reason.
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
        if (! model.save (file))
        {
            showProblem ("The preset could not be saved to \"" + file.getFullPathName() + "\".");
            return;
        }

        // The values already are the ones just written, so the new file is made the loaded preset
        // by its path, without applying it. The name is shown last, once the identity can hold the
        // new one.
        rebuildPresetMenu();
        model.selectByPath (file.getFullPathName());
        showPresetName();
    }

    void PresetSelector::syncWithProcessorState()
    {
        // Goes round applyPreset and onPresetChanged, so neither a subclass's steps nor the
        // owner's callback run on a state restore.
        model.syncWithState();
        showPresetName();
    }

    //==============================================================================
    void PresetSelector::applyPreset (const juce::XmlElement& preset)
    {
        model.apply (preset);
        showPresetName();
    }

    void PresetSelector::setParameterValue (const juce::String& parameterId, float plainValue)
    {
        model.setParameterValue (parameterId, plainValue);
    }

    void PresetSelector::timerCallback()
    {
        // The model returns true only when the marker changes. Without that test the box's
        // selection would be cleared ten times a second.
        if (model.setModifiedMarker (model.differsFromLoadedPreset()))
            showPresetName();
    }
}
