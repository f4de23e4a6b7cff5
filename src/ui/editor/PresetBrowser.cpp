/*
 * Implements the preset browser overlay, which receives every list, dialog and selector callback
 * itself and forwards each request to the delegate. The owner pushes contents back through
 * setDirectories and setPresets. After any selection change, syncSelection re-reads the selected
 * row, stores its identity in selection, withdraws a confirmation about another preset and enables
 * SAVE and DELETE only for a user preset. SAVE and DELETE open the confirm dialog. SAVE AS...
 * opens the save-as dialog, which also asks to confirm when the name exists. onConfirm acts only
 * after checking the stored identity against what is selected at that moment.
 */
#include "ui/editor/PresetBrowser.h"

#include <algorithm>
#include <utility>

#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "ui/editor/PresetBrowserDelegate.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/Tolven.h"

// True only for a non-null preset with an equal name, the same directory pointer and the same
// kind, so a user preset rebuilt under the same name in the same directory still matches.
bool PresetBrowser::PresetIdentity::matches(const Preset* preset) const
{
    return preset != nullptr && preset->name == name && preset->directory == directory && preset->presetKind == kind;
}

// Returns nullopt for null, which selection and confirmTarget use to mean that no preset is meant.
std::optional<PresetBrowser::PresetIdentity> PresetBrowser::PresetIdentity::of(const Preset* preset)
{
    if (preset == nullptr)
        return std::nullopt;
    return PresetIdentity { preset->name, preset->directory, preset->presetKind };
}

// The category selectors get the categories, and this object as delegate, only when the list is
// non-empty; otherwise the selector is never shown.
PresetBrowser::PresetBrowser(std::vector<juce::String> categoriesToUse, bool showPackInfo)
    : showPresetPackInfo(showPackInfo),
      categories(std::move(categoriesToUse))
{
    // Without the switch the pack view is never added, but resized still gives it bounds.
    if (showPresetPackInfo)
        addAndMakeVisible(packInfoView);

    if (!categories.empty())
    {
        categoriesSelector.delegate = this;
        categoriesSelector.setCategories(categories);
        saveAsDialog.categoriesSelector.setCategories(categories);
        addAndMakeVisible(categoriesSelector);
    }

    addAndMakeVisible(searchField);
    searchField.setColour(juce::TextEditor::backgroundColourId, Tolven::background.brighter(0.04f));
    searchField.setColour(juce::TextEditor::outlineColourId, Tolven::background);
    searchField.setColour(juce::TextEditor::focusedOutlineColourId, Tolven::blue);
    searchField.setTextToShowWhenEmpty("SEARCH...", juce::Colours::grey);
    searchField.setSelectAllWhenFocused(true);
    // Every edit is forwarded at once, so the delegate re-filters per keystroke.
    searchField.onTextChange = [this] { onSearchBarTextChanged(); };

    directoryModel.setDelegate(this);
    presetModel.setDelegate(this);
    for (auto* list : { &directoryList, &presetList })
    {
        addAndMakeVisible(list);
        list->setColour(juce::ListBox::backgroundColourId, Tolven::background.withAlpha(0.7f));
        list->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, Tolven::blue);
    }
    directoryList.setModel(&directoryModel);
    presetList.setModel(&presetModel);

    for (auto* button : { &saveButton, &saveAsButton, &deleteButton, &doneButton })
    {
        addAndMakeVisible(button);
        button->setLookAndFeel(&lookAndFeel);
        button->setColour(juce::TextButton::buttonColourId, Tolven::background.brighter(0.04f));
        button->setColour(juce::TextButton::buttonOnColourId, Tolven::background);
        button->setColour(juce::TextButton::textColourOnId, Tolven::blue);
    }
    // These override the loop's textColourOnId, which the button look-and-feel draws as the
    // outline: red for DELETE, grey for DONE.
    deleteButton.setColour(juce::TextButton::textColourOnId, Tolven::red);
    doneButton.setColour(juce::TextButton::textColourOnId, juce::Colours::grey);

    // SAVE and DELETE never act directly; askToConfirm first records which preset the question is
    // about.
    saveButton.onClick = [this] { askToConfirm(ConfirmDialog::Action::Overwrite); };
    deleteButton.onClick = [this] { askToConfirm(ConfirmDialog::Action::Delete); };
    saveAsButton.onClick = [this] { saveAsDialog.setVisible(true); };
    doneButton.onClick = [this] { setVisible(false); };

    // Names by which tests that drive the window find the parts.
    searchField.setComponentID("preset-search");
    directoryList.setComponentID("preset-directories");
    presetList.setComponentID("preset-list");
    saveButton.setComponentID("preset-save");
    saveAsButton.setComponentID("preset-save-as");
    deleteButton.setComponentID("preset-delete");
    doneButton.setComponentID("preset-done");
    confirmDialog.setComponentID("confirm-dialog");
    saveAsDialog.setComponentID("save-as-dialog");
    // Both stay disabled until syncSelection sees a user preset selected.
    saveButton.setEnabled(false);
    deleteButton.setEnabled(false);

    // Added last, the dialogs lie above the lists, hidden until a button opens them.
    addAndMakeVisible(confirmDialog);
    addAndMakeVisible(saveAsDialog);
    confirmDialog.setVisible(false);
    saveAsDialog.setVisible(false);
}

