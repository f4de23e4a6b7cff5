// The toggle grids: the grid's rows, spans and hidden items, the bit toggles of one mask
// parameter (what each shows, what a click writes), the "ALL" button, and groups built from
// nothing.
#include <gtest/gtest.h>

#include "dsp/parameters/ParameterTemplates.h"
#include "ui/kit/BitFlagsGroupContainer.h"
#include "ui/kit/OnOffGroupContainer.h"
#include "ui/kit/SimpleButtonContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"

namespace
{
using Rect = juce::Rectangle<int>;

/** Four switches and a three-bit mask (0..7) holding 5. */
std::vector<UITest::Entry> groupTable()
{
    const ParameterTemplates t;
    // The mask is an integer 0..7, three bits. Its default 5 sets bits 1 and 4.
    ParameterTemplate mask;
    mask.min = 0.0f;
    mask.max = 7.0f;
    mask.unit = ParameterUnit::Integer;
    return { { "A", t.onOff, 1.0f }, { "B", t.onOff, 0.0f }, { "C", t.onOff, 1.0f },
             { "D", t.onOff, 0.0f }, { "Mask", mask, 5.0f } };
}

// The click is asynchronous, so messages are pumped for the write to land. The state copy then
// lets the undo manager record the step.
void click(juce::Button& button, UITest::Processor& processor)
{
    button.triggerClick();
    UITest::pumpMessages(20);
    processor.treeState.copyState();
}

// Collects each toggle's shown state in order, so whole groups compare in one check.
std::vector<bool> shown(const OnOffGroupContainerBase& group)
{
    std::vector<bool> states;
    for (auto* toggle : group.toggles)
        states.push_back(toggle->button->getToggleState());
    return states;
}
} // namespace

TEST(OnOffGroup, ThreeTogglesInTwoColumnsAndTwoOfFourVisible)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor(groupTable());
    // Only one string value is given, so the first toggle shows "Sine" in both states and the
    // others fall back to "ON".
    OnOffGroupContainer group({ processor.parameter(0), processor.parameter(1), processor.parameter(2) }, "Group",
                              { "Sine" });
    metrics.hold(group);
    group.setBounds(0, 0, 200, 150);
    ASSERT_EQ(group.toggles.size(), 3u);
    EXPECT_EQ(group.toggles[0]->lookAndFeel.onText, "Sine");
    EXPECT_EQ(group.toggles[0]->lookAndFeel.offText, "Sine");
    EXPECT_EQ(group.toggles[1]->lookAndFeel.onText, "ON");

    const float hm = metrics.get().getHorizontalMargin();
    const float vm = metrics.get().getVerticalMargin();
    // Expected grid: two columns and, for three items, two rows sharing the height under the
    // title. Each cell starts half a horizontal margin inside its slot and is a full margin
    // smaller. The third item, alone on its row, spans both columns.
    const float rowPitch = (150.0f - 2.0f * vm - group.labelHeight) / 2.0f;
    const float columnPitch = (200.0f - 2.0f * hm) / 2.0f;
    const auto cell = [&](int column, int row, int span) {
        return Rect(static_cast<int>(hm + 0.5f * hm + static_cast<float>(column) * columnPitch),
                    static_cast<int>(vm + group.labelHeight + 0.5f * hm + static_cast<float>(row) * rowPitch),
                    static_cast<int>(static_cast<float>(span) * columnPitch - hm), static_cast<int>(rowPitch - hm));
    };
    EXPECT_EQ(group.toggles[0]->getBounds(), cell(0, 0, 1));
    EXPECT_EQ(group.toggles[1]->getBounds(), cell(1, 0, 1));
    EXPECT_EQ(group.toggles[2]->getBounds(), cell(0, 1, 2));

    OnOffGroupContainer four(
        { processor.parameter(0), processor.parameter(1), processor.parameter(2), processor.parameter(3) }, "Four");
    metrics.hold(four);
    four.setBounds(0, 0, 200, 150);
    // With two of four visible, a single row takes the whole height and the other two toggles are
    // hidden.
    four.setVisibleButtonCount(2);
    const float oneRow = 150.0f - 2.0f * vm - four.labelHeight;
    EXPECT_EQ(four.toggles[1]->getBounds(),
              Rect(static_cast<int>(1.5f * hm + columnPitch), static_cast<int>(vm + four.labelHeight + 0.5f * hm),
                   static_cast<int>(columnPitch - hm), static_cast<int>(oneRow - hm)));
    EXPECT_TRUE(four.toggles[0]->isVisible());
    EXPECT_TRUE(four.toggles[1]->isVisible());
    EXPECT_FALSE(four.toggles[2]->isVisible());
    EXPECT_FALSE(four.toggles[3]->isVisible());

    // A wider grid: the last item never reaches past its row.
    four.setVisibleButtonCount(0);
    // Three columns put the fourth toggle alone on a second row, and it must stay inside the
    // 200-pixel width.
    four.setColumnsCount(3);
    EXPECT_LE(four.toggles[3]->getRight(), 200);
    // A column count of zero is clamped to one.
    four.setColumnsCount(0);
    EXPECT_EQ(four.columnsCount, 1u);
}

