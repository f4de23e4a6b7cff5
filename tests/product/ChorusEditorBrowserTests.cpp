// The preset browser and the preset bar of the editor opened from the real processor, against
// its real preset library on a fresh temporary home folder: a reopened editor's browser shows
// the filter (search text, directory, categories) that the library still lists by, the bar
// follows the library at once when the current preset is deleted, SAVE writes the selected
// preset's own file when another is listed under its name, the browser's buttons
// keep clear of the window's corner resizer, and a star that cannot be saved is taken back
// with an alert that says so.
#include <gtest/gtest.h>

#include <memory>

#include "plugin/PluginProcessor.h"
#include "presets/AppProperties.h"
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "presets/PresetManager.h"
#include "presets/PresetManagerTestSupport.h"
#include "product/ChorusDesign.h"
#include "product/ContainerBuilder.h"
#include "support/JuceTestHelpers.h"
#include "ui/editor/BrowserTestSupport.h"
#include "ui/editor/AlertOverlay.h"
#include "ui/editor/BrowserItemButton.h"
#include "ui/editor/Editor.h"
#include "ui/editor/OverlaysManager.h"
#include "ui/editor/PluginHeader.h"
#include "ui/editor/PresetBrowser.h"
#include "ui/support/ViewTestSupport.h"

namespace
{
/** The chorus's description with preset categories, so that the browser shows its tags. */
class CategorisedDesign : public ChorusDesign
{
public:
    std::vector<juce::String> getCategories() override { return { "warm", "wide" }; }
};

class ChorusEditorBrowser : public testing::Test
{
protected:
    ~ChorusEditorBrowser() override { editor.reset(); }

    PluginProcessor& processor() { return *static_cast<PluginProcessor*>(processorHolder.get()); }
    PresetManager& library() { return *processor().presetManager; }

    /** The editor as the host opens it, or the generic one over a description with categories. */
    Editor& open(bool withCategories = false)
    {
        editor.reset();
        if (withCategories)
            editor = std::make_unique<Editor>(processor(), new CategorisedDesign(), new ContainerBuilder());
        else
            editor.reset(processorHolder->createEditor());
        editor->setSize(692, 330);
        return *static_cast<Editor*>(editor.get());
    }
    Editor& reopen(bool withCategories = false)
    {
        editor.reset();
        return open(withCategories);
    }

    PluginHeader& header() { return *static_cast<Editor*>(editor.get())->getHeader(); }
    /** The editor's refresh tick. */
    void tick() { static_cast<Editor*>(editor.get())->timerCallback(); }
    PresetBrowser& browser() { return *header().getPresetBrowser(); }

    std::vector<juce::String> rows()
    {
        std::vector<juce::String> names;
        for (int row = 0; row < browser().presetModel.getNumRows(); ++row)
            names.push_back(browser().presetModel.getElement(row)->name);
        return names;
    }

    /** The name of the directory row the browser shows selected; empty when none is. */
    juce::String shownDirectory()
    {
        auto* object = browser().directoryModel.getElement(browser().directoryList.getSelectedRow());
        return object != nullptr ? object->name : juce::String();
    }

    void chooseDirectory(const juce::String& name)
    {
        for (int row = 0; row < browser().directoryModel.getNumRows(); ++row)
            if (browser().directoryModel.getElement(row)->name == name)
                browser().directoryList.selectRow(row);
    }

    std::vector<juce::String> shownCategories()
    {
        std::vector<juce::String> on;
        for (auto* tag : browser().categoriesSelector.getButtons())
            if (tag->getToggleState())
                on.push_back(tag->getButtonText());
        return on;
    }

    juce::String statePresetName()
    {
        juce::MemoryBlock block;
        processor().getStateInformation(block);
        const auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
        return xml != nullptr ? xml->getStringAttribute("PresetName") : juce::String("(no state)");
    }

