// The preset browser against a recording delegate: selection and wrapping, SAVE and DELETE
// acting on the selected user preset, the order of calls, save-as onto an existing name,
// and the layout with and without categories and pack view.
#include <gtest/gtest.h>

#include "ui/editor/BrowserTestSupport.h"

using namespace BrowserTest;

namespace
{
struct BrowserFixture : testing::Test
{
    BrowserFixture()
    {
        metrics.hold(browser);
        browser.setBounds(overlayArea);
        browser.setDelegate(&delegate);
        delegate.browser = &browser;
        alpha = presets.addFactory("ALPHA", { "warm" });
        beta = presets.addUser("BETA", { "wide", "dark" });
        gamma = presets.addFactory("GAMMA");
        browser.setDirectories(presets.directories());
        browser.setPresets({ alpha, beta, gamma });
    }

    EditorMetrics metrics;
    Presets presets;
    RecordingDelegate delegate;
    PresetBrowser browser { {}, false };
    Preset* alpha = nullptr;
    Preset* beta = nullptr;
    Preset* gamma = nullptr;
};
} // namespace

TEST_F(BrowserFixture, NextAndPreviousWrapThroughTheList)
{
    Preset* const missing = presets.addFactory("NOT LISTED");
    struct Case
    {
        const char* trace;
        std::vector<Preset*> list;
        Preset* current;
        bool next;
        int expectedRow; // -1: nothing selected and nothing applied
    };
    const Case cases[] = {
        { "next from the second", { alpha, beta, gamma }, beta, true, 2 },
        { "next from the last wraps", { alpha, beta, gamma }, gamma, true, 0 },
        { "previous from the first wraps", { alpha, beta, gamma }, alpha, false, 2 },
        { "previous from the second", { alpha, beta, gamma }, beta, false, 0 },
        { "next without the current", { alpha, beta, gamma }, missing, true, 0 },
        { "previous without the current", { alpha, beta, gamma }, missing, false, 2 },
        { "next in an empty list", {}, alpha, true, -1 },
        { "previous in an empty list", {}, alpha, false, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.trace);
        browser.setPresets(c.list);
        browser.presetList.deselectAllRows();
        delegate.calls.clear();

        if (c.next)
            browser.nextPreset(c.current);
        else
            browser.previousPreset(c.current);

        EXPECT_EQ(browser.presetList.getSelectedRow(), c.expectedRow);
        if (c.expectedRow < 0)
        {
            EXPECT_TRUE(delegate.calls.empty());
            continue;
        }
        // The new selection is applied exactly as a click on the row applies it.
        ASSERT_EQ(delegate.names(), std::vector<std::string> { "select" });
        EXPECT_EQ(delegate.calls[0].object, c.list[static_cast<size_t>(c.expectedRow)]);
    }
}

TEST_F(BrowserFixture, SaveAndDeleteAreEnabledOnlyForASelectedUserPreset)
{
    EXPECT_FALSE(browser.saveButton.isEnabled());
    EXPECT_FALSE(browser.deleteButton.isEnabled());

    browser.setSelectedPreset(alpha);
    EXPECT_FALSE(browser.saveButton.isEnabled()) << "factory preset";
    EXPECT_FALSE(browser.deleteButton.isEnabled());

    browser.setSelectedPreset(beta);
    EXPECT_TRUE(browser.saveButton.isEnabled()) << "user preset";
    EXPECT_TRUE(browser.deleteButton.isEnabled());

    // A click on a row enables as the selection does.
    browser.presetList.selectRow(2);
    EXPECT_FALSE(browser.deleteButton.isEnabled());
    browser.presetList.selectRow(1);
    EXPECT_TRUE(browser.deleteButton.isEnabled());

    // A user preset the filtered list does not show cannot be saved or deleted from here,
    // and no other row stays highlighted for it.
    browser.setPresets({ alpha, gamma });
    EXPECT_EQ(browser.presetList.getNumSelectedRows(), 0);
    EXPECT_FALSE(browser.saveButton.isEnabled());
    browser.setSelectedPreset(beta);
    EXPECT_EQ(browser.presetList.getNumSelectedRows(), 0);
    EXPECT_FALSE(browser.deleteButton.isEnabled());
}