// lookAndFeel is declared after the buttons and so is destroyed before them; detaching here keeps
// no button pointing at it, and the lists drop their models.
PresetBrowser::~PresetBrowser()
{
    for (auto* button : { &saveButton, &saveAsButton, &deleteButton, &doneButton })
        button->setLookAndFeel(nullptr);
    directoryList.setModel(nullptr);
    presetList.setModel(nullptr);
}

void PresetBrowser::setDirectories(std::vector<PresetDirectory*> directories)
{
    // The selected directory row may now hold another entry, so both lists are refreshed and the
    // selection re-synced.
    directoryModel.setElements({ directories.begin(), directories.end() });
    updatePresetsContent();
}

void PresetBrowser::setPresets(std::vector<Preset*> presets)
{
    // The old entries may already be destroyed: drop the selection before the list box looks
    // at it, so that it never reports a stale row, then find the selected preset again.
    const auto previous = selection;
    presetModel.setElements({ presets.begin(), presets.end() });
    presetList.setSelectedRows({}, juce::dontSendNotification);
    refreshLists();

    // Example: selection names PAD in directory D, and the new list has that preset at index 3.
    // Row 3 is selected without notification, so the preset is not applied a second time.
    if (previous.has_value())
    {
        for (size_t row = 0; row < presets.size(); ++row)
        {
            if (previous->matches(presets[row]))
            {
                juce::SparseSet<int> rows;
                rows.addRange({ static_cast<int>(row), static_cast<int>(row) + 1 });
                presetList.setSelectedRows(rows, juce::dontSendNotification);
                presetList.scrollToEnsureRowIsOnscreen(static_cast<int>(row));
                break;
            }
        }
    }
    // Records the restored preset, or, when it is gone, clears selection, withdraws its
    // confirmation and disables SAVE and DELETE.
    syncSelection();
}

void PresetBrowser::updatePresetsContent()
{
    refreshLists();
    syncSelection();
}

void PresetBrowser::refreshLists()
{
    directoryList.updateContent();
    presetList.updateContent();
    presetList.repaint();
}

void PresetBrowser::setSelectedDirectory(PresetDirectory* directory)
{
    // selectRow notifies, so the delegate hears of the directory only when the row actually
    // changes.
    const int row = directoryModel.getIndexOfElement(directory);
    if (row != directoryList.getLastRowSelected())
        directoryList.selectRow(row);
}

void PresetBrowser::showFilter(PresetDirectory* directory, const juce::String& searchText,
                               std::vector<juce::String> selectedCategories)
{
    const int row = directoryModel.getIndexOfElement(directory);
    if (row < 0)
        directoryList.deselectAllRows();
    else
    {
        juce::SparseSet<int> rows;
        rows.addRange({ row, row + 1 });
        // Without notification, showing the owner's filter does not loop back through
        // onItemSelected to the delegate.
        directoryList.setSelectedRows(rows, juce::dontSendNotification);
        directoryList.scrollToEnsureRowIsOnscreen(row);
    }
    // Only differing text is written, and with the change message off, so onSearchBarTextChanged
    // is not called back.
    if (searchField.getText() != searchText)
        searchField.setText(searchText, false);
    categoriesSelector.selectCategories(std::move(selectedCategories));
}