    presettest::TemporaryHome home;
    std::unique_ptr<juce::AudioProcessor> processorHolder { createPluginFilter() };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

using Names = std::vector<juce::String>;
} // namespace

TEST_F(ChorusEditorBrowser, AReopenedBrowserShowsTheFilterTheLibraryListsBy)
{
    open();
    EXPECT_EQ(browser().searchField.getText(), "");
    EXPECT_EQ(shownDirectory(), "");

    // A search: the list and the field agree after reopening.
    BrowserTest::type(browser().searchField, "slow");
    const Names slow { "ROTARY SLOW", "SLOW ENSEMBLE", "SLOW SWEEP" };
    ASSERT_EQ(rows(), slow);
    reopen();
    EXPECT_EQ(browser().searchField.getText(), "slow");
    EXPECT_EQ(rows(), slow);

    // A directory: its row is the one selected, and the list is its presets (none yet).
    BrowserTest::type(browser().searchField, "");
    chooseDirectory("FAVOURITES");
    ASSERT_EQ(library().selectedDirectory->name, "FAVOURITES");
    ASSERT_EQ(rows(), Names {});
    reopen();
    EXPECT_EQ(shownDirectory(), "FAVOURITES");
    EXPECT_EQ(browser().searchField.getText(), "");
    EXPECT_EQ(rows(), Names {});
    // Showing the filter chose nothing again: the library still lists by it.
    EXPECT_EQ(library().selectedDirectory->name, "FAVOURITES");

    // The category tags of a description that has them.
    chooseDirectory("ALL");
    reopen(true);
    ASSERT_TRUE(header().asBrowserDelegate().onSavePresetAs("Wide One", { "wide" }));
    // The library's reader fills in the new preset's categories in the background.
    ASSERT_TRUE(TestSupport::pumpUntil(
        [&] { return library().getPresetCategories(library().currentPreset.load()) == Names { "wide" }; }, 10000));
    const auto tags = browser().categoriesSelector.getButtons();
    ASSERT_EQ(tags.size(), 2u);
    BrowserTest::click(*tags[1]);
    ASSERT_EQ(library().selectedCategories, Names { "wide" });
    ASSERT_EQ(rows(), Names { "WIDE ONE" });
    reopen(true);
    EXPECT_EQ(shownCategories(), Names { "WIDE" });
    EXPECT_EQ(shownDirectory(), "ALL");
    EXPECT_EQ(rows(), Names { "WIDE ONE" });
}

TEST_F(ChorusEditorBrowser, DeletingTheCurrentPresetShowsDefaultInTheBarAtOnce)
{
    // Deleted right after saving it, and after a host state named it (the restored name must
    // not come back either).
    for (const bool restored : { false, true })
    {
        SCOPED_TRACE(restored ? "restored from a host state" : "saved in this editor");
        open();
        ASSERT_TRUE(header().asBrowserDelegate().onSavePresetAs("My Sound", {}));
        tick();
        ASSERT_EQ(header().getPresetNameText(), "MY SOUND");
        if (restored)
        {
            juce::MemoryBlock state;
            processor().getStateInformation(state);
            editor.reset();
            processor().setStateInformation(state.getData(), static_cast<int>(state.getSize()));
            ASSERT_EQ(library().getRestoredPresetName(), "MY SOUND");
            open();
            ASSERT_EQ(header().getPresetNameText(), "MY SOUND");
        }

        // DELETE and its confirmation, as the user does it.
        ASSERT_NE(browser().getSelectedPreset(), nullptr);
        ASSERT_EQ(browser().getSelectedPreset()->name, "MY SOUND");
        BrowserTest::click(browser().deleteButton);
        ASSERT_TRUE(browser().confirmDialog.isVisible());
        BrowserTest::click(browser().confirmDialog.actionButton);
        ASSERT_FALSE(home.presetsFolder().getChildFile("My Sound.chprs").exists());
        ASSERT_EQ(library().currentPreset.load(), nullptr);

        EXPECT_EQ(statePresetName(), "Default");
        EXPECT_EQ(header().getPresetNameText(), "DEFAULT") << "at once";
        tick();
        EXPECT_EQ(header().getPresetNameText(), "DEFAULT") << "and after the next tick";
        reopen();
        EXPECT_EQ(header().getPresetNameText(), "DEFAULT") << "and in the next editor";
    }
}

TEST_F(ChorusEditorBrowser, SavingOverTheSelectedPresetWritesItsOwnFileAndKeepsItCurrent)
{
    // Two files listed under one name, as a file system that respects case allows.
    const juce::File files[] = { home.presetsFolder().getChildFile("foo.chprs"),
                                 home.presetsFolder().getChildFile("FOO.chprs") };
    ASSERT_TRUE(home.presetsFolder().createDirectory());
    ASSERT_TRUE(files[0].replaceWithText(presettest::presetText({ { "DryWet", 10 } })));
    ASSERT_TRUE(files[1].replaceWithText(presettest::presetText({ { "DryWet", 20 } })));
    library().retrieveUserPresets();
    open();

    for (const auto& file : files)
    {
        SCOPED_TRACE(file.getFileName());
        Preset* preset = nullptr;
        for (auto* candidate : library().presets)
            if (candidate->isUser() && candidate->file == file)
                preset = candidate;
        ASSERT_NE(preset, nullptr);
        header().asBrowserDelegate().onPresetSelected(preset);
        ASSERT_EQ(library().selectedPreset.load(), preset);
        const auto& other = file == files[0] ? files[1] : files[0];
        const auto otherBefore = other.loadFileAsString();
        const auto before = file.loadFileAsString();

        ASSERT_TRUE(header().asBrowserDelegate().onSavePreset(preset));
        EXPECT_NE(file.loadFileAsString(), before) << "written over";
        EXPECT_EQ(other.loadFileAsString(), otherBefore) << "the other one kept";
        auto* current = library().currentPreset.load();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->file, file);
        EXPECT_EQ(library().selectedPreset.load(), current);
        EXPECT_EQ(browser().getSelectedPreset(), current);
    }
}

