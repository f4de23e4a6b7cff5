// The preset browser driven against the real preset library on a throw-away home folder, with
// a stand-in for the header and editor that answers the browser as they do: the list rows for
// search text, USER and FAVOURITES, the files that save as, overwrite and delete leave, and the
// browser and its dialogs painted at the size the editor gives them.
#include <gtest/gtest.h>

#include <algorithm>

#include "presets/PresetManagerTestSupport.h"
#include "ui/editor/BrowserTestSupport.h"
#include "ui/kit/FontData.h"
#include "ui/kit/Tolven.h"

using namespace BrowserTest;

namespace
{
/** Answers the browser as the header and the editor do: filters, applies, saves and deletes
    through the library and hands the browser the new lists. */
class LibraryHeader : public PresetBrowserDelegate
{
public:
    // Registers itself as the browser's delegate and hands over the library's directories, then
    // runs refresh, so the browser starts with the manager's filtered list and current preset, as
    // the editor's header does.
    LibraryHeader(PresetManager& managerToUse, PresetBrowser& browserToUse)
        : manager(managerToUse), browser(browserToUse)
    {
        browser.setDelegate(this);
        browser.setDirectories(manager.directories);
        refresh();
    }

    // Hands the filtered list first and re-selects the current preset after it. The browser drops
    // a selection that its new list does not hold, so in the USER directory the factory RAINBOW
    // leaves nothing selected.
    void refresh()
    {
        browser.setPresets(manager.filterPresets());
        if (auto* selected = manager.selectedPreset.load())
            browser.setSelectedPreset(selected);
    }

    // The directory only changes what filterPresets returns, so it is stored on the manager and
    // the list is rebuilt from it.
    void onPresetDirectorySelected(PresetDirectory* directory) override
    {
        manager.selectedDirectory = directory;
        refresh();
    }
    // The browser's selection is updated only when the manager accepts the preset, and it is read
    // back from the manager rather than taken from the argument.
    void onPresetSelected(Preset* preset) override
    {
        if (manager.setPreset(preset))
            browser.setSelectedPreset(manager.selectedPreset.load());
    }
    // Overwrite goes through the save-as path, under the preset's own name and with the categories
    // the manager records for it.
    bool onSavePreset(Preset* preset) override
    {
        return onSavePresetAs(preset->name, manager.getPresetCategories(preset));
    }
    // A refused name returns false before any refresh, which keeps the browser's save-as dialog
    // open. On success the list is refreshed first so that it holds the new row; the preset is
    // then applied by name and selected, and that selection would be dropped if the row were not
    // listed yet.
    bool onSavePresetAs(juce::String name, std::vector<juce::String> categories) override
    {
        if (!manager.savePresetAs(name, categories))
            return false;
        refresh();
        manager.setPreset(name, true);
        if (auto* selected = manager.selectedPreset.load())
            browser.setSelectedPreset(selected);
        return true;
    }
    // Refreshes whether or not the delete worked, so the browser never keeps a row for a removed
    // preset. The result goes back so the browser can report a failure.
    bool onDeletePreset(Preset* preset) override
    {
        const bool deleted = manager.deletePreset(preset);
        refresh();
        return deleted;
    }
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override
    {
        manager.selectedCategories = categories;
        refresh();
    }
    void onSearchStringChanged(juce::String text) override
    {
        manager.searchText = text;
        refresh();
    }
    // The argument is unused. The list is rebuilt so FAVOURITES shows the change, then the
    // favourites are written, which the test reads back from the shared favourites text.
    void onPresetFav(Preset*) override
    {
        refresh();
        manager.saveFavoritePresets();
    }
    // Rows show names in upper case, so the typed name is upper-cased before comparing, and only
    // user presets count. "warm pad" matches the user preset WARM PAD and triggers the overwrite
    // question, while a factory name such as "ocean" saves straight away.
    bool userPresetExists(juce::String name) override
    {
        const auto upper = name.toUpperCase();
        return std::any_of(manager.presets.begin(), manager.presets.end(),
                           [&upper](Preset* p) { return p->isUser() && p->name == upper; });
    }
    std::vector<juce::String> getPresetCategories(Preset* preset) override
    {
        return manager.getPresetCategories(preset);
    }

private:
    PresetManager& manager;
    PresetBrowser& browser;
};

// Builds an in-memory pack archive: a Factory folder with its plist (name, description, web link)
// and five presets, each with its own DryWet value and tags. The pack view's "5 presets" count and
// its visible link come from this archive.
juce::MemoryBlock factoryArchive()
{
    presettest::ZipWriter zip;
    zip.add("Presets/");
    zip.add("Presets/Factory/");
    zip.add("Presets/Factory/packInfo.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
            "<key>PackName</key><string>Factory</string>"
            "<key>PackDescription</key><string>The presets that come with the chorus.</string>"
            "<key>WebURL</key><string>https://example.com/chorus</string></dict></plist>");
    zip.add("Presets/Factory/Rainbow.chprs", presettest::presetText({ { "DryWet", 50 } }, { "wide" }));
    zip.add("Presets/Factory/Ocean.chprs", presettest::presetText({ { "DryWet", 40 } }, { "warm", "wide" }));
    zip.add("Presets/Factory/Sunset.chprs", presettest::presetText({ { "DryWet", 30 } }, { "warm" }));
    zip.add("Presets/Factory/Glass Harp.chprs", presettest::presetText({ { "DryWet", 20 } }));
    zip.add("Presets/Factory/Deep Space.chprs", presettest::presetText({ { "DryWet", 60 } }, { "dark" }));
    return zip.build();
}

struct LibraryFixture : testing::Test
{
    // The two user preset files are written before init so the library finds them on loading. The
    // favourites start with the factory OCEAN, and "Rainbow" is the preset applied at start.
    LibraryFixture()
    {
        home.presetsFolder().createDirectory();
        home.presetsFolder().getChildFile("My Sound.chprs").replaceWithText(presettest::presetText({ { "DryWet", 70 } }));
        home.presetsFolder().getChildFile("Bright Lead.chprs")
            .replaceWithText(presettest::presetText({ { "DryWet", 80 } }, { "bright" }));
        favourites->text = "FACTORY/OCEAN\n";

        library = std::make_unique<presettest::ArchiveLibrary>(factoryArchive(), "Rainbow", favourites);
        library->manager->setUserImageData(FontData::USER_png, FontData::USER_pngSize);
        library->init();
        // Sorting is finished before the header's first refresh, so the rows come out in their
        // final order.
        manager().completePendingSort();

        metrics.hold(browser);
        browser.setBounds(overlayArea);
        browser.setVisible(true);
        // The header is built last, so its first refresh sees the loaded library and a browser
        // that already has its bounds.
        header = std::make_unique<LibraryHeader>(manager(), browser);
    }