void PresetBrowser::setSelectedPreset(Preset* preset)
{
    // A null preset leaves the lists, tags, pack view and save-as dialog untouched.
    if (preset == nullptr)
        return;

    // selectRow notifies onItemSelected, which applies the preset through the delegate; a row
    // already selected is left alone, so nothing is applied again.
    const int row = presetModel.getIndexOfElement(preset);
    if (row < 0)
        presetList.deselectAllRows(); // the row of another preset must not stay highlighted
    else if (row != presetList.getLastRowSelected())
        presetList.selectRow(row);
    syncSelection();

    // Without a delegate the tags are cleared and the save-as dialog gets no categories.
    auto presetCategories = delegate != nullptr ? delegate->getPresetCategories(preset) : std::vector<juce::String>();
    categoriesSelector.highlightCategories(presetCategories);
    // A preset without a directory keeps the pack view showing the previous pack.
    if (preset->directory != nullptr)
        packInfoView.fillPackInfo(preset->directory);
    saveAsDialog.setSelectedPreset(preset, std::move(presetCategories));
}

void PresetBrowser::nextPreset(Preset* current)
{
    // Example with 5 rows: current at 4 wraps to 0, and a current not listed gives -1, so row 0.
    // Selecting notifies and applies that preset.
    const int i = presetModel.getIndexOfElement(current);
    const int n = presetModel.getNumRows();
    presetList.selectRow(i + 1 < n ? i + 1 : 0);
}

void PresetBrowser::previousPreset(Preset* current)
{
    // Example with 5 rows: current at 0 wraps to row 4, and a current not listed gives -1, so row
    // 4 as well.
    const int i = presetModel.getIndexOfElement(current);
    const int n = presetModel.getNumRows();
    presetList.selectRow(0 < i && i <= n ? i - 1 : n - 1);
}

Preset* PresetBrowser::getSelectedPreset() const
{
    auto* object = presetModel.getElement(presetList.getSelectedRow());
    // A directory object, or no element, yields null, so callers see only presets.
    if (object == nullptr || object->objectKind != PresetObject::presetObject)
        return nullptr;
    return static_cast<Preset*>(object);
}

void PresetBrowser::syncSelection()
{
    auto* selected = getSelectedPreset();
    // Stored as an identity, not a pointer, so setPresets can find the preset again after the
    // library rebuilds its list.
    selection = PresetIdentity::of(selected);

    // A confirmation asked about one preset must never act on another.
    if (confirmTarget.has_value() && !confirmTarget->matches(selected))
    {
        confirmTarget.reset();
        confirmDialog.setVisible(false);
    }

    // Factory presets and an empty selection disable both buttons.
    const bool user = selected != nullptr && selected->isUser();
    saveButton.setEnabled(user);
    deleteButton.setEnabled(user);
}

void PresetBrowser::askToConfirm(ConfirmDialog::Action action)
{
    // A leftover save-as overwrite would otherwise take this SAVE's confirmation as its own; the
    // target may be nullopt, which onConfirm then refuses.
    pendingSaveAs.reset();
    confirmTarget = PresetIdentity::of(getSelectedPreset());
    confirmDialog.setActionButton(action);
    confirmDialog.setVisible(true);
}

void PresetBrowser::onItemSelected(BrowserListBoxModel* model, PresetObject* object, int)
{
    if (object == nullptr)
        return;
    // Both the model and the object's kind are checked before casting, so a mismatched object is
    // ignored.
    if (model == &directoryModel && object->objectKind == PresetObject::directoryObject)
    {
        // The preset row is cleared first, so SAVE and DELETE are disabled and any confirmation is
        // withdrawn before the delegate re-lists.
        presetList.deselectAllRows();
        syncSelection();
        if (delegate != nullptr)
            delegate->onPresetDirectorySelected(static_cast<PresetDirectory*>(object));
    }
    else if (model == &presetModel && object->objectKind == PresetObject::presetObject)
    {
        syncSelection();
        if (delegate != nullptr)
            delegate->onPresetSelected(static_cast<Preset*>(object));
    }
}

void PresetBrowser::onPresetFav(Preset* preset)
{
    if (delegate != nullptr)
        delegate->onPresetFav(preset);
}