TEST(OnOffGroup, PassesTheTickAndTheColoursToItsToggles)
{
    UITest::Processor processor(groupTable());
    OnOffGroupContainer group({ processor.parameter(0), processor.parameter(1) }, "Group");
    group.attach(processor.treeState);
    group.update();
    // The table sets A to 1 and B to 0.
    EXPECT_EQ(shown(group), (std::vector<bool> { true, false }));
    group.setMainColor(Tolven::red);
    group.setIsGrey(true);
    for (auto* toggle : group.toggles)
    {
        EXPECT_EQ(toggle->lookAndFeel.mainColor, Tolven::red);
        EXPECT_TRUE(toggle->lookAndFeel.isGrey);
    }
    // A single pair sets the first toggle's on text to "X" and its off text to "Y".
    group.setStringValues({ { "X", "Y" } });
    EXPECT_EQ(group.toggles[0]->lookAndFeel.offText, "Y");
}

TEST(BitFlagsGroup, OneToggleABitClicksChangeOnlyTheirBitAndAllSetsOrClearsEverything)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor(groupTable());
    // A 0..7 mask gives three toggles with flags 1, 2 and 4. Only two labels are given, so the
    // third shows "ON".
    BitFlagsGroupContainer group(processor.parameter(4), "Bits", { "One", "Two" });
    ASSERT_EQ(group.toggles.size(), 3u);
    EXPECT_EQ(static_cast<BitFlagsContainer*>(group.toggles[2])->flag, 4);
    EXPECT_EQ(group.toggles[1]->lookAndFeel.onText, "Two");
    EXPECT_EQ(group.toggles[2]->lookAndFeel.onText, "ON");
    // It is called twice, and the layout below must still hold with one ALL container sized like a
    // toggle.
    group.setUseSelectAllButton();
    group.setUseSelectAllButton();
    metrics.hold(group);
    group.setBounds(0, 0, 200, 150);
    group.attach(processor.treeState);
    group.update();
    // 5 is binary 101: bits 1 and 4 are on and bit 2 is off.
    EXPECT_EQ(shown(group), (std::vector<bool> { true, false, true }));
    // Three toggles and "ALL": two full rows.
    ASSERT_NE(group.extraContainer, nullptr);
    EXPECT_EQ(group.extraContainer->getWidth(), group.toggles[0]->getWidth());

    const int stepsBefore = processor.undoManager.getUndoDescriptions().size();
    // Clicking the bit-2 toggle sets only that bit (5 | 2 = 7) as one undo step. The next click
    // clears bit 1 (7 & ~1 = 6).
    click(*group.toggles[1]->button, processor);
    EXPECT_EQ(processor.plain(4), 7.0f);
    EXPECT_EQ(processor.undoManager.getUndoDescriptions().size(), stepsBefore + 1);
    group.update();
    EXPECT_EQ(shown(group), (std::vector<bool> { true, true, true }));
    click(*group.toggles[0]->button, processor);
    EXPECT_EQ(processor.plain(4), 6.0f);

    auto& all = *static_cast<SimpleButtonContainer*>(group.extraContainer)->button;
    // ALL sets every bit when any bit is clear (6 becomes 7), and clears them all when every bit
    // is set (7 becomes 0).
    click(all, processor);
    EXPECT_EQ(processor.plain(4), 7.0f);
    click(all, processor);
    EXPECT_EQ(processor.plain(4), 0.0f);
    group.update();
    EXPECT_EQ(shown(group), (std::vector<bool> { false, false, false }));

    // A value that is not a whole number shows its rounded mask.
    processor.host(4)->setValueNotifyingHost(processor.host(4)->convertTo0to1(2.0f));
    group.toggles[0]->parameterChanged("Mask", 2.5f);
    group.toggles[1]->parameterChanged("Mask", 2.5f);
    group.update();
    EXPECT_EQ(shown(group), (std::vector<bool> { true, true, false }));
}

TEST(BitFlagsGroup, GroupsOfNothingStand)
{
    UITest::Processor processor(groupTable());
    // An empty parameter list and a null mask parameter both give groups with no toggles. Attach,
    // layout, update and paint must all run on them.
    OnOffGroupContainer empty({}, "Empty");
    BitFlagsGroupContainer none(nullptr, "None");
    none.setUseSelectAllButton();
    EXPECT_EQ(empty.parameter, nullptr);
    EXPECT_TRUE(none.toggles.empty());
    for (OnOffGroupContainerBase* group : { static_cast<OnOffGroupContainerBase*>(&empty),
                                            static_cast<OnOffGroupContainerBase*>(&none) })
    {
        group->attach(processor.treeState);
        group->setBounds(0, 0, 100, 100);
        group->update();
        juce::ignoreUnused(UITest::paintToImage(*group));
    }
    // With no parameter, the ALL handler is called directly and must return without writing.
    none.onButtonClicked(none.extraContainer);
    // bitCount is the number of bits a maximum needs: 15 needs 4, 0 and NaN give 0, and a huge
    // value is capped at 31.
    EXPECT_EQ(BitFlagsGroupContainer::bitCount(15.0f), 4);
    EXPECT_EQ(BitFlagsGroupContainer::bitCount(0.0f), 0);
    EXPECT_EQ(BitFlagsGroupContainer::bitCount(std::nanf("")), 0);
    EXPECT_EQ(BitFlagsGroupContainer::bitCount(1e30f), 31);
}
