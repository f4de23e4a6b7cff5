// The header against the real preset library of the product's processor (built through the
// plug-in's entry point, on a throw-away home folder) and a delegate that records what
// reaches it: the browser's requests checked against the library and passed on, the buttons,
// the preset name with its modified mark, the help button and the update notice, the icons
// and the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "plugin/PluginProcessor.h"
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "presets/PresetManager.h"
#include "presets/PresetManagerTestSupport.h"
#include "product/ChorusProcessor.h"
#include "ui/editor/BrowserTestSupport.h"
#include "ui/editor/PluginHeader.h"
#include "ui/editor/PluginHeaderDelegate.h"
#include "ui/editor/PresetBrowser.h"
#include "ui/support/ViewTestSupport.h"

using namespace BrowserTest;

namespace
{
/** Records every call as one line; save and delete answer `result`. */
struct RecordingHeaderDelegate : PluginHeaderDelegate
{
    // One entry for each call, in the order the calls arrive; take empties the list.
    std::vector<juce::String> calls;
    // Returned by save, save-as and delete, so the failure path can be tested.
    bool result = true;

    static juce::String nameOf(const Preset* p) { return p != nullptr ? p->name : juce::String("null"); }

    void onPresetDirectorySelected(PresetDirectory* d) override
    {
        calls.push_back("directory " + (d != nullptr ? d->name : juce::String("null")));
    }
    void onPresetSelected(Preset* p) override { calls.push_back("select " + nameOf(p)); }
    bool savePreset(Preset* p) override
    {
        calls.push_back("save " + nameOf(p));
        return result;
    }
    bool savePresetAs(juce::String name, std::vector<juce::String> categories) override
    {
        // The categories are joined by commas, so an empty list is recorded as [].
        calls.push_back("saveAs " + name + " [" + juce::StringArray(categories.data(), (int) categories.size()).joinIntoString(",") + "]");
        return result;
    }
    bool deletePreset(Preset* p) override
    {
        calls.push_back("delete " + nameOf(p));
        return result;
    }
    void onSelectedCategoriesChanged(std::vector<juce::String> c) override
    {
        calls.push_back("categories " + juce::String(static_cast<int>(c.size())));
    }
    void onSearchStringChanged(juce::String s) override { calls.push_back("search " + s); }
    void onPresetFav(Preset* p) override { calls.push_back("fav " + nameOf(p)); }
    void onRandomize() override { calls.push_back("randomize"); }
    void onUndo() override { calls.push_back("undo"); }
    void onRedo() override { calls.push_back("redo"); }
    // Recorded as browserClosed; the button test expects this line when the header closes the
    // browser.
    void onPresetBrowserOpened() override { calls.push_back("browserClosed"); }

    // Returns the recorded calls and leaves the list empty, so each check sees only what its own
    // action produced.
    std::vector<juce::String> take() { return std::exchange(calls, {}); }
};

struct HeaderFixture : testing::Test
{
    // Connects the manager and the recorder before handing over the directories and the filtered
    // preset list. It then sizes the header to 692 by 32 under the held metrics.
    HeaderFixture()
    {
        header.setPresetManager(&manager());
        header.setDelegate(&recorder);
        header.setDirectories(manager().directories);
        header.setPresets(manager().filterPresets());
        metrics.hold(header);
        header.setBounds(0, 0, 692, 32);
    }

    // The entry point's processor is cast to PluginProcessor to reach its preset manager.
    PluginProcessor& plugin() { return *static_cast<PluginProcessor*>(processor.get()); }
    PresetManager& manager() { return *plugin().presetManager; }

    // A linear search by exact name that returns null when no preset has that name.
    Preset* find(const juce::String& name)
    {
        for (auto* p : manager().presets)
            if (p->name == name)
                return p;
        return nullptr;
    }

