// The browser's lists and category tags: tag layout, tag selection, the favourite star and the
// directory icon as a click reaches them, row colours, and pointer lookup.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "ui/editor/BrowserListBoxModel.h"
#include "ui/editor/BrowserTestSupport.h"
#include "ui/editor/CategoriesSelector.h"
#include "ui/kit/Tolven.h"

using namespace BrowserTest;

namespace
{
struct RecordingListDelegate : BrowserListBoxModelDelegate
{
    void onItemSelected(BrowserListBoxModel*, PresetObject* object, int row) override
    {
        selections.push_back({ object, row });
    }
    void onPresetFav(Preset* preset) override { favourites.push_back(preset); }

    std::vector<std::pair<PresetObject*, int>> selections;
    std::vector<Preset*> favourites;
};

/** A list box over a model, laid out and refreshed as the browser does it. */
struct ListFixture
{
    explicit ListFixture(std::vector<PresetObject*> elements)
    {
        model.setDelegate(&delegate);
        model.setElements(std::move(elements));
        list.setModel(&model);
        list.setRowHeight(26);
        list.setBounds(0, 0, 300, 200);
        list.setVisible(true);
        list.updateContent();
    }
    ~ListFixture() { list.setModel(nullptr); }

    /** Whatever takes a click at (x, y) of the list, as the framework finds it. */
    juce::Component* hit(int x, int y) { return list.getComponentAt(x, y); }

    RecordingListDelegate delegate;
    BrowserListBoxModel model;
    juce::ListBox list;
};
} // namespace

TEST(CategoriesSelector, FlowingTagsAreCentredInRowsOfTheirTextLength)
{
    struct Case
    {
        const char* trace;
        std::vector<juce::String> categories;
        float width;
        int rows;
        std::vector<std::vector<float>> widthsByRow;
        float firstX;     // of the first tag of the first row
        float lastFirstX; // of the first tag of the last row
    };
    const float k = 100.0f / 25.5f;
    const Case cases[] = {
        { "four tags in one row", { "abcd", "efgh", "ijklmnopq", "rst" }, 100.0f, 1,
          { { 5 * k, 5 * k, 10 * k, 4 * k } }, (100.0f - 24 * k) / 2.0f, (100.0f - 24 * k) / 2.0f },
        // Widths scale with the area, so a row breaks by text length alone: 9 + 9 + 9 > 25.5.
        { "the third tag no longer fits", { "abcdefgh", "ijklmnop", "qrstuvwx" }, 51.0f, 2,
          { { 18.0f, 18.0f }, { 18.0f } }, 7.5f, 16.5f },
        // Wider than the whole area: a new row starts although the first is still empty.
        { "a tag wider than the area", { "abcdefghijklmnopqrstuvwxyzabcdefghij" }, 100.0f, 2,
          { {}, { 37 * k } }, 0.0f, (100.0f - 37 * k) / 2.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.trace);
        CategoriesSelector selector;
        selector.setCategories(c.categories);
        ASSERT_EQ(selector.processButtonPositions(c.width), c.rows);
        ASSERT_EQ(selector.rows.size(), c.widthsByRow.size());
        for (size_t r = 0; r < c.widthsByRow.size(); ++r)
        {
            const auto& tags = selector.rows[r].tags;
            ASSERT_EQ(tags.size(), c.widthsByRow[r].size());
            for (size_t t = 0; t < tags.size(); ++t)
            {
                EXPECT_NEAR(tags[t].width, c.widthsByRow[r][t], 1e-3);
                EXPECT_EQ(tags[t].row, static_cast<float>(r));
                if (t > 0)
                {
                    EXPECT_NEAR(tags[t].x, tags[t - 1].x + tags[t - 1].width, 1e-3);
                }
            }
        }
        if (!selector.rows[0].tags.empty())
        {
            EXPECT_NEAR(selector.rows[0].tags[0].x, c.firstX, 1e-3);
        }
        EXPECT_NEAR(selector.rows.back().tags[0].x, c.lastFirstX, 1e-3);
    }

    // The tag layout of the first case, in pixels: about 2.9 in from the left, rows stacked.
    CategoriesSelector selector;
    selector.setCategories({ "abcd", "efgh", "ijklmnopq", "rst" });
    selector.processButtonPositions(100.0f);
    selector.setBounds(0, 0, 100, 20);
    const auto buttons = selector.getButtons();
    EXPECT_EQ(buttons[0]->getBounds(), juce::Rectangle<int>(2, 0, 19, 20));
    EXPECT_EQ(buttons[2]->getButtonText(), "IJKLMNOPQ");
    EXPECT_EQ(buttons[3]->getX(), static_cast<int>((100.0f - 24 * k) / 2.0f + 20 * k));

    // Without tags there is nothing to lay out.
    CategoriesSelector empty;
    EXPECT_EQ(empty.processButtonPositions(100.0f), 0);
}

TEST(CategoriesSelector, SingleRowTagsShareTheWholeWidth)
{
    CategoriesSelector selector;
    selector.singleRow = true;
    selector.setCategories({ "abcd", "ef" });
    ASSERT_EQ(selector.processButtonPositions(80.0f), 1);
    EXPECT_NEAR(selector.rows[0].tags[0].width, 50.0f, 1e-4);
    EXPECT_NEAR(selector.rows[0].tags[1].x, 50.0f, 1e-4);
    EXPECT_NEAR(selector.rows[0].tags[1].width, 30.0f, 1e-4);
}