bool PresetBrowser::onConfirm(ConfirmDialog::Action action)
{
    // Any action other than Overwrite or Delete reports done without calling the delegate.
    bool done = true;
    if (action == ConfirmDialog::Action::Overwrite || action == ConfirmDialog::Action::Delete)
    {
        // Both records are cleared before the delegate runs, so a re-list triggered during the
        // save or delete finds no open question.
        const auto target = std::exchange(confirmTarget, std::nullopt);
        auto pending = std::exchange(pendingSaveAs, std::nullopt);
        auto* selected = getSelectedPreset();
        // Example: DELETE was asked on BASS, then the header's arrows selected LEAD. The target no
        // longer matches, so done is false and nothing is deleted.
        const bool targetSelected = target.has_value() && target->matches(selected) && selected->isUser();

        if (delegate == nullptr)
            done = false;
        else if (action == ConfirmDialog::Action::Overwrite && pending.has_value())
            done = delegate->onSavePresetAs(pending->name, pending->categories);
        else if (!targetSelected)
            done = false;
        else if (action == ConfirmDialog::Action::Overwrite)
            done = delegate->onSavePreset(selected);
        else
        {
            // The row is cleared and synced before deleting, so neither selection nor the buttons
            // still refer to the preset the delegate removes.
            presetList.deselectAllRows();
            syncSelection();
            done = delegate->onDeletePreset(selected);
        }
    }
    // Gives the keyboard focus back to the preset list once the dialog has been answered.
    presetList.toFront(true);
    return done;
}

bool PresetBrowser::onSavePresetAs(juce::String name, std::vector<juce::String> selectedCategories)
{
    if (delegate == nullptr)
        return false;
    // An existing name is not written yet. The request is parked and the overwrite confirmation
    // opened, with confirmTarget cleared so onConfirm takes the pending branch. True is returned
    // for this deferred save.
    if (delegate->userPresetExists(name))
    {
        // Replacing a file is asked first, as SAVE does.
        confirmTarget.reset();
        pendingSaveAs = PendingSave { name, std::move(selectedCategories) };
        confirmDialog.setActionButton(ConfirmDialog::Action::Overwrite);
        confirmDialog.setVisible(true);
        return true;
    }
    return delegate->onSavePresetAs(name, std::move(selectedCategories));
}

void PresetBrowser::onSelectedCategoriesChanged(std::vector<juce::String> selectedCategories)
{
    if (delegate != nullptr)
        delegate->onSelectedCategoriesChanged(std::move(selectedCategories));
}

void PresetBrowser::onSearchBarTextChanged()
{
    if (delegate != nullptr)
        delegate->onSearchStringChanged(searchField.getText());
}

void PresetBrowser::paint(juce::Graphics& g)
{
    g.setColour(Tolven::blue.darker(2.0f).withAlpha(0.9f));
    // Corner radius is 1.5% of the panel height; a 400 px panel gives 6 px.
    g.fillRoundedRectangle(panelBounds.toFloat(), 0.015f * static_cast<float>(panelBounds.getHeight()));
}

