#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "ui/editor/CategoriesSelector.h"
#include "ui/editor/Dialog.h"

class Preset;
class SaveAsDialogDelegate;

/**
    Asks for a preset name and its categories. SAVE (or Return) hands both to the delegate;
    the dialog hides when the delegate took the request, and otherwise stays open and says that
    the preset could not be saved. SAVE is enabled only for a name with something other than
    blanks. [message thread]
*/
class SaveAsDialog : public Dialog
{
public:
    explicit SaveAsDialog(SaveAsDialogDelegate* delegate);
    ~SaveAsDialog() override;

    /** Pre-fills the name (and so enables SAVE) and the categories from a preset, unless it is
        the DEFAULT preset. categories are the preset's, read by the caller (the library's
        reader may be writing the preset's own list). */
    void setSelectedPreset(const Preset* preset, std::vector<juce::String> categories);
    /** Hands the typed name and the selected categories to the delegate. */
    void saveAs();
    /** SAVE follows the name. */
    void inputTextChanged();

    void resized() override;
    void visibilityChanged() override;

    /** Whether name holds something other than blanks. */
    static bool isUsableName(const juce::String& name);

    CategoriesSelector categoriesSelector;
    juce::Label titleLabel;
    juce::TextEditor nameEditor;
    juce::TextButton saveButton;
    juce::TextButton cancelButton;

private:
    void showTitle();

    /** Not owned; may be null (SAVE then does nothing). */
    SaveAsDialogDelegate* delegate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SaveAsDialog)
};

/** Receives a save-as request. Implemented by the preset browser. */
class SaveAsDialogDelegate
{
public:
    virtual ~SaveAsDialogDelegate() = default;
    /** name as typed; categories lower case, in the order they were switched on. False when
        the request was refused: the dialog stays open and says so. */
    virtual bool onSavePresetAs(juce::String name, std::vector<juce::String> categories) = 0;
};