TEST(CategoriesSelector, SelectionKeepsTheOrderOfSwitchingOn)
{
    struct Recorder : CategoriesSelectorDelegate
    {
        void onSelectedCategoriesChanged(std::vector<juce::String> c) override { reports.push_back(c); }
        std::vector<std::vector<juce::String>> reports;
    } recorder;
    CategoriesSelector selector;
    selector.delegate = &recorder;
    selector.setCategories({ "Warm", "wide", "dark" });
    const auto tags = selector.getButtons();

    click(*tags[0]);
    click(*tags[0]);
    EXPECT_TRUE(selector.selectedCategories.empty()) << "on and off again";
    click(*tags[2]);
    click(*tags[0]);
    EXPECT_EQ(selector.selectedCategories, (std::vector<juce::String> { "dark", "warm" }));
    ASSERT_EQ(recorder.reports.size(), 4u);
    EXPECT_EQ(recorder.reports.back(), selector.selectedCategories);

    // Selecting in code switches the tags without a report.
    selector.selectCategories({ "wide" });
    EXPECT_FALSE(tags[0]->getToggleState());
    EXPECT_TRUE(tags[1]->getToggleState());
    EXPECT_EQ(recorder.reports.size(), 4u);
}

// Tags change case as the library does, whatever the host's locale: under "C" the C
// library would leave "été" as "éTé" and never match it again.
TEST(CategoriesSelector, TagsChangeCaseAlikeInEveryLocale)
{
    const auto previous = std::string(std::setlocale(LC_ALL, nullptr));
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    CategoriesSelector selector;
    const auto ete = juce::String::fromUTF8("été");
    selector.setCategories({ ete });
    const auto tags = selector.getButtons();
    EXPECT_EQ(tags[0]->getButtonText(), juce::String::fromUTF8("ÉTÉ"));
    click(*tags[0]);
    EXPECT_EQ(selector.selectedCategories, (std::vector<juce::String> { ete }));
    selector.selectCategories({});
    selector.selectCategories({ ete });
    EXPECT_TRUE(tags[0]->getToggleState());
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(BrowserLists, OneFavouriteCallPerStarClickAndNoneFromADirectoryIcon)
{
    Presets presets;
    Preset* const preset = presets.addFactory("ALPHA");
    ListFixture lists({ &presets.user, preset });

    // A click on the preset row's star reaches its button ...
    auto* star = dynamic_cast<BrowserItemButton*>(lists.hit(10, 26 + 10));
    ASSERT_NE(star, nullptr);
    click(*star);
    EXPECT_TRUE(preset->isFavorite);
    EXPECT_EQ(lists.delegate.favourites, std::vector<Preset*> { preset });
    click(*star);
    EXPECT_FALSE(preset->isFavorite);
    EXPECT_EQ(lists.delegate.favourites.size(), 2u);
    EXPECT_TRUE(lists.delegate.selections.empty()) << "the star does not select the row";

    // ... a click on a directory's icon goes past it to the row, which selects the directory.
    auto* underIcon = lists.hit(10, 10);
    ASSERT_NE(underIcon, nullptr);
    EXPECT_EQ(dynamic_cast<BrowserItemButton*>(underIcon), nullptr);
    auto* directoryItem = dynamic_cast<BrowserListBoxItem*>(lists.list.getComponentForRowNumber(0));
    ASSERT_NE(directoryItem, nullptr);
    click(directoryItem->button);
    EXPECT_EQ(lists.delegate.favourites.size(), 2u);
    EXPECT_EQ(dynamic_cast<BrowserListBoxItem*>(lists.hit(200, 10)), nullptr) << "the name goes to the row too";

    // A row refreshed with a favourite shows its star on.
    preset->setIsFavorite(true);
    lists.list.updateContent();
    EXPECT_TRUE(star->getToggleState());
}

TEST(BrowserLists, RowsAlternateInBrightnessAndTheSelectedRowIsBlue)
{
    Presets presets;
    ListFixture lists({ presets.addFactory("A"), presets.addFactory("B"), presets.addFactory("C") });
    lists.list.setColour(juce::ListBox::backgroundColourId, Tolven::background);
    lists.list.selectRow(2);
    ASSERT_EQ(lists.delegate.selections.size(), 1u);
    EXPECT_EQ(lists.delegate.selections[0].second, 2);

    // Sampled at the right end of each row, away from the icon and the name.
    const auto even = Tolven::background.brighter(0.04f);
    const auto odd = Tolven::background.brighter(0.08f);
    EXPECT_TRUE(near(pixelOf(lists.list, 290, 13), even)) << pixelOf(lists.list, 290, 13).toDisplayString(true);
    EXPECT_TRUE(near(pixelOf(lists.list, 290, 26 + 13), odd));
    EXPECT_TRUE(near(pixelOf(lists.list, 290, 52 + 13), Tolven::blue));
    EXPECT_TRUE(near(pixelOf(lists.list, 290, 78 + 13), Tolven::background)) << "no row there";
    EXPECT_FALSE(near(even, odd, 2));
}

TEST(BrowserLists, ElementsAreFoundByPointerOnly)
{
    Presets presets;
    Preset* const a = presets.addFactory("A");
    Preset* const twin = presets.addFactory("A");
    BrowserListBoxModel model;
    model.setElements({ a });
    EXPECT_EQ(model.getIndexOfElement(a), 0);
    EXPECT_EQ(model.getIndexOfElement(twin), -1);
    EXPECT_EQ(model.getIndexOfElement(nullptr), -1);
    EXPECT_EQ(model.getElement(1), nullptr);
}