    ~LibraryFixture() override
    {
        // The header goes first and the delegate pointer is cleared straight after, so nothing
        // that emptying the lists might trigger reaches the destroyed header. The emptied lists
        // hold no pointers into the library's presets.
        header.reset();
        browser.setDelegate(nullptr);
        browser.setPresets({});
        browser.setDirectories({});
    }

    PresetManager& manager() { return *library->manager; }

    /** The names the preset list's rows show. */
    std::vector<juce::String> rows()
    {
        std::vector<juce::String> names;
        for (int row = 0; row < browser.presetModel.getNumRows(); ++row)
        {
            auto* item = dynamic_cast<BrowserListBoxItem*>(browser.presetList.getComponentForRowNumber(row));
            if (item != nullptr && item->object != nullptr)
                names.push_back(item->object->name);
        }
        return names;
    }

    // Reads the model and returns -1 when no row carries the name, which is how a deleted preset
    // is shown to be gone.
    int rowOf(const juce::String& name)
    {
        for (int row = 0; row < browser.presetModel.getNumRows(); ++row)
            if (browser.presetModel.getElement(row)->name == name)
                return row;
        return -1;
    }

    // Selects through the directory list so the browser's own directory handling runs, as a click
    // would.
    void chooseDirectory(const juce::String& name)
    {
        for (int row = 0; row < browser.directoryModel.getNumRows(); ++row)
            if (browser.directoryModel.getElement(row)->name == name)
                browser.directoryList.selectRow(row);
    }

    /** The preset files in the user folder, by name. */
    std::vector<juce::String> presetFiles()
    {
        // Only direct children of the user folder are listed, and they are sorted so comparisons
        // do not depend on the order the file system returns.
        std::vector<juce::String> names;
        for (const auto& file : home.presetsFolder().findChildFiles(juce::File::findFiles, false))
            names.push_back(file.getFileName());
        std::sort(names.begin(), names.end());
        return names;
    }

    float dryWetIn(const juce::String& fileName)
    {
        // Parses the file on disk into a default state, so the check sees what was written rather
        // than what the manager holds in memory.
        auto document = PresetParser::makeDocument(home.presetsFolder().getChildFile(fileName));
        auto data = PresetParser().valueTreeFromPreset(presettest::makeDefaultState(), document.get(), nullptr);
        return valueOf(data.state, "DryWet");
    }

    EditorMetrics metrics;
    presettest::TemporaryHome home;
    // Shared with the library, so a test can read exactly what the manager wrote as favourites.
    std::shared_ptr<presettest::SharedFavourites> favourites = std::make_shared<presettest::SharedFavourites>();
    std::unique_ptr<presettest::ArchiveLibrary> library;
    // No categories and no pack view, the plain layout.
    PresetBrowser browser { {}, false };
    std::unique_ptr<LibraryHeader> header;
};

using Names = std::vector<juce::String>;
} // namespace

