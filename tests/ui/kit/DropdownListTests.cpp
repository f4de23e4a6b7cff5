// The dropdown list: the item a parameter value selects (rounded, from the parameter's
// minimum), wrap-around arrows, the popup's choice and its undo step, rebuilds of the items
// that must write nothing, titles split into words, the popup's columns and look, pictures,
// and lists without a parameter.
#include <gtest/gtest.h>

#include "dsp/parameters/ParameterTemplates.h"
#include "ui/kit/DropdownListContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"

namespace
{
/** A choice 0..5 without formatter, and a count 1..4 with one. */
std::vector<UITest::Entry> choiceTable()
{
    const ParameterTemplates t;
    return { { "Shape", t.integerZeroToFive, 0.0f }, { "Voices", UITest::voicesTemplate(), 2.0f } };
}

// copyState runs before the undo manager's descriptions are read, so every count before and after
// an action is taken the same way.
int undoSteps(UITest::Processor& processor)
{
    processor.treeState.copyState();
    return processor.undoManager.getUndoDescriptions().size();
}

/** The popup's choice as the combo box reports it after the menu closes. */
void choose(DropdownListContainer& list, int id)
{
    // sendNotificationSync runs the combo box's change callback before this returns, so the
    // parameter can be read right after.
    list.comboBox->setSelectedId(id, juce::sendNotificationSync);
}
} // namespace

TEST(DropdownList, ValuesSelectTheRoundedItemAndOutOfRangeShowsNothing)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor(choiceTable());
    DropdownListContainer list(processor.entry(0), "Shape", { "Sine", "Square", "Saw", "Noise" });
    metrics.hold(list);
    list.attach(processor.treeState);
    const struct
    {
        float value;
        int index;
        const char* text;
    } cases[] = { { 1.5f, 2, "Saw" }, { 0.5f, 1, "Square" }, { -0.5f, -1, "" }, { 0.49f, 0, "Sine" },
                  { 7.0f, 7, "" }, { std::nanf(""), -1, "" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // parameterChanged only records the value; the label and combo box change on the following
        // update.
        list.parameterChanged("Shape", c.value);
        list.update();
        EXPECT_EQ(list.index.load(), c.index);
        EXPECT_EQ(list.label->getText(), c.text);
        EXPECT_EQ(list.comboBox->getSelectedId(), c.index >= 0 && c.index < 4 ? c.index + 1 : 0);
    }
}

TEST(DropdownList, ItemsStartAtTheParameterMinimumForArrowsAndPopup)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor(choiceTable());
    // The title given here is replaced by the parameter's own texts for 1..4. The default of 2
    // therefore maps to index 1, since items start at the minimum of 1.
    DropdownListContainer list(processor.entry(1), "Voices", { "ignored" });
    metrics.hold(list);
    list.attach(processor.treeState);
    list.update();
    EXPECT_EQ(list.titles, juce::StringArray({ "1 voice", "2 voices", "3 voices", "4 voices" }));
    EXPECT_EQ(list.index.load(), 1);
    EXPECT_EQ(list.label->getText(), "2 voices");

    // The popup's choice and each arrow's click are one undo step.
    const int steps = undoSteps(processor);
    // Id 3 is index 2, which is the minimum 1 plus 2, giving 3 voices.
    choose(list, 3); // the third item: 3 voices
    EXPECT_EQ(processor.plain(1), 3.0f);
    EXPECT_EQ(undoSteps(processor), steps + 1);
    list.update();
    EXPECT_EQ(list.label->getText(), "3 voices");
    // Next moves 3 to 4 and then wraps to 1; previous wraps back to 4. The three clicks and the
    // choice come to four undo steps.
    list.onNextClick();
    EXPECT_EQ(processor.plain(1), 4.0f);
    list.onNextClick();
    EXPECT_EQ(processor.plain(1), 1.0f); // wrapped
    list.onPreviousClick();
    EXPECT_EQ(processor.plain(1), 4.0f);
    EXPECT_EQ(undoSteps(processor), steps + 4);
}

TEST(DropdownList, ReChoosingTheCurrentItemOrRebuildingTheItemsWritesNothing)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor(choiceTable());
    DropdownListContainer list(processor.entry(0), "Shape", { "Sine", "Square", "Saw" });
    metrics.hold(list);
    list.attach(processor.treeState);
    choose(list, 3);
    EXPECT_EQ(processor.plain(0), 2.0f);
    list.update();

    // The watch counts every change the host parameter reports from this point on, including
    // asynchronous ones delivered by pumpMessages.
    UITest::ParameterWatch watch(*processor.host(0));
    const int steps = undoSteps(processor);
    choose(list, 3);
    list.setMainColor(Tolven::red);
    list.setColors({ Tolven::green, Tolven::blue });
    list.setTitles(std::vector<std::string> { "A", "B", "C" });
    list.setTitles(std::map<std::string, std::vector<std::string>> { { "Waves", { "A", "B" } }, { "Other", { "C" } } });
    list.setTitles(std::vector<DropdownListContainer::DropdownItem> { { "Head", true }, { "A" }, { "B" }, { "C" } });
    list.forceUseMainColor();
    list.initWithImages({});
    UITest::pumpMessages(30); // asynchronous change messages, if any
    EXPECT_EQ(watch.changes, 0);
    EXPECT_EQ(undoSteps(processor), steps);
    EXPECT_EQ(processor.plain(0), 2.0f);

    // The next tick selects the current item again.
    list.update();
    EXPECT_EQ(list.comboBox->getSelectedId(), 3);
    EXPECT_EQ(list.label->getText(), "C");
}