TEST_F(BrowserFixture, ADeleteActsOnTheSelectedPresetOnceAndLeavesNothingToDelete)
{
    browser.setSelectedPreset(beta);
    delegate.calls.clear();

    click(browser.deleteButton);
    ASSERT_TRUE(browser.confirmDialog.isVisible());
    EXPECT_EQ(browser.confirmDialog.getAction(), ConfirmDialog::Action::Delete);
    click(browser.confirmDialog.actionButton);

    // The selection is cleared before the delegate hears of the delete.
    ASSERT_EQ(delegate.names(), std::vector<std::string> { "delete" });
    EXPECT_EQ(delegate.calls[0].object, beta);
    EXPECT_EQ(delegate.calls[0].selectedRows, 0);
    EXPECT_FALSE(browser.confirmDialog.isVisible());

    // The library rebuilds its user presets and the owner hands over the new list.
    presets.destroy(beta);
    browser.setPresets({ alpha, gamma });
    EXPECT_FALSE(browser.deleteButton.isEnabled());
    EXPECT_FALSE(browser.saveButton.isEnabled());
    EXPECT_EQ(browser.getSelectedPreset(), nullptr);

    // Even a confirmation reached some other way finds nothing to act on.
    browser.confirmDialog.setActionButton(ConfirmDialog::Action::Delete);
    browser.confirmDialog.setVisible(true);
    click(browser.confirmDialog.actionButton);
    EXPECT_EQ(delegate.names(), std::vector<std::string> { "delete" });
    EXPECT_TRUE(browser.confirmDialog.isVisible()) << "the dialog says the delete could not be done";
    EXPECT_EQ(browser.confirmDialog.messageLabel.getText(), "Could not delete the preset.");
}

TEST_F(BrowserFixture, SaveActsOnTheSelectedPresetNotOnWhatTheLibraryCallsCurrent)
{
    Preset* const delta = presets.addUser("DELTA");
    browser.setPresets({ alpha, beta, gamma, delta });
    browser.setSelectedPreset(delta);
    delegate.calls.clear();

    click(browser.saveButton);
    EXPECT_EQ(browser.confirmDialog.messageLabel.getText(), "Are your sure you want to overwrite this preset?");
    click(browser.confirmDialog.actionButton);
    ASSERT_EQ(delegate.names(), std::vector<std::string> { "save" });
    EXPECT_EQ(delegate.calls[0].object, delta);

    // A failed write is said, not hidden.
    delegate.saveResult = false;
    click(browser.saveButton);
    click(browser.confirmDialog.actionButton);
    EXPECT_TRUE(browser.confirmDialog.isVisible());
    EXPECT_EQ(browser.confirmDialog.messageLabel.getText(), "Could not save the preset.");
    click(browser.confirmDialog.cancelButton);
    EXPECT_FALSE(browser.confirmDialog.isVisible());

    // With nothing selected there is nothing to save under: SAVE is off, and a confirmation
    // reached some other way writes nothing (never a preset without a name).
    browser.directoryList.selectRow(0);
    delegate.calls.clear();
    EXPECT_EQ(browser.getSelectedPreset(), nullptr);
    EXPECT_FALSE(browser.saveButton.isEnabled());
    browser.confirmDialog.setActionButton(ConfirmDialog::Action::Overwrite);
    browser.confirmDialog.setVisible(true);
    click(browser.confirmDialog.actionButton);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(browser.confirmDialog.messageLabel.getText(), "Could not save the preset.");
}

TEST_F(BrowserFixture, AConfirmationIsWithdrawnWhenItsPresetIsNoLongerSelected)
{
    Preset* const delta = presets.addUser("DELTA");
    browser.setPresets({ alpha, beta, gamma, delta });
    browser.setSelectedPreset(beta);
    click(browser.deleteButton);
    ASSERT_TRUE(browser.confirmDialog.isVisible());

    // A new list that still holds the preset keeps the question (and the row) ...
    browser.setPresets({ beta, delta });
    EXPECT_TRUE(browser.confirmDialog.isVisible());
    EXPECT_EQ(browser.presetList.getSelectedRow(), 0);

    // ... the header's arrow moving the selection withdraws it: DELETE must not hit DELTA.
    delegate.calls.clear();
    browser.nextPreset(beta);
    EXPECT_FALSE(browser.confirmDialog.isVisible());
    EXPECT_EQ(delegate.names(), std::vector<std::string> { "select" });

    // Closing the browser drops an open question too.
    click(browser.saveButton);
    ASSERT_TRUE(browser.confirmDialog.isVisible());
    browser.setVisible(true);
    click(browser.doneButton);
    EXPECT_FALSE(browser.isVisible());
    EXPECT_FALSE(browser.confirmDialog.isVisible());
}