void PresetBrowser::resized()
{
    Overlay::resized();
    // Example: panel at 0,0 of 1000 by 500 with pack info shows m 15 and A 300. X is 300, Wc 700,
    // T 445, S about 49, Lp 455 and Ld 230.
    const auto px = static_cast<float>(panelBounds.getX());
    const auto py = static_cast<float>(panelBounds.getY());
    const auto pw = static_cast<float>(panelBounds.getWidth());
    const auto ph = static_cast<float>(panelBounds.getHeight());

    const float m = 0.03f * ph;
    const float A = 0.3f * pw;
    packInfoView.setBounds(static_cast<int>(px + m / 2.0f), static_cast<int>(py + m / 2.0f), static_cast<int>(A - m),
                           static_cast<int>(ph - m));

    // Truncated to whole pixels when the pack view is shown, so the content column starts on the
    // pixel after it.
    const float X = showPresetPackInfo ? static_cast<float>(static_cast<int>(px + A)) : px;
    const float Wc = showPresetPackInfo ? static_cast<float>(static_cast<int>(pw - A)) : pw;

    const float T = 0.89f * ph;
    const float S = 0.11f * T;
    const float Lp = 0.65f * Wc;
    const float Ld = Wc - Lp - m;
    // r, returned for the directory column's width Ld, sizes the category area as 0.11*r*T; the
    // directory list loses the same height.
    const auto r = static_cast<float>(categoriesSelector.processButtonPositions(Ld));

    searchField.setBounds(static_cast<int>(X + m / 2.0f), static_cast<int>(py + m / 2.0f), static_cast<int>(Wc - m),
                          static_cast<int>(S - m / 2.0f));
    searchField.applyFontToAllText(Tolven::getFontLight().withHeight(0.75f * S));

    directoryList.setBounds(static_cast<int>(X + m / 2.0f), static_cast<int>(py + S + m / 2.0f), static_cast<int>(Ld),
                            static_cast<int>(T * (0.89f - 0.11f * r) - m / 2.0f));
    presetList.setBounds(static_cast<int>(X + Wc - Lp + m / 2.0f), static_cast<int>(py + S + m / 2.0f),
                         static_cast<int>(Lp - m), static_cast<int>(T - S - m / 2.0f));
    categoriesSelector.setBounds(static_cast<int>(X + m / 2.0f), static_cast<int>(py + T * (1.0f - 0.11f * r) + m / 2.0f),
                                 static_cast<int>(Ld), static_cast<int>(0.11f * r * T - m / 2.0f));

    // Rows are a tenth of T: 44 px when T is 445.
    const int rowHeight = static_cast<int>(0.1f * T);
    directoryList.setRowHeight(rowHeight);
    presetList.setRowHeight(rowHeight);

    const int wc = static_cast<int>(Wc);
    const float hm = CommonLookAndFeel::getHorizontalMargin(*this);
    int i = 0;
    for (auto* button : { &saveButton, &saveAsButton, &deleteButton, &doneButton })
    {
        // Integer division splits the row into quarters: wc 700 puts the buttons at offsets 0,
        // 175, 350 and 525.
        const float x = static_cast<float>((i * wc) / 4) + X + m / 2.0f;
        button->setBounds(static_cast<int>(x), static_cast<int>(py + T + m / 2.0f),
                          static_cast<int>(static_cast<float>(wc / 4) - hm - 0.25f * m), static_cast<int>(ph - T - m));
        ++i;
    }

    // It must run after the buttons are placed, as it scales the bounds just set.
    keepButtonsClear();

    // Both dialogs cover the whole panel.
    confirmDialog.setBounds(panelBounds);
    saveAsDialog.setBounds(panelBounds);
}

void PresetBrowser::keepButtonsClear()
{
    // The row shrinks toward its left edge until its last button ends one gap before the area;
    // the buttons keep their shares of the row.
    const auto last = doneButton.getBounds();
    // Nothing is done without an area, or when the span from SAVE to DONE does not touch it.
    if (buttonsClearOf.isEmpty() || !last.getUnion(saveButton.getBounds()).intersects(buttonsClearOf))
        return;
    const int left = saveButton.getX();
    const int gap = std::max(0, saveAsButton.getX() - saveButton.getRight());
    const int limit = buttonsClearOf.getX() - gap;
    // A limit at or left of the row's start, or a row with no width, leaves the buttons as they
    // are.
    if (limit <= left || last.getRight() <= left)
        return;
    // Example: SAVE starts at 10 and DONE ends at 400, with a gap of 10 and the area at 380, so
    // limit is 370. scale is 360/390, about 0.923. DONE moves from 310 to 286 and its width
    // shrinks from 90 to 83, so it ends at 369.
    const double scale = static_cast<double>(limit - left) / static_cast<double>(last.getRight() - left);
    for (auto* button : { &saveButton, &saveAsButton, &deleteButton, &doneButton })
    {
        const auto b = button->getBounds();
        const int x = left + static_cast<int>(static_cast<double>(b.getX() - left) * scale);
        button->setBounds(x, b.getY(), static_cast<int>(static_cast<double>(b.getWidth()) * scale), b.getHeight());
    }
}

void PresetBrowser::visibilityChanged()
{
    if (isVisible())
    {
        // On showing, the preset list takes focus, and the dialogs are raised above it again.
        presetList.toFront(true);
        confirmDialog.toFront(false);
        saveAsDialog.toFront(false);
        return;
    }
    // A question left open would otherwise wait, unseen, for a selection that the header's
    // arrows may change meanwhile.
    pendingSaveAs.reset();
    confirmTarget.reset();
    confirmDialog.setVisible(false);
    saveAsDialog.setVisible(false);
}