TEST_F(ChorusEditorBrowser, TheBrowsersButtonsKeepClearOfTheCornerResizer)
{
    for (auto [width, height] : { std::pair { 692, 330 }, std::pair { 553, 264 }, std::pair { 1038, 495 } })
    {
        SCOPED_TRACE(width);
        auto& e = open();
        e.setSize(width, height);
        juce::Component* corner = nullptr;
        for (auto* child : e.getChildren())
            if (dynamic_cast<juce::ResizableCornerComponent*>(child) != nullptr)
                corner = child;
        ASSERT_NE(corner, nullptr);
        ASSERT_TRUE(corner->isVisible());
        ASSERT_EQ(corner->getBounds().getBottomRight(), juce::Point<int>(width, height));

        header().onPresetClick();
        ASSERT_TRUE(browser().isVisible());
        std::vector<juce::Rectangle<int>> buttons;
        for (auto* button : { &browser().saveButton, &browser().saveAsButton, &browser().deleteButton,
                              &browser().doneButton })
            buttons.push_back(e.getLocalArea(button, button->getLocalBounds()));
        EXPECT_FALSE(buttons.back().intersects(corner->getBounds()))
            << buttons.back().toString() << " under " << corner->getBounds().toString();
        // Still a row of four alike, left to right, each with a gap before the next.
        for (size_t i = 1; i < buttons.size(); ++i)
        {
            EXPECT_GT(buttons[i].getX(), buttons[i - 1].getRight());
            EXPECT_NEAR(buttons[i].getWidth(), buttons[0].getWidth(), 1);
            EXPECT_EQ(buttons[i].getY(), buttons[0].getY());
        }
    }
}

TEST_F(ChorusEditorBrowser, AStarThatCannotBeSavedIsTakenBackAndTheAlertSaysSo)
{
    open();
    header().onPresetClick();
    ASSERT_TRUE(browser().isVisible());
    int row = -1;
    for (int i = 0; i < browser().presetModel.getNumRows(); ++i)
        if (browser().presetModel.getElement(i)->name == "VIBRATO")
            row = i;
    ASSERT_GE(row, 0);
    auto* vibrato = static_cast<Preset*>(browser().presetModel.getElement(row));
    const auto star = [&]() -> BrowserItemButton* {
        browser().presetList.scrollToEnsureRowIsOnscreen(row);
        auto* item = browser().presetList.getComponentForRowNumber(row);
        if (item == nullptr)
            return nullptr;
        for (auto* child : item->getChildren())
            if (auto* button = dynamic_cast<BrowserItemButton*>(child))
                return button;
        return nullptr;
    };
    auto* alert = header().getOverlaysManager().getAlertOverlay();

    // The settings file cannot be written: a folder stands in its place.
    const auto settings = AppProperties().getFile();
    ASSERT_TRUE(settings.deleteFile() && settings.createDirectory());
    ASSERT_NE(star(), nullptr);
    BrowserTest::click(*star());
    tick();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->getMessage(), "Could not save the favourite.");
    EXPECT_FALSE(vibrato->isFavorite) << "taken back: not what the user would find next time";
    UITest::saveScreenshot(editor->createComponentSnapshot(editor->getLocalBounds()), "favourite-not-saved");
    ASSERT_NE(star(), nullptr);
    EXPECT_FALSE(star()->getToggleState());

    // Once it can be written, the star is saved and nothing is said.
    ASSERT_TRUE(settings.deleteRecursively());
    header().onPresetClick();
    ASSERT_TRUE(browser().isVisible());
    BrowserTest::click(*star());
    tick();
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(vibrato->isFavorite);
    EXPECT_TRUE(star()->getToggleState());
    juce::String text;
    EXPECT_TRUE(AppProperties().readFavoritePresets(text));
    EXPECT_EQ(text, "FACTORY/VIBRATO\n");
}