    // Declared first because members are built in declaration order. The temporary home therefore
    // exists before createPluginFilter builds the processor and its library.
    presettest::TemporaryHome home;
    EditorMetrics metrics;
    std::unique_ptr<juce::AudioProcessor> processor { createPluginFilter() };
    // Built from null and empty arguments; the fixture's constructor then connects it to the
    // library.
    PluginHeader header { nullptr, {}, {}, {}, false, "tlvnchorus" };
    RecordingHeaderDelegate recorder;
};

using Calls = std::vector<juce::String>;
} // namespace

TEST_F(HeaderFixture, BrowserRequestsReachTheDelegateOnlyForPresetsTheLibraryHolds)
{
    ASSERT_TRUE(manager().savePresetAs("Mine", { "warm" }));
    // Looked up as MINE, because the saved name comes back upper-cased.
    auto* mine = find("MINE");
    auto* rainbow = find("RAINBOW");
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(rainbow, nullptr);
    // The list is sent again so the browser's list includes the new preset.
    header.setPresets(manager().filterPresets());
    // Named MINE like the saved preset, but not one of the library's objects. The cases expect
    // every request for it to be dropped, so a matching name alone is not enough.
    std::unique_ptr<Preset> stale(Preset::MakeUserPreset(juce::File(), "MINE", nullptr, {}));

    auto& browser = header.asBrowserDelegate();
    struct Case
    {
        const char* trace;
        std::function<bool()> act;
        bool result;
        Calls calls;
    };
    // The cases run in order on shared state: "save as" stores Next, and the following save with
    // nothing selected reuses that name with no categories. Factory presets, presets outside the
    // library and null are refused without reaching the delegate.
    const Case cases[] = {
        { "save a user preset", [&] { return browser.onSavePreset(mine); }, true, { "save MINE" } },
        { "save a factory preset", [&] { return browser.onSavePreset(rainbow); }, false, {} },
        { "save a preset the library no longer holds", [&] { return browser.onSavePreset(stale.get()); }, false, {} },
        { "save as", [&] { return browser.onSavePresetAs("Next", { "dark" }); }, true, { "saveAs Next [dark]" } },
        { "save with nothing selected uses the last name", [&] { return browser.onSavePreset(nullptr); }, true,
          { "saveAs Next []" } },
        { "delete a user preset", [&] { return browser.onDeletePreset(mine); }, true, { "delete MINE" } },
        { "delete a factory preset", [&] { return browser.onDeletePreset(rainbow); }, false, {} },
        { "delete a gone preset", [&] { return browser.onDeletePreset(stale.get()); }, false, {} },
        { "delete nothing", [&] { return browser.onDeletePreset(nullptr); }, false, {} },
        { "select", [&] { browser.onPresetSelected(rainbow); return true; }, true, { "select RAINBOW" } },
        { "select a gone preset", [&] { browser.onPresetSelected(stale.get()); return true; }, true, {} },
        { "favourite", [&] { browser.onPresetFav(rainbow); return true; }, true, { "fav RAINBOW" } },
        { "search", [&] { browser.onSearchStringChanged("Rain"); return true; }, true, { "search Rain" } },
        { "categories", [&] { browser.onSelectedCategoriesChanged({ "warm", "wide" }); return true; }, true,
          { "categories 2" } },
        { "directory", [&] { browser.onPresetDirectorySelected(manager().userDirectory); return true; }, true,
          { "directory USER", "select MINE" } }, // the library's selected preset, selected again
        { "user preset of a name, in any case", [&] { return browser.userPresetExists("mine"); }, true, {} },
        { "a factory name is no user preset", [&] { return browser.userPresetExists("Rainbow"); }, false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.trace);
        EXPECT_EQ(c.act(), c.result);
        EXPECT_EQ(recorder.take(), c.calls);
    }

    // The delegate's failure is the browser's answer.
    recorder.result = false;
    EXPECT_FALSE(browser.onSavePreset(mine));
    // This save-as fails, yet its name, Other, still becomes the last name, as the final check
    // shows.
    EXPECT_FALSE(browser.onSavePresetAs("Other", {}));
    EXPECT_FALSE(browser.onDeletePreset(mine));
    // Discards the records of the failed calls.
    recorder.take();

    EXPECT_EQ(browser.getPresetCategories(mine), std::vector<juce::String> { "warm" });
    // A preset outside the library has no categories.
    EXPECT_TRUE(browser.getPresetCategories(stale.get()).empty());

    // Without a delegate nothing goes anywhere, and a save-as stores no name.
    header.setDelegate(nullptr);
    // With no delegate set, save-as fails and Lost is not stored. The later save with nothing
    // selected therefore still uses Other.
    EXPECT_FALSE(browser.onSavePresetAs("Lost", {}));
    EXPECT_FALSE(browser.onSavePreset(mine));
    header.setDelegate(&recorder);
    // Nothing was recorded while the delegate was unset.
    EXPECT_TRUE(recorder.take().empty());
    recorder.result = true;
    EXPECT_TRUE(browser.onSavePreset(nullptr));
    EXPECT_EQ(recorder.take(), (Calls { "saveAs Other []" }));
}