TEST(DropdownList, WrapsWithoutAParameterAndSplitsNames)
{
    DropdownListContainer list(nullptr, "List", { "LowShelf", "ABC", "Sine" });
    // Names are split before each capital letter, so LowShelf becomes Low Shelf and ABC becomes A
    // B C.
    EXPECT_EQ(list.titles, juce::StringArray({ "Low Shelf", "A B C", "Sine" }));
    // With no parameter the arrows move the index alone. Previous from 0 wraps to 2, and three
    // nexts on three items return to the starting index. The empty list stays at 0.
    list.onPreviousClick();
    EXPECT_EQ(list.index.load(), 2);
    list.onNextClick();
    EXPECT_EQ(list.index.load(), 0);
    list.onNextClick();
    list.onNextClick();
    list.onNextClick();
    EXPECT_EQ(list.index.load(), 0);

    DropdownListContainer empty(nullptr, "Empty");
    empty.onNextClick();
    empty.onPreviousClick();
    EXPECT_EQ(empty.index.load(), 0);
}

TEST(DropdownList, LongListsOpenInMoreColumns)
{
    const struct
    {
        int items;
        int columns;
    } cases[] = { { 3, 1 }, { 19, 1 }, { 20, 2 }, { 41, 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.items);
        std::vector<std::string> names;
        for (int i = 0; i < c.items; ++i)
            names.push_back("Item" + std::to_string(i));
        DropdownListContainer list(nullptr, "List", names);
        juce::Label label;
        // The label is passed only because the popup options call takes one.
        const auto options = list.comboLookAndFeel.getOptionsForComboBoxPopupMenu(*list.comboBox, label);
        EXPECT_EQ(options.getMinimumNumColumns(), c.columns);
        EXPECT_GE(options.getMaximumNumColumns(), c.columns);
    }
}

TEST(DropdownList, GreyTintsTextArrowsAndPopupAndArrowsCanGo)
{
    UITest::ScopedMetrics metrics;
    DropdownListContainer list(nullptr, "List", { "A", "B" }, { Tolven::green, Tolven::red });
    EXPECT_TRUE(list.useItemColours);
    list.setMainColor(Tolven::orange);
    list.setIsGrey(true);
    // Grey uses the main colour at alpha 0.4 for the popup, the label text and the arrows. Item
    // colours were passed in, which is why useItemColours was true.
    EXPECT_EQ(list.comboLookAndFeel.popupColour, Tolven::orange.withAlpha(0.4f));
    EXPECT_EQ(list.label->findColour(juce::Label::textColourId), Tolven::orange.withAlpha(0.4f));
    EXPECT_EQ(list.nextButton->colour, Tolven::orange.withAlpha(0.4f));

    metrics.hold(list);
    list.setBounds(0, 0, 200, 60);
    list.setIndex(1);
    list.update();
    UITest::saveScreenshot(UITest::paintToImage(list), "dropdown");
    EXPECT_GT(list.previousButton->getWidth(), 0);
    const float lw2 = 2.0f * metrics.get().getLineWidth();
    list.useArrows(false);
    EXPECT_FALSE(list.nextButton->isVisible());
    // Without arrows the label spans the width less lw2 on each side. For example, a line width of
    // 2 gives lw2 = 4 and a label width of 200 - 8 = 192.
    EXPECT_EQ(list.label->getWidth(), static_cast<int>(200.0f - 2.0f * lw2));
    list.useArrows(true);
    EXPECT_FALSE(list.nextButton->isVisible());

    list.forceUseMainColor();
    // Two equal colours, set after forceUseMainColor, leave useItemColours false.
    list.setColors({ Tolven::blue, Tolven::blue });
    EXPECT_FALSE(list.useItemColours);
}

TEST(DropdownList, PicturesOutOfRangeShowNothing)
{
    UITest::ScopedMetrics metrics;
    DropdownListContainer list(nullptr, "Pictures");
    juce::Image picture(juce::Image::ARGB, 8, 8, true);
    list.initWithImages({ picture, picture });
    EXPECT_TRUE(list.comboLookAndFeel.imageMode);
    EXPECT_EQ(list.comboBox->getNumItems(), 2);
    metrics.hold(list);
    list.setBounds(0, 0, 100, 60);
    // Only index 1 lies inside the two pictures. For -1 and 5 the image is invalid, and the list
    // still paints.
    for (int i : { -1, 1, 5 })
    {
        list.setIndex(i);
        list.update();
        EXPECT_EQ(list.imageView->getImage().isValid(), i == 1);
        juce::ignoreUnused(UITest::paintToImage(list));
    }
}