TEST_F(BrowserFixture, ChoosingADirectoryClearsThePresetSelectionFirst)
{
    browser.setSelectedPreset(beta);
    delegate.calls.clear();

    browser.directoryList.selectRow(1);
    ASSERT_EQ(delegate.names(), std::vector<std::string> { "directory" });
    EXPECT_EQ(delegate.calls[0].object, &presets.user);
    EXPECT_EQ(delegate.calls[0].selectedRows, 0);
    EXPECT_FALSE(browser.deleteButton.isEnabled());

    browser.setSelectedDirectory(&presets.factory);
    EXPECT_EQ(browser.directoryList.getSelectedRow(), 3);
    EXPECT_EQ(delegate.calls.back().object, &presets.factory);
}

TEST_F(BrowserFixture, TheSelectionFollowsItsPresetIntoANewList)
{
    browser.setSelectedPreset(gamma);
    delegate.calls.clear();

    // Another order (a search, a re-sort): the row moves with the preset and nothing is
    // applied again.
    browser.setPresets({ gamma, beta });
    EXPECT_EQ(browser.presetList.getSelectedRow(), 0);
    EXPECT_EQ(browser.getSelectedPreset(), gamma);

    // A user preset rebuilt by the library (a new object of the same name) stays selected.
    browser.setSelectedPreset(beta);
    Preset* const rebuilt = presets.addUser("BETA");
    presets.destroy(beta);
    browser.setPresets({ alpha, rebuilt, gamma });
    EXPECT_EQ(browser.getSelectedPreset(), rebuilt);
    EXPECT_TRUE(browser.deleteButton.isEnabled());
    EXPECT_TRUE(delegate.calls.size() == 1 && delegate.calls[0].what == "select") << "only the explicit selection";
}

TEST_F(BrowserFixture, SaveAsOntoAnExistingUserPresetAsksFirst)
{
    delegate.userNames = { "BETA" };

    // A new name is saved at once.
    click(browser.saveAsButton);
    ASSERT_TRUE(browser.saveAsDialog.isVisible());
    type(browser.saveAsDialog.nameEditor, "Fresh");
    click(browser.saveAsDialog.saveButton);
    ASSERT_EQ(delegate.names(), std::vector<std::string> { "saveAs" });
    EXPECT_EQ(delegate.calls[0].text, "Fresh");
    EXPECT_FALSE(browser.saveAsDialog.isVisible());
    EXPECT_FALSE(browser.confirmDialog.isVisible());

    // An existing user preset's name, in any case: the overwrite question comes first.
    delegate.calls.clear();
    click(browser.saveAsButton);
    type(browser.saveAsDialog.nameEditor, "beta");
    click(browser.saveAsDialog.saveButton);
    EXPECT_TRUE(delegate.calls.empty());
    ASSERT_TRUE(browser.confirmDialog.isVisible());
    EXPECT_EQ(browser.confirmDialog.getAction(), ConfirmDialog::Action::Overwrite);
    EXPECT_FALSE(browser.saveAsDialog.isVisible());

    // Cancelled: nothing written; a later SAVE confirmation is about the selected preset.
    click(browser.confirmDialog.cancelButton);
    EXPECT_TRUE(delegate.calls.empty());
    browser.setSelectedPreset(beta);
    delegate.calls.clear();
    click(browser.saveButton);
    click(browser.confirmDialog.actionButton);
    ASSERT_EQ(delegate.names(), std::vector<std::string> { "save" });

    // Confirmed: the save-as goes through, under the name as typed.
    delegate.calls.clear();
    click(browser.saveAsButton);
    type(browser.saveAsDialog.nameEditor, "beta");
    click(browser.saveAsDialog.saveButton);
    click(browser.confirmDialog.actionButton);
    ASSERT_EQ(delegate.names(), std::vector<std::string> { "saveAs" });
    EXPECT_EQ(delegate.calls[0].text, "beta");
    EXPECT_FALSE(browser.confirmDialog.isVisible());
}