TEST_F(HeaderFixture, ButtonsCallTheDelegate)
{
    click(header.randomizeButton);
    // Undo and redo are enabled before they are clicked, since undo starts disabled, as checked
    // below.
    header.canUndo(true);
    header.canRedo(true);
    click(header.undoButton);
    click(header.redoButton);
    EXPECT_EQ(recorder.take(), (Calls { "randomize", "undo", "redo" }));

    // Opening the browser tells nobody; closing it from the header re-reads the favourites.
    click(header.presetNameButton);
    EXPECT_TRUE(header.getPresetBrowser()->isVisible());
    EXPECT_TRUE(recorder.take().empty());
    click(header.presetNameButton);
    EXPECT_FALSE(header.getPresetBrowser()->isVisible());
    EXPECT_EQ(recorder.take(), (Calls { "browserClosed" }));

    // The logo and the name toggle the about box.
    auto* about = header.getOverlaysManager().toOverlay(OverlaysManager::About);
    // The name button opens the about box and the logo closes it, so both toggle the same overlay.
    click(header.appNameButton);
    EXPECT_TRUE(about->isVisible());
    click(header.appLogoImageButton);
    EXPECT_FALSE(about->isVisible());

    // The arrows move from the library's selected preset through the list, wrapping, and
    // select (apply) the preset they land on.
    const auto listed = manager().filterPresets();
    ASSERT_GE(listed.size(), 2u);
    // From the last listed preset, next wraps to the first; from the first, previous wraps to the
    // last.
    manager().selectedPreset = listed.back();
    click(header.nextButton);
    EXPECT_EQ(recorder.take(), (Calls { "select " + listed.front()->name }));
    manager().selectedPreset = listed.front();
    click(header.previousButton);
    EXPECT_EQ(recorder.take(), (Calls { "select " + listed.back()->name }));

    EXPECT_FALSE(PluginHeader(nullptr, {}, {}, {}, false, "x").undoButton.isEnabled()) << "undo starts disabled";
    header.canUndo(false);
    header.canRedo(false);
    EXPECT_FALSE(header.undoButton.isEnabled());
    EXPECT_FALSE(header.redoButton.isEnabled());
}

TEST_F(HeaderFixture, ThePresetNameCarriesTheModifiedMark)
{
    EXPECT_EQ(header.getPresetNameText(), "RAINBOW");

    // Marks the preset as modified and requests a header update.
    manager().parameterHasChanged();
    header.updateUI();
    // The star is the modified mark.
    EXPECT_EQ(header.getPresetNameText(), "*RAINBOW");
    EXPECT_FALSE(manager().headerNeedsUpdate.load()) << "the flag is consumed";

    // Without a current preset the name stays, and still follows the modified flag.
    manager().currentPreset = nullptr;
    manager().presetModified = false;
    // Setting the flag by hand makes updateUI run with no current preset and nothing modified. The
    // name shown stays the same and carries no star.
    manager().headerNeedsUpdate = true;
    header.updateUI();
    EXPECT_EQ(header.getPresetNameText(), "RAINBOW");

    PluginHeader fresh(nullptr, {}, {}, {}, false, "tlvnchorus");
    fresh.setPresetManager(&manager());
    // With no current preset and no restored name, a new header shows DEFAULT.
    EXPECT_EQ(fresh.getPresetNameText(), "DEFAULT");
    manager().setRestoredPresetName("Lost Preset");
    // Setting the manager again makes the header read the name again; the restored name is shown
    // upper-cased.
    fresh.setPresetManager(&manager());
    EXPECT_EQ(fresh.getPresetNameText(), "LOST PRESET") << "the name a host state restored";
}

