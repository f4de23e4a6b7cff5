/*
 * Builds the save-as box, wires CANCEL, SAVE, Return and typing to their handlers, and lays the
 * box out as four equal rows in the middle of the dialog. Typing re-checks the name with
 * isUsableName and restores the title. saveAs asks the delegate, then either hides the dialog or
 * puts the refusal text in the title row. Each showing brings the box to the front and gives the
 * name field keyboard focus.
 */
#include "ui/editor/SaveAsDialog.h"

#include <utility>

#include "presets/Preset.h"
#include "ui/kit/Tolven.h"

namespace
{
// The title row doubles as the status line: refusedText replaces this after a refused save, and
// showTitle puts it back.
const char* const titleText = "Save preset as...";
const char* const refusedText = "Could not save the preset under this name.";
} // namespace

SaveAsDialog::SaveAsDialog(SaveAsDialogDelegate* delegateToUse) : delegate(delegateToUse)
{
    categoriesSelector.singleRow = true;
    nameEditor.setComponentID("save-as-name");
    saveButton.setComponentID("save-as-save");
    cancelButton.setComponentID("save-as-cancel");

    addAndMakeVisible(titleLabel);
    addAndMakeVisible(nameEditor);
    addAndMakeVisible(categoriesSelector);

    titleLabel.setLookAndFeel(&lookAndFeel);
    showTitle();
    titleLabel.setJustificationType(juce::Justification::centred);

    cancelButton.setButtonText("CANCEL");
    saveButton.setButtonText("SAVE");
    for (auto* button : { &cancelButton, &saveButton })
    {
        addAndMakeVisible(button);
        button->setLookAndFeel(&lookAndFeel);
        button->setColour(juce::TextButton::buttonColourId, Tolven::background.brighter(0.04f));
        button->setColour(juce::TextButton::textColourOnId, Tolven::blue);
        button->setColour(juce::TextButton::buttonOnColourId, Tolven::background);
    }
    // Runs after the loop so that it overrides the blue text colour the loop gave both buttons,
    // for CANCEL only.
    cancelButton.setColour(juce::TextButton::textColourOnId, juce::Colours::grey);

    nameEditor.setColour(juce::TextEditor::backgroundColourId, Tolven::background.brighter(0.04f));
    nameEditor.setColour(juce::TextEditor::outlineColourId, juce::Colours::white);
    nameEditor.setColour(juce::TextEditor::focusedOutlineColourId, Tolven::blue);
    nameEditor.setTextToShowWhenEmpty("ENTER PRESET NAME...", juce::Colours::grey);
    // A pre-filled name is selected on focus, so typing replaces it instead of appending to it.
    nameEditor.setSelectAllWhenFocused(true);

    cancelButton.onClick = [this] { setVisible(false); };
    saveButton.onClick = [this] { saveAs(); };
    nameEditor.onTextChange = [this] { inputTextChanged(); };
    nameEditor.onReturnKey = [this] { saveAs(); };

    // Sets SAVE for the still empty editor: disabled, because an empty name is not usable.
    inputTextChanged();
}

SaveAsDialog::~SaveAsDialog()
{
    // Each child that was given the look-and-feel in the constructor is cleared, so that none
    // keeps a pointer to it once the dialog is gone.
    titleLabel.setLookAndFeel(nullptr);
    saveButton.setLookAndFeel(nullptr);
    cancelButton.setLookAndFeel(nullptr);
}

bool SaveAsDialog::isUsableName(const juce::String& name)
{
    // The library refuses a name of blanks; offering SAVE for it would only fail.
    return name.trim().isNotEmpty();
}

void SaveAsDialog::showTitle()
{
    titleLabel.setText(titleText, juce::dontSendNotification);
}

void SaveAsDialog::setSelectedPreset(const Preset* preset, std::vector<juce::String> categories)
{
    // With no preset, or the DEFAULT one, neither the name nor the categories change.
    if (preset == nullptr || preset->isDefault())
        return;
    // The true argument sends a change notification, so onTextChange runs inputTextChanged and
    // SAVE follows the new name.
    nameEditor.setText(preset->name, true);
    categoriesSelector.selectCategories(std::move(categories));
}

void SaveAsDialog::saveAs()
{
    const auto name = nameEditor.getText();
    // Return reaches this method even while SAVE is disabled, so the blank-name check is needed
    // here as well.
    if (delegate == nullptr || !isUsableName(name))
        return;
    if (delegate->onSavePresetAs(name, categoriesSelector.selectedCategories))
    {
        setVisible(false);
        return;
    }
    titleLabel.setText(refusedText, juce::dontSendNotification);
}

void SaveAsDialog::inputTextChanged()
{
    saveButton.setEnabled(isUsableName(nameEditor.getText()));
    showTitle();
}

void SaveAsDialog::resized()
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // The box is the middle half of the width and the middle 40% of the height: for 800 by 600 it
    // is x 200, y 180, 400 by 240.
    boxArea = { 0.25f * w, 0.3f * h, w - 2.0f * 0.25f * w, h - 2.0f * 0.3f * h };

    // With a box 240 high: r 60, g 6, hg 3, rh 54. The title sits at y 183, the name at 243, the
    // categories at 309 (42 high), and both buttons at 363, each 197 wide.
    const float r = boxArea.getHeight() / 4.0f;
    const float g = 0.1f * r;
    const float hg = g / 2.0f;
    const int rh = static_cast<int>(r - g);
    const float bx = boxArea.getX();
    const float by = boxArea.getY();
    const float bw = boxArea.getWidth();

    titleLabel.setBounds(static_cast<int>(bx), static_cast<int>(by + hg), static_cast<int>(bw), rh);
    nameEditor.setBounds(static_cast<int>(bx), static_cast<int>(by + r + hg), static_cast<int>(bw), rh);
    categoriesSelector.processButtonPositions(bw);
    categoriesSelector.setBounds(static_cast<int>(bx), static_cast<int>(by + 2.0f * r + 1.5f * g),
                                 static_cast<int>(bw), static_cast<int>(r - 3.0f * g));
    saveButton.setBounds(static_cast<int>(bx), static_cast<int>(by + 3.0f * r + hg), static_cast<int>(bw / 2.0f - hg),
                         rh);
    cancelButton.setBounds(static_cast<int>(bx + bw / 2.0f + hg), static_cast<int>(by + 3.0f * r + hg),
                           static_cast<int>(bw / 2.0f - hg), rh);

    // The name's font scales with the row: 45 high for r 60.
    nameEditor.applyFontToAllText(Tolven::getFontLight().withHeight(0.75f * r));
}

void SaveAsDialog::visibilityChanged()
{
    if (!isVisible())
        return;
    // Each showing starts with the plain title, which clears a refusal left from the last attempt.
    showTitle();
    toFront(true);
    nameEditor.grabKeyboardFocus();
}