TEST_F(LibraryFixture, FilterResultsReadAsListRows)
{
    // DEFAULT leads the list, and the rest come in name order across factory and user presets.
    EXPECT_EQ(rows(), (Names { "DEFAULT", "BRIGHT LEAD", "DEEP SPACE", "GLASS HARP", "MY SOUND", "OCEAN", "RAINBOW",
                               "SUNSET" }));
    EXPECT_EQ(browser.getSelectedPreset()->name, "RAINBOW") << "the preset applied at start";

    // The search matches substrings regardless of case: "Ea" finds LEAD and OCEAN but not DEEP
    // SPACE.
    type(browser.searchField, "Ea");
    EXPECT_EQ(rows(), (Names { "BRIGHT LEAD", "OCEAN" }));
    // The search is cleared so the directory checks below start from the full list.
    type(browser.searchField, "");

    chooseDirectory("USER");
    EXPECT_EQ(rows(), (Names { "BRIGHT LEAD", "MY SOUND" }));
    EXPECT_EQ(browser.getSelectedPreset(), nullptr);

    chooseDirectory("FAVOURITES");
    EXPECT_EQ(rows(), (Names { "OCEAN" }));

    // A star clicked in ALL makes a favourite: written to the settings and listed.
    chooseDirectory("ALL");
    auto* item = dynamic_cast<BrowserListBoxItem*>(browser.presetList.getComponentForRowNumber(rowOf("SUNSET")));
    ASSERT_NE(item, nullptr);
    // The row's button is the star; the favourites text gains SUNSET after OCEAN.
    click(item->button);
    EXPECT_EQ(favourites->text, "FACTORY/OCEAN\nFACTORY/SUNSET\n");
    chooseDirectory("FAVOURITES");
    EXPECT_EQ(rows(), (Names { "OCEAN", "SUNSET" }));

    // Picking a row applies it.
    browser.presetList.selectRow(1);
    EXPECT_EQ(manager().getCurrentPresetName(), "SUNSET");
    EXPECT_FLOAT_EQ(valueOf(library->delegate.state, "DryWet"), 30.0f);
}

TEST_F(LibraryFixture, SaveAsOverwriteAndDeleteLeaveExactlyTheExpectedFiles)
{
    const Names before { "Bright Lead.chprs", "My Sound.chprs" };
    ASSERT_EQ(presetFiles(), before);

    // Save as a new name: a new file, listed, applied and selected.
    presettest::setValue(library->delegate.state, "DryWet", 10);
    click(browser.saveAsButton);
    type(browser.saveAsDialog.nameEditor, "Warm Pad");
    click(browser.saveAsDialog.saveButton);
    EXPECT_EQ(presetFiles(), (Names { "Bright Lead.chprs", "My Sound.chprs", "Warm Pad.chprs" }));
    EXPECT_FLOAT_EQ(dryWetIn("Warm Pad.chprs"), 10.0f);
    ASSERT_NE(browser.getSelectedPreset(), nullptr);
    EXPECT_EQ(browser.getSelectedPreset()->name, "WARM PAD");
    EXPECT_TRUE(browser.deleteButton.isEnabled());

    // Save as onto it, in other case: nothing replaced before the confirmation, the same file after.
    presettest::setValue(library->delegate.state, "DryWet", 90);
    click(browser.saveAsButton);
    // The lower-case name matches the user preset WARM PAD, so the browser asks before writing
    // anything.
    type(browser.saveAsDialog.nameEditor, "warm pad");
    click(browser.saveAsDialog.saveButton);
    ASSERT_TRUE(browser.confirmDialog.isVisible());
    EXPECT_FLOAT_EQ(dryWetIn("Warm Pad.chprs"), 10.0f);
    click(browser.confirmDialog.actionButton);
    // Overwriting keeps the existing file and its name's case; it does not add a second file.
    EXPECT_EQ(presetFiles(), (Names { "Bright Lead.chprs", "My Sound.chprs", "Warm Pad.chprs" }));
    EXPECT_FLOAT_EQ(dryWetIn("Warm Pad.chprs"), 90.0f);

    // SAVE over the selected user preset (not over what the library calls current).
    browser.presetList.selectRow(rowOf("MY SOUND"));
    presettest::setValue(library->delegate.state, "DryWet", 33);
    click(browser.saveButton);
    click(browser.confirmDialog.actionButton);
    EXPECT_FLOAT_EQ(dryWetIn("My Sound.chprs"), 33.0f);
    EXPECT_FLOAT_EQ(dryWetIn("Warm Pad.chprs"), 90.0f);

    // A name the library refuses writes nothing and says so.
    click(browser.saveAsButton);
    // The library refuses this name, so save-as returns false and the dialog stays open. The last
    // check makes sure nothing was written beside the presets folder either.
    type(browser.saveAsDialog.nameEditor, "../escape");
    click(browser.saveAsDialog.saveButton);
    EXPECT_TRUE(browser.saveAsDialog.isVisible());
    click(browser.saveAsDialog.cancelButton);
    EXPECT_EQ(presetFiles(), (Names { "Bright Lead.chprs", "My Sound.chprs", "Warm Pad.chprs" }));
    EXPECT_FALSE(home.productFolder().getChildFile("escape.chprs").exists());

    // Delete the selected preset: its file goes, nothing stays selected, DELETE is off, and a
    // second confirmation deletes nothing else.
    browser.presetList.selectRow(rowOf("WARM PAD"));
    click(browser.deleteButton);
    click(browser.confirmDialog.actionButton);
    EXPECT_EQ(presetFiles(), (Names { "Bright Lead.chprs", "My Sound.chprs" }));
    EXPECT_EQ(rowOf("WARM PAD"), -1);
    EXPECT_EQ(browser.getSelectedPreset(), nullptr);
    EXPECT_FALSE(browser.deleteButton.isEnabled());
    // Opens a delete confirmation by hand while nothing is selected; it must remove no file.
    browser.confirmDialog.setActionButton(ConfirmDialog::Action::Delete);
    browser.confirmDialog.setVisible(true);
    click(browser.confirmDialog.actionButton);
    EXPECT_EQ(presetFiles(), (Names { "Bright Lead.chprs", "My Sound.chprs" }));
}

