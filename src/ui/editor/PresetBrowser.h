#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

#include "ui/editor/BrowserListBoxModel.h"
#include "ui/editor/CategoriesSelector.h"
#include "ui/editor/ConfirmDialog.h"
#include "ui/editor/Overlay.h"
#include "ui/editor/PresetButtonLookAndFeel.h"
#include "ui/editor/PresetPackInfoView.h"
#include "ui/editor/SaveAsDialog.h"

class Preset;
class PresetDirectory;
class PresetBrowserDelegate;

/**
    The overlay in which the user picks and manages presets: a search field, the directory
    list above the category tags, the preset list, SAVE, SAVE AS..., DELETE and DONE, and
    (with the pack-information switch) the pack view. Selecting a preset row applies it at
    once. Every request goes to the delegate; the owner answers with new lists and selections.

    Component IDs: "preset-search", "preset-directories", "preset-list", "preset-save",
    "preset-save-as", "preset-delete", "preset-done", and the dialogs "confirm-dialog" and
    "save-as-dialog".

    SAVE and DELETE act on the preset of the selected row and are enabled only while that is a
    user preset. The selection follows its preset across new lists (found again by name,
    directory and kind, never through a pointer the library may have destroyed) and is cleared
    when the preset is gone; a confirmation whose preset is no longer selected is withdrawn.
    [message thread]
*/
class PresetBrowser : public Overlay,
                      private BrowserListBoxModelDelegate,
                      private ConfirmDialogDelegate,
                      private SaveAsDialogDelegate,
                      private CategoriesSelectorDelegate
{
public:
    PresetBrowser(std::vector<juce::String> categories, bool showPresetPackInfo);
    ~PresetBrowser() override;

    void setDelegate(PresetBrowserDelegate* newDelegate) { delegate = newDelegate; }

    void setDirectories(std::vector<PresetDirectory*> directories);
    /** The list to show; its entries stay valid until the next call. */
    void setPresets(std::vector<Preset*> presets);
    void updatePresetsContent();
    void setSelectedDirectory(PresetDirectory* directory);
    /** Shows the filter the owner lists by, telling nobody: directory's row selected (none for
        null or a directory not listed), the search text and the categories' tags. */
    void showFilter(PresetDirectory* directory, const juce::String& searchText,
                    std::vector<juce::String> selectedCategories);
    /** An area of the browser (its own coordinates) that the row of buttons keeps clear of:
        the window's corner resizer. Empty for none; taken at the next layout. */
    void setButtonsClearOf(juce::Rectangle<int> area) { buttonsClearOf = area; }
    /** Selects preset's row (applying it when that row was not selected yet; no row is
        selected when it is not listed), then shows its categories and pack and hands it to
        the save-as dialog. */
    void setSelectedPreset(Preset* preset);
    /** Selects the row after current's (wrapping; the first when current is not listed). */
    void nextPreset(Preset* current);
    /** Selects the row before current's (wrapping; the last when current is not listed). */
    void previousPreset(Preset* current);

    /** The preset of the selected row; null when none is selected. */
    Preset* getSelectedPreset() const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    CategoriesSelector categoriesSelector;
    PresetPackInfoView packInfoView;
    BrowserListBoxModel directoryModel;
    BrowserListBoxModel presetModel;
    juce::ListBox directoryList;
    juce::ListBox presetList;
    juce::TextEditor searchField;
    juce::TextButton saveButton { "SAVE" };
    juce::TextButton saveAsButton { "SAVE AS..." };
    juce::TextButton deleteButton { "DELETE" };
    juce::TextButton doneButton { "DONE" };
    ConfirmDialog confirmDialog { this };
    SaveAsDialog saveAsDialog { this };

private:
    /** Names a preset without pointing at it: user presets are rebuilt by every save and
        delete, so a pointer held across them may dangle. */
    struct PresetIdentity
    {
        juce::String name;
        const PresetDirectory* directory = nullptr;
        int kind = 0;

        bool matches(const Preset* preset) const;
        static std::optional<PresetIdentity> of(const Preset* preset);
    };

    struct PendingSave
    {
        juce::String name;
        std::vector<juce::String> categories;
    };

    void onItemSelected(BrowserListBoxModel* model, PresetObject* object, int row) override;
    void onPresetFav(Preset* preset) override;
    bool onConfirm(ConfirmDialog::Action action) override;
    bool onSavePresetAs(juce::String name, std::vector<juce::String> categories) override;
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override;
    void onSearchBarTextChanged();

    void refreshLists();
    void keepButtonsClear();
    void askToConfirm(ConfirmDialog::Action action);
    /** Records which preset is selected, withdraws a confirmation about another one and
        enables SAVE and DELETE for a selected user preset. */
    void syncSelection();

    PresetBrowserDelegate* delegate = nullptr;
    bool showPresetPackInfo = false;
    std::vector<juce::String> categories;
    PresetButtonLookAndFeel lookAndFeel;

    juce::Rectangle<int> buttonsClearOf;
    std::optional<PresetIdentity> selection;
    /** The preset that the open SAVE or DELETE confirmation is about. */
    std::optional<PresetIdentity> confirmTarget;
    /** A save-as onto an existing user preset, waiting for the overwrite confirmation. */
    std::optional<PendingSave> pendingSaveAs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetBrowser)
};