TEST_F(HeaderFixture, HelpAndUpdateNoticeAppearOnceKnownAndStay)
{
    // Neither button shows before a help address or a latest version is set.
    header.updateUI();
    EXPECT_FALSE(header.helpButton.isVisible());
    EXPECT_FALSE(header.updateButton.isVisible());

    const std::pair<const char*, bool> help[] = {
        { "javascript:alert(1)", false }, { "file:///etc/passwd", false }, { "https://help.example/chorus\n", true } };
    for (const auto& [address, shown] : help)
    {
        SCOPED_TRACE(address);
        header.helpUrl = address;
        header.updateUI();
        EXPECT_EQ(header.helpButton.isVisible(), shown);
    }

    // The update notice shows only for a version newer than the product's. The equal version, the
    // older one and the non-version string keep it hidden; 1.6.1 shows it.
    const std::pair<const char*, bool> versions[] = { { "1.6.0", false }, { "1.5.9", false }, { "<html>", false },
                                                      { "1.6.1", true } };
    for (const auto& [latest, shown] : versions)
    {
        SCOPED_TRACE(latest);
        header.latestVersion = latest;
        header.updateUI();
        EXPECT_EQ(header.updateButton.isVisible(), shown);
    }
    // The version is set back to the equal one and the help address is cleared, yet both buttons
    // stay visible: once shown, updateUI does not hide them.
    header.latestVersion = "1.6.0";
    header.helpUrl.clear();
    header.updateUI();
    EXPECT_TRUE(header.updateButton.isVisible());
    EXPECT_TRUE(header.helpButton.isVisible());
}

TEST(PluginHeader, IconsAreStrokedWithTheirWidthAndRedoMirrorsUndo)
{
    // A vertical line through the middle of a 100-pixel image: the covered width is the stroke.
    juce::Path line;
    line.startNewSubPath(50.0f, 10.0f);
    line.lineTo(50.0f, 90.0f);
    // The stroke width is size / 30 × factor: 100 / 30 ≈ 3.33 at factor 1, and 5 at factor 1.5.
    // Summing the alpha across row 50 adds up the width the stroke covers.
    for (auto [factor, width] : { std::pair { 1.0f, 100.0f / 30.0f }, std::pair { 1.5f, 5.0f } })
    {
        const auto image = PluginHeader::drawImage(line, 100.0f, factor);
        ASSERT_EQ(image.getWidth(), 100);
        float covered = 0.0f;
        for (int x = 0; x < 100; ++x)
            covered += image.getPixelAt(x, 50).getFloatAlpha();
        EXPECT_NEAR(covered, width, 0.05f);
        // Full red at the stroke's centre, as expected of white.
        EXPECT_EQ(image.getPixelAt(50, 50).getRed(), 255) << "white";
    }

    EditorMetrics metrics;
    PluginHeader header(nullptr, {}, {}, {}, false, "tlvnchorus");
    metrics.hold(header);
    const auto undo = header.undoButton.getNormalImage();
    const auto redo = header.redoButton.getNormalImage();
    ASSERT_EQ(undo.getWidth(), 100);
    int differingMirrored = 0;
    int differingUnmirrored = 0;
    int drawn = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const int a = undo.getPixelAt(x, y).getAlpha();
            drawn += a > 0 ? 1 : 0;
            // Compares each undo pixel with redo at the mirrored column 99 − x and at the same
            // column. Alpha differences of 8 or less count as equal.
            differingMirrored += std::abs(a - redo.getPixelAt(99 - x, y).getAlpha()) > 8 ? 1 : 0;
            differingUnmirrored += std::abs(a - redo.getPixelAt(x, y).getAlpha()) > 8 ? 1 : 0;
        }
    EXPECT_GT(drawn, 200);
    // At most 1% of the drawn pixels may differ when mirrored, while more than a quarter must
    // differ unmirrored.
    EXPECT_LE(differingMirrored, drawn / 100);
    EXPECT_GT(differingUnmirrored, drawn / 4) << "the arrow is not symmetric itself: redo differs from undo";
}