TEST_F(LibraryFixture, BrowserAndDialogsPaintAtTheEditorsSize)
{
    // With "e", the rows run DEFAULT, BRIGHT LEAD, DEEP SPACE, OCEAN, SUNSET, so BRIGHT LEAD is
    // row 1.
    type(browser.searchField, "e");
    browser.presetList.selectRow(rowOf("BRIGHT LEAD"));
    // A fresh snapshot is taken at each step, so the open dialogs are in the pictures.
    auto snapshot = [this] { return browser.createComponentSnapshot(browser.getLocalBounds(), true, 1.0f); };

    const auto image = snapshot();
    saveScreenshot(image, "browser");
    // The selected row is blue at its right end, and the rows carry their names.
    const auto list = browser.presetList.getBounds();
    const int rowHeight = browser.presetList.getRowHeight();
    // Middle of the selected row: with row height h and BRIGHT LEAD at row 1, y = top + h + h/2.
    const int selectedY = list.getY() + rowOf("BRIGHT LEAD") * rowHeight + rowHeight / 2;
    EXPECT_TRUE(near(image.getPixelAt(list.getRight() - 6, selectedY), Tolven::blue, 8));
    int lightPixels = 0;
    // Counts bright pixels in the first row, from one row height in to half the list's width,
    // where the name text is drawn.
    for (int x = list.getX() + rowHeight; x < list.getX() + list.getWidth() / 2; ++x)
        for (int y = list.getY(); y < list.getY() + rowHeight; ++y)
            lightPixels += image.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
    EXPECT_GT(lightPixels, 20) << "the first row's name";

    click(browser.deleteButton);
    ASSERT_TRUE(browser.confirmDialog.isVisible());
    saveScreenshot(snapshot(), "browser-confirm");
    click(browser.confirmDialog.cancelButton);

    click(browser.saveAsButton);
    type(browser.saveAsDialog.nameEditor, "New Chorus");
    saveScreenshot(snapshot(), "browser-save-as");
    click(browser.saveAsDialog.cancelButton);

    // The browser with categories and the pack view, as a product with both shows it.
    PresetBrowser full({ "warm", "wide", "dark", "bright" }, true);
    metrics.hold(full);
    full.setBounds(overlayArea);
    full.setVisible(true);
    {
        // The header lives in its own scope, and the delegate is cleared before it goes, so the
        // full browser never calls a destroyed header.
        LibraryHeader fullHeader(manager(), full);
        for (auto* preset : manager().presets)
            if (preset->name == "OCEAN")
                full.setSelectedPreset(preset);
        const auto fullImage = full.createComponentSnapshot(full.getLocalBounds(), true, 1.0f);
        saveScreenshot(fullImage, "browser-full");
        // Five presets: the count of presets in the factory archive.
        EXPECT_EQ(full.packInfoView.countLabel.getText(), "5 presets");
        EXPECT_TRUE(full.packInfoView.webLinkButton.isVisible());
        full.setDelegate(nullptr);
    }
    // Empties the list after the header is gone, so the browser holds no pointers into the
    // library's presets.
    full.setPresets({});
}