TEST_F(BrowserFixture, ARefusedSaveAsKeepsTheDialogOpenAndSaysSo)
{
    delegate.saveResult = false;
    click(browser.saveAsButton);
    type(browser.saveAsDialog.nameEditor, "a/b");
    click(browser.saveAsDialog.saveButton);
    ASSERT_EQ(delegate.names(), std::vector<std::string> { "saveAs" });
    EXPECT_TRUE(browser.saveAsDialog.isVisible());
    EXPECT_EQ(browser.saveAsDialog.titleLabel.getText(), "Could not save the preset under this name.");

    // Editing the name brings the title back.
    type(browser.saveAsDialog.nameEditor, "ab");
    EXPECT_EQ(browser.saveAsDialog.titleLabel.getText(), "Save preset as...");
}

TEST_F(BrowserFixture, SelectingAPresetFillsTheSaveAsDialogAndTheTags)
{
    PresetBrowser tagged({ "warm", "wide", "dark" }, false);
    metrics.hold(tagged);
    tagged.setBounds(overlayArea);
    tagged.setDelegate(&delegate);
    tagged.setPresets({ alpha, beta, gamma });

    tagged.setSelectedPreset(beta);
    pump();
    EXPECT_EQ(tagged.saveAsDialog.nameEditor.getText(), "BETA");
    EXPECT_TRUE(tagged.saveAsDialog.saveButton.isEnabled());
    EXPECT_EQ(tagged.saveAsDialog.categoriesSelector.selectedCategories, (std::vector<juce::String> { "wide", "dark" }));
    const auto tags = tagged.categoriesSelector.getButtons();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0]->findColour(juce::TextButton::textColourOffId), juce::Colours::transparentBlack);
    EXPECT_EQ(tags[1]->findColour(juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_EQ(tags[2]->findColour(juce::TextButton::textColourOffId), juce::Colours::white);

    // A tag click is a category filter, reported in the order switched on.
    delegate.calls.clear();
    click(*tags[2]);
    click(*tags[0]);
    ASSERT_EQ(delegate.names(), (std::vector<std::string> { "categories", "categories" }));
    EXPECT_EQ(delegate.calls[1].categories, (std::vector<juce::String> { "dark", "warm" }));

    // The search field reports its whole text.
    type(tagged.searchField, "bow");
    EXPECT_EQ(delegate.calls.back().what, "search");
    EXPECT_EQ(delegate.calls.back().text, "bow");
}

TEST(PresetBrowserLayout, ContentFollowsTheCategoriesAndThePackSwitch)
{
    EditorMetrics metrics;
    PresetBrowser plain({}, false);
    PresetBrowser full({ "warm", "wide", "dark", "bright", "clean" }, true);
    metrics.hold(plain, full);
    plain.setBounds(overlayArea);
    full.setBounds(overlayArea);

    // Without categories: no tags, the directory list reaches down to the buttons, the
    // content starts at the left edge and the pack view is no child.
    EXPECT_EQ(plain.categoriesSelector.getParentComponent(), nullptr);
    EXPECT_EQ(plain.packInfoView.getParentComponent(), nullptr);
    const int m2 = static_cast<int>(0.03f * 295.0f / 2.0f);
    EXPECT_EQ(plain.searchField.getX(), m2);
    EXPECT_NEAR(plain.directoryList.getBottom(), 0.89f * 295.0f, 1.0f);
    EXPECT_LT(plain.directoryList.getRight(), plain.presetList.getX());
    EXPECT_EQ(plain.presetList.getRowHeight(), static_cast<int>(0.1f * 0.89f * 295.0f));
    for (auto* b : { &plain.saveButton, &plain.saveAsButton, &plain.deleteButton, &plain.doneButton })
        EXPECT_GE(b->getY(), plain.directoryList.getBottom());
    EXPECT_EQ(plain.confirmDialog.getBounds(), plain.getLocalBounds());

    // With both: the content starts right of the pack strip, tags sit under the directories.
    EXPECT_EQ(full.packInfoView.getParentComponent(), &full);
    EXPECT_EQ(full.searchField.getX(), static_cast<int>(0.3f * 692.0f) + m2);
    EXPECT_LT(full.packInfoView.getRight(), full.searchField.getX());
    EXPECT_LE(full.directoryList.getBottom(), full.categoriesSelector.getY());
    for (auto* tag : full.categoriesSelector.getButtons())
        EXPECT_TRUE(full.categoriesSelector.getLocalBounds().contains(tag->getBounds())) << tag->getButtonText();
}