TEST_F(HeaderFixture, LayoutKeepsEveryPartApartAtEverySize)
{
    header.helpButton.setVisible(true);
    // 692 by 32 scaled by about 0.8 and by 1.5: 553 is close to 553.6, and 1038 is exact, with
    // heights 25 and 48.
    for (auto [width, height] : { std::pair { 553, 25 }, std::pair { 692, 32 }, std::pair { 1038, 48 } })
    {
        SCOPED_TRACE(width);
        // The window height follows the width at the design ratio, for example 330 × 553 / 692 ≈
        // 263.7.
        metrics.setCurrentWindowHeight(330.0f * static_cast<float>(width) / 692.0f);
        header.setBounds(0, 0, width, height);

        const auto bar = header.presetBar.getBounds();
        // The preset bar is centred and a quarter of the width, each within 2 pixels.
        EXPECT_NEAR(bar.getCentreX(), width / 2, 2);
        EXPECT_NEAR(bar.getWidth(), width / 4, 2);
        // From left to right: logo, name, bar, randomize, undo, redo, help and maker logo, all
        // inside the width.
        EXPECT_LE(header.appLogoImageButton.getRight(), header.appNameButton.getX());
        EXPECT_LE(header.appNameButton.getRight(), bar.getX());
        // The update notice takes the place of the name button.
        EXPECT_EQ(header.updateButton.getBounds(), header.appNameButton.getBounds());
        EXPECT_GE(header.randomizeButton.getX(), bar.getRight());
        EXPECT_LE(header.randomizeButton.getRight(), header.undoButton.getX());
        // Undo and redo touch with no gap between them.
        EXPECT_EQ(header.undoButton.getRight(), header.redoButton.getX());
        EXPECT_LE(header.redoButton.getRight(), header.helpButton.getX());
        EXPECT_LE(header.helpButton.getRight(), header.makerLogoButton.getX());
        EXPECT_LE(header.makerLogoButton.getRight(), width);
        for (auto* part : std::initializer_list<juce::Component*> { &header.randomizeButton, &header.makerLogoButton,
                                                                    &header.presetBar })
            EXPECT_LE(part->getBottom(), height);
        // The arrows are placed in the bar's own coordinates, so the next arrow is checked against
        // the bar's rectangle moved to origin 0.
        EXPECT_TRUE(bar.withZeroOrigin().contains(header.nextButton.getBounds()));
        EXPECT_LE(header.previousButton.getRight(), header.presetNameButton.getX());
        EXPECT_LE(header.presetNameButton.getRight(), header.nextButton.getX());
    }
    metrics.setCurrentWindowHeight(330.0f);
    header.setBounds(0, 0, 692, 32);
    // Sets a modified mark, an update notice and an enabled undo button for the screenshot.
    manager().parameterHasChanged();
    header.latestVersion = "1.7.0";
    header.updateUI();
    header.canUndo(true);
    juce::Image image(juce::Image::ARGB, 692, 32, true);
    juce::Graphics g(image);
    g.fillAll(Tolven::background);
    // Paints over the background fill, so the saved screenshot shows the header as it looks on the
    // page.
    header.paintEntireComponent(g, true);
    UITest::saveScreenshot(image, "header");
}
