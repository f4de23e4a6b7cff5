// Pages, sections, parameter groups and the page selector: the section's column layout in
// its own coordinates (also with a missing control and degenerate columns), the power switch,
// LED and linked controls, the page's rows with an anchor, the group rules and the selector.
#include <gtest/gtest.h>

#include <memory>

#include "ui/editor/MutableGroup.h"
#include "ui/editor/Page.h"
#include "ui/editor/PageSelector.h"
#include "ui/editor/PageSelectorDelegate.h"
#include "ui/editor/ParameterGroup.h"
#include "ui/editor/Section.h"
#include "ui/kit/LEDContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/Tolven.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"

namespace
{
/** A control that binds to nothing. */
struct Probe : UIContainer
{
    Probe() : UIContainer("probe") {}
    // Binding to nothing lets probes stand in for real controls without a parameter tree.
    void attach(juce::AudioProcessorValueTreeState&) override {}
};

// Arguments run index, height, gap, width in columns, then linked indices; the defaults make an
// entry one unit high and one column wide, with no gap and no linked controls.
UIParameter at(int index, float height = 1.0f, float gap = 0.0f, float widthInColumns = 1.0f,
               std::vector<int> linked = {})
{
    return { index, height, gap, widthInColumns, std::move(linked) };
}

/** The metrics of a 330 px high editor with one page: margins 3 (left, right) and 1 (top,
    bottom) px. */
class SectionLayout : public testing::Test
{
protected:
    /** A probe per index, added to the section. */
    void addProbes(Section& section, std::initializer_list<int> indices)
    {
        // Probes live in the fixture, whose members are destroyed after the test body's sections,
        // so every control a section points at outlives it.
        for (int index : indices)
        {
            probes[index] = std::make_unique<Probe>();
            section.addControl(index, probes[index].get());
        }
    }

    // The height a section is expected to give its title row, checked against Section::titleHeight
    // below.
    float titleHeight() const { return metrics.get().getTitleFont().getHeight() * 1.1f; }

    // Each test calls metrics.hold on the section or its parent before setBounds, so the layout
    // reads these margins and this title font.
    UITest::ScopedMetrics metrics;
    // Keyed by parameter index, matching the index each probe was added under.
    std::map<int, std::unique_ptr<Probe>> probes;
};

using Rect = juce::Rectangle<int>;
} // namespace

TEST_F(SectionLayout, ControlsStandInTheSectionsOwnCoordinatesWhereverTheSectionIs)
{
    // The margin named vertical is the left and right one (3 px); the horizontal one is top and
    // bottom (1 px), as the content area below shows.
    ASSERT_EQ(static_cast<int>(metrics.get().getVerticalMargin()), 3);
    ASSERT_EQ(static_cast<int>(metrics.get().getHorizontalMargin()), 1);

    // Two columns; the first entry spans both, the second column leaves room under it.
    Section section({ { { at(1, 1, 0, 2), at(2) }, 1 }, { { at(3, 1, 1) }, 1 } }, "", Tolven::blue, -1, -1, true,
                    true, true);
    // The column entries are at(1, 1, 0, 2) spanning both columns, at(2), and at(3, 1, 1), whose
    // gap of one unit moves it one unit down.
    addProbes(section, { 1, 2, 3 });
    juce::Component parent;
    metrics.hold(parent);
    parent.setSize(600, 400);
    parent.addAndMakeVisible(section);
    // The section stands at (300, 40) in its parent, yet every rectangle checked below is in the
    // section's own coordinates.
    section.setBounds(300, 40, 200, 150);

    // Content (3, 1, 194, 148), 2 x 2 units of 97 x 74 px.
    EXPECT_EQ(section.contentArea, Rect(3, 1, 194, 148));
    // Width 200 − 2·3 = 194 and height 150 − 2·1 = 148 give units of 97 × 74. Each entry gets one
    // extra pixel, so probe 1 is 2·97 + 1 = 195 wide and 74 + 1 = 75 high.
    EXPECT_EQ(probes[1]->getBounds(), Rect(3, 1, 195, 75));
    EXPECT_EQ(probes[2]->getBounds(), Rect(3, 75, 98, 75));
    // The second column starts at x = 3 + 97 = 100, and its gap of one unit puts probe 3 at y = 1
    // + 74 = 75, beside probe 2.
    EXPECT_EQ(probes[3]->getBounds(), Rect(100, 75, 98, 75));
    for (auto& [index, probe] : probes)
    {
        SCOPED_TRACE(index);
        // The extra pixel still fits: 3 + 195 = 198 ≤ 200 and 75 + 75 = 150 ≤ 150.
        EXPECT_TRUE(section.getLocalBounds().contains(probe->getBounds()));
    }
}

TEST_F(SectionLayout, TheTitleRowComesFirstAndShowsTheTitleInUpperCase)
{
    // After the colour come the state parameter index and the LED index (−1 for none), a flag that
    // hides the title, a flag for the background and a flag that greys the controls when the state
    // is off.
    Section titled({ { { at(1) }, 1 } }, "Chorus", Tolven::green, -1, -1, false, true, true);
    addProbes(titled, { 1 });
    metrics.hold(titled);
    titled.setBounds(50, 0, 100, 200);
    EXPECT_EQ(titled.title, "CHORUS");
    EXPECT_EQ(titled.titleLabel->getText(), "CHORUS");
    EXPECT_TRUE(titled.titleLabel->isVisible());
    EXPECT_EQ(titled.titleLabel->findColour(juce::Label::textColourId), Tolven::green);
    const float th = titleHeight();
    EXPECT_FLOAT_EQ(titled.titleHeight, th);
    // The label takes the content width 100 − 2·3 = 94 and the title height truncated to whole
    // pixels.
    EXPECT_EQ(titled.titleLabel->getBounds(), Rect(3, 1, 94, static_cast<int>(th)));
    const int unitH = static_cast<int>((198.0f - th) / 1.0f + 1.0f);
    // With a single unit of height, the unit is the whole content height minus the title, 198 −
    // th, plus the extra pixel. If th were 16.5, the probe would sit at y 17 and be 182 high.
    EXPECT_EQ(probes[1]->getBounds(), Rect(3, static_cast<int>(th + 1.0f), 95, unitH));
    EXPECT_TRUE(titled.getLocalBounds().contains(probes[1]->getBounds()));

    // A hidden title keeps its text as given and takes no row.
    Section hidden({}, "Chorus", Tolven::green, -1, -1, true, true, true);
    metrics.hold(hidden);
    hidden.setBounds(0, 0, 100, 100);
    EXPECT_EQ(hidden.title, "Chorus");
    EXPECT_FALSE(hidden.titleLabel->isVisible());
    EXPECT_EQ(hidden.titleHeight, 0.0f);
}

TEST_F(SectionLayout, AColumnEntryWithoutControlLeavesItsPlaceEmpty)
{
    // Index 9 names a kind the factory does not build: no control was added for it.
    Section section({ { { at(1), at(9), at(2, 1, 0, 1, { 8 }) }, 1 } }, "Input", Tolven::green, -1, -1, false, true,
                    true);
    addProbes(section, { 1, 2 });
    metrics.hold(section);
    // A null control is not stored, so the controls map never holds null entries.
    section.addControl(5, nullptr);
    EXPECT_EQ(section.controls.count(5), 0u);
    // Neither entry 9 nor linked index 8 has a control, and setting up and laying out must skip
    // them.
    EXPECT_NO_THROW(section.initControls());
    EXPECT_NO_THROW(section.setBounds(0, 0, 120, 300));
    EXPECT_FALSE(probes[1]->getBounds().isEmpty());
    EXPECT_FALSE(probes[2]->getBounds().isEmpty());
    // Strictly greater: adjacent entries overlap by the extra pixel, so this gap shows that entry
    // 9 still holds a full unit between the two probes.
    EXPECT_GT(probes[2]->getY(), probes[1]->getBottom());
}

TEST_F(SectionLayout, DegenerateColumnsPlaceNothingAndTinySectionsGiveNoNegativeSizes)
{
    // In each layout, no entry ends up with an area: no columns, no entries, zero width, zero
    // height, or weights summing to 0.
    const std::vector<std::vector<UIColumn>> layouts = {
        {},                                      // no columns
        { { {}, 1 } },                           // a column without entries
        { { { at(1) }, 0 } },                    // no width
        { { { at(1, 0) }, 1 } },                 // no height
        { { { at(1) }, -1 }, { { at(2) }, 1 } }, // widths that sum to 0
    };
    for (std::size_t i = 0; i < layouts.size(); ++i)
    {
        SCOPED_TRACE(i);
        Section section(layouts[i], "x", Tolven::blue, -1, -1, false, true, true);
        addProbes(section, { 1, 2 });
        metrics.hold(section);
        section.setBounds(0, 0, 100, 100);
        EXPECT_TRUE(probes[1]->getBounds().isEmpty());
        EXPECT_TRUE(probes[2]->getBounds().isEmpty());
        // Each layout starts with fresh probes whose bounds were never set, so an empty rectangle
        // comes from this layout alone.
        probes.clear();
    }

    // Smaller than its margins and title: every rectangle keeps a size of at least 0.
    Section tiny({ { { at(1), at(2) }, 1 } }, "x", Tolven::blue, -1, -1, false, true, true);
    addProbes(tiny, { 1, 2 });
    metrics.hold(tiny);
    // Four pixels wide is less than the 3 + 3 side margins, and three high is less than the
    // margins plus the title, so the sizes must be clamped at 0.
    tiny.setBounds(0, 0, 4, 3);
    EXPECT_GE(tiny.contentArea.getWidth(), 0);
    EXPECT_GE(tiny.contentArea.getHeight(), 0);
    for (auto& [index, probe] : probes)
    {
        EXPECT_GE(probe->getWidth(), 0);
        EXPECT_GE(probe->getHeight(), 0);
    }
}

TEST_F(SectionLayout, AStateParameterOutsideTheColumnsGetsThePowerSwitch)
{
    Section section({ { { at(1), at(2) }, 1 } }, "Delay", Tolven::orange, 7, 8, false, true, true);
    EXPECT_TRUE(section.stateParamOutsideColumns);
    // The state index comes first, then the LED index, then the column entries in order.
    EXPECT_EQ(section.getParams(), (std::vector<int> { 7, 8, 1, 2 }));
    EXPECT_TRUE(section.containsParam(7));
    EXPECT_FALSE(section.containsParam(3));
    ASSERT_NE(section.stateGroup, nullptr);
    ASSERT_EQ(section.stateGroup->states.size(), 1u);
    EXPECT_EQ(section.stateGroup->states[0].parameterIndex, 7);
    EXPECT_TRUE(section.stateGroup->states[0].values.empty());
    // Only the column entries are greyed; the power switch and the LED stay usable while the
    // section is off.
    EXPECT_EQ(section.stateGroup->controlledIndices, (std::vector<int> { 1, 2 }));
    // All-mode: with this single state, the controls show only while it is on (see the group rule
    // cases below).
    EXPECT_FALSE(section.stateGroup->anyMode);

    OnOffContainer power(nullptr, "Power");
    LEDContainer led(nullptr, "Led");
    // Controls for the state and LED indices are kept as stateButton and led rather than in
    // controls, which is why only the two probes count below.
    section.addControl(7, &power);
    section.addControl(8, &led);
    addProbes(section, { 1, 2 });
    EXPECT_EQ(section.stateButton, &power);
    EXPECT_EQ(section.led, &led);
    EXPECT_FALSE(power.displayTitle);
    EXPECT_FALSE(led.displayTitle);
    EXPECT_TRUE(led.view->trigMode) << "the title-bar LED flashes on each trigger";
    EXPECT_EQ(section.controls.size(), 2u);
    EXPECT_EQ(power.getParentComponent(), &section);

    // initControls hands the section colour to every control, including the switch and the LED.
    section.initControls();
    EXPECT_EQ(power.getMainColor(), Tolven::orange);
    EXPECT_EQ(led.getMainColor(), Tolven::orange);
    EXPECT_EQ(probes[1]->getMainColor(), Tolven::orange);

    metrics.hold(section);
    section.setBounds(0, 0, 200, 300);
    const int th = static_cast<int>(titleHeight());
    // The switch takes a square of the title height at the left of the title row, and the LED a
    // square at the right edge, at x = 200 − titleHeight.
    EXPECT_EQ(power.getBounds(), Rect(0, 1, th, th));
    EXPECT_EQ(led.getBounds(), Rect(static_cast<int>(200.0f - titleHeight()), 1, th, th));

    // Without a title row the switch and the LED get no area.
    Section untitled({ { { at(1) }, 1 } }, "Delay", Tolven::orange, 7, 8, true, true, true);
    OnOffContainer power2(nullptr, "Power");
    LEDContainer led2(nullptr, "Led");
    untitled.addControl(7, &power2);
    untitled.addControl(8, &led2);
    metrics.hold(untitled);
    untitled.setBounds(0, 0, 200, 300);
    EXPECT_TRUE(power2.getBounds().isEmpty());
    EXPECT_TRUE(led2.getBounds().isEmpty());
}

TEST_F(SectionLayout, AStateParameterInAColumnStaysThereAndIsGreyedWithTheRest)
{
    Section section({ { { at(4), at(5, 1, 0, 1, { 6 }) }, 1 } }, "Filter", Tolven::red, 4, -1, false, true, true);
    EXPECT_FALSE(section.stateParamOutsideColumns);
    // The helper returns false for an index that is a column entry and true for one that appears
    // only as a linked index.
    EXPECT_FALSE(checkIfStateParamIsInStack(section.columns, 4));
    // Linked indices do not count as the state parameter's place.
    EXPECT_TRUE(checkIfStateParamIsInStack(section.columns, 6));
    EXPECT_EQ(section.getParams(), (std::vector<int> { 4, 5, 6 }));
    ASSERT_NE(section.stateGroup, nullptr);
    // A state parameter inside the columns greys along with the rest, itself included.
    EXPECT_EQ(section.stateGroup->controlledIndices, (std::vector<int> { 4, 5, 6 }));

    OnOffContainer inColumn(nullptr, "On");
    section.addControl(4, &inColumn);
    // Because index 4 sits in a column, its control stays an ordinary titled control instead of
    // becoming the title-bar switch.
    EXPECT_EQ(section.stateButton, nullptr);
    EXPECT_EQ(section.controls.at(4), &inColumn);
    EXPECT_TRUE(inColumn.displayTitle);

    // Without greyWhenOff the group exists and greys nothing; without a state there is none.
    Section plain({ { { at(4), at(5) }, 1 } }, "Filter", Tolven::red, 4, -1, false, true, false);
    ASSERT_NE(plain.stateGroup, nullptr);
    EXPECT_TRUE(plain.stateGroup->controlledIndices.empty());
    Section stateless({ { { at(4) }, 1 } }, "Filter", Tolven::red, -1, -1, false, true, true);
    EXPECT_EQ(stateless.stateGroup, nullptr);
}

TEST_F(SectionLayout, LinkedControlsShareTheRectangleAndStartHidden)
{
    Section section({ { { at(1, 1, 0, 1, { 2, 3 }), at(4) }, 1 } }, "Mod", Tolven::mauve, -1, -1, false, true, true);
    // Linked indices follow their owner in the parameter list, before the next entry.
    EXPECT_EQ(section.getParams(), (std::vector<int> { 1, 2, 3, 4 }));
    addProbes(section, { 1, 2, 3, 4 });
    section.initControls();
    EXPECT_TRUE(probes[1]->isVisible());
    // Only the owner of a linked set starts visible; the linked controls share its rectangle and
    // stay hidden until something shows them.
    EXPECT_FALSE(probes[2]->isVisible());
    EXPECT_FALSE(probes[3]->isVisible());
    EXPECT_EQ(probes[3]->getMainColor(), Tolven::mauve);
    metrics.hold(section);
    section.setBounds(0, 0, 100, 200);
    EXPECT_EQ(probes[2]->getBounds(), probes[1]->getBounds());
    EXPECT_EQ(probes[3]->getBounds(), probes[1]->getBounds());

    // A later control for an index replaces the earlier one in the layout.
    Probe replacement;
    section.addControl(4, &replacement);
    EXPECT_EQ(section.controls.at(4), &replacement);

    // Recolouring spares the exceptions.
    section.setColor(Tolven::yellow, { 4 });
    EXPECT_EQ(section.colour, Tolven::yellow);
    EXPECT_EQ(section.titleLabel->findColour(juce::Label::textColourId), Tolven::yellow);
    EXPECT_EQ(probes[1]->getMainColor(), Tolven::yellow);
    EXPECT_EQ(probes[2]->getMainColor(), Tolven::yellow);
    EXPECT_EQ(replacement.getMainColor(), Tolven::blue);
    EXPECT_EQ(section.getColumnCount(), 1);
}

TEST_F(SectionLayout, TheBackgroundFadesDownwardsInsideAOnePixelFrame)
{
    Section section({}, "x", Tolven::blue, -1, -1, true, true, true);
    metrics.hold(section);
    section.setBounds(0, 0, 60, 100);
    const auto image = UITest::paintToImage(section);
    // The outermost pixel row and column stay transparent. The fill starts at alpha 0.21 just
    // inside the frame and falls to about 0.01 near the bottom edge.
    EXPECT_EQ(image.getPixelAt(0, 50).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(30, 0).getAlpha(), 0);
    EXPECT_NEAR(image.getPixelAt(30, 1).getAlpha(), 0.21f * 255.0f, 2.0f);
    EXPECT_NEAR(image.getPixelAt(30, 97).getAlpha(), 0.01f * 255.0f, 2.0f);
    EXPECT_GT(image.getPixelAt(30, 20).getAlpha(), image.getPixelAt(30, 80).getAlpha());

    // The background flag is false here, so nothing is painted inside the frame.
    Section bare({}, "x", Tolven::blue, -1, -1, true, false, true);
    metrics.hold(bare);
    bare.setBounds(0, 0, 60, 100);
    EXPECT_EQ(UITest::paintToImage(bare).getPixelAt(30, 20).getAlpha(), 0);
}

TEST(PageLayout, ThreeSectionsInOneRowShareTheWidthByTheirWeights)
{
    Section a({}, "a", Tolven::blue, -1, -1, true, false, false);
    Section b({}, "b", Tolven::blue, -1, -1, true, false, false);
    Section c({}, "c", Tolven::blue, -1, -1, true, false, false);
    // Each entry is a section, its width weight, its row, its height in rows and its anchor. The
    // weights 2 + 5 + 1 = 8 split 800 px into 100 px units, giving 200, 500 and 100, in the page's
    // own coordinates.
    Page page({ { &a, 2, 0, 1, 0 }, { &b, 5, 0, 1, 0 }, { &c, 1, 0, 1, 0 } }, "");
    EXPECT_EQ(page.totalWidth, 8.0f);
    EXPECT_EQ(page.totalHeight, 1.0f);
    EXPECT_EQ(a.getParentComponent(), &page);
    EXPECT_TRUE(c.isVisible());
    page.setBounds(0, 32, 800, 297);
    EXPECT_EQ(a.getBounds(), Rect(0, 0, 200, 297));
    EXPECT_EQ(b.getBounds(), Rect(200, 0, 500, 297));
    EXPECT_EQ(c.getBounds(), Rect(700, 0, 100, 297));
}

TEST(PageLayout, ANewRowStartsUnderItsAnchorBesideATallerSection)
{
    Section first({}, "1", Tolven::blue, -1, -1, true, false, false);
    Section tall({}, "2", Tolven::blue, -1, -1, true, false, false);
    Section below({}, "3", Tolven::blue, -1, -1, true, false, false);
    // The row is 2 units wide and the tall section 2 rows high, so 300 × 200 px gives 150 × 100 px
    // units. The anchor 0 puts the second row under the first section of row 0.
    Page page({ { &first, 1, 0, 1, 0 }, { &tall, 1, 0, 2, 0 }, { &below, 1, 1, 1, 0 } }, "two rows");
    EXPECT_EQ(page.totalWidth, 2.0f);
    EXPECT_EQ(page.totalHeight, 2.0f);
    page.setBounds(0, 0, 300, 200);
    EXPECT_EQ(first.getBounds(), Rect(0, 0, 150, 100));
    EXPECT_EQ(tall.getBounds(), Rect(150, 0, 150, 200));
    EXPECT_EQ(below.getBounds(), Rect(0, 100, 150, 100));

    // An anchor past the previous row takes its last section, a negative one its first; a
    // first row other than 0 starts at the top left.
    Section x({}, "x", Tolven::blue, -1, -1, true, false, false);
    Section y({}, "y", Tolven::blue, -1, -1, true, false, false);
    Section z({}, "z", Tolven::blue, -1, -1, true, false, false);
    // The rows are 2 and 3, with no row 0. The anchor 5 is past row 2's two sections, so z goes
    // under y, at x 100.
    Page faulty({ { &x, 1, 2, 1, 0 }, { &y, 1, 2, 1, 0 }, { &z, 1, 3, 1, 5 } }, "");
    EXPECT_NO_THROW(faulty.setBounds(0, 0, 200, 200));
    EXPECT_EQ(x.getBounds(), Rect(0, 0, 100, 100));
    EXPECT_EQ(z.getBounds(), Rect(100, 100, 100, 100));
    // The anchor −3 falls back to the first section, x, so z starts at x 0.
    Page negative({ { &x, 1, 0, 1, 0 }, { &y, 1, 0, 1, 0 }, { &z, 1, 1, 1, -3 } }, "");
    negative.setBounds(0, 0, 200, 200);
    EXPECT_EQ(z.getBounds(), Rect(0, 100, 100, 100));

    // No sections: nothing to divide.
    Page empty({}, "");
    EXPECT_EQ(empty.totalWidth, 0.0f);
    EXPECT_EQ(empty.totalHeight, 0.0f);
    EXPECT_NO_THROW(empty.setBounds(0, 0, 100, 100));
}

// All-mode shows only when every state allows, and any-mode when at least one does. A state
// without listed values allows any nonzero value in all-mode but only a positive one in any-mode;
// a state with values needs its current value listed.
TEST(ParameterGroupRule, AllModeAndAnyModeOverStatesWithAndWithoutValues)
{
    struct State
    {
        std::vector<int> values;
        int current;
    };
    const struct
    {
        const char* name;
        bool anyMode;
        std::vector<State> states;
        bool shown;
    } cases[] = {
        { "all: no states", false, {}, true },
        { "all: any value, 0", false, { { {}, 0 } }, false },
        { "all: any value, 1", false, { { {}, 1 } }, true },
        { "all: any value, negative counts as on", false, { { {}, -1 } }, true },
        { "all: listed value", false, { { { 2, 3, 4 }, 3 } }, true },
        { "all: unlisted value", false, { { { 2, 3, 4 }, 1 } }, false },
        { "all: negative unlisted", false, { { { 2, 3, 4 }, -2 } }, false },
        { "all: one of two denies", false, { { {}, 1 }, { { 2 }, 1 } }, false },
        { "all: both allow", false, { { {}, 1 }, { { 2 }, 2 } }, true },
        { "any: no states", true, {}, false },
        { "any: any value, 0", true, { { {}, 0 } }, false },
        { "any: any value, 1", true, { { {}, 1 } }, true },
        { "any: any value, negative counts as off", true, { { {}, -1 } }, false },
        { "any: listed value", true, { { { 2, 3, 4 }, 4 } }, true },
        { "any: listed negative value", true, { { { -1 }, -1 } }, true },
        { "any: one of two allows", true, { { {}, 0 }, { { 2 }, 2 } }, true },
        { "any: neither allows", true, { { {}, 0 }, { { 2 }, 3 } }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<ParameterGroup::StateParameter> states;
        for (std::size_t i = 0; i < c.states.size(); ++i)
        {
            // Each state's parameter index is its position in the case, and its current value is
            // set after construction.
            states.emplace_back(static_cast<int>(i), c.states[i].values);
            states.back().current = c.states[i].current;
        }
        const ParameterGroup group(states, {}, c.anyMode);
        // Building a group leaves it clean, whatever its states.
        EXPECT_FALSE(group.dirty);
        EXPECT_EQ(group.isShown(), c.shown);
    }

    // A state starts at 0 and keeps its value when copied.
    ParameterGroup::StateParameter fresh(6, { 2, 3, 4 });
    EXPECT_EQ(fresh.current, 0);
    fresh.current = 3;
    const ParameterGroup::StateParameter copy(fresh);
    EXPECT_EQ(copy.current, 3);
    EXPECT_EQ(copy.values, fresh.values);
}

TEST(MutableGroupRule, TheCurrentOptionOrNoneOutsideTheLists)
{
    // Before current is set, the first list is the current option; an index outside the lists,
    // negative or past the end, gives none.
    MutableGroup group(3, { { 1, 2 }, { 4 } });
    EXPECT_EQ(group.currentOption(), (std::vector<int> { 1, 2 }));
    group.current = 1;
    EXPECT_EQ(group.currentOption(), (std::vector<int> { 4 }));
    group.current = 2;
    EXPECT_TRUE(group.currentOption().empty());
    group.current = -1;
    EXPECT_TRUE(group.currentOption().empty());
    const MutableGroup empty;
    EXPECT_TRUE(empty.currentOption().empty());
}

namespace
{
// Records every page reported, in order, so the test can check that only user clicks report and
// each reports once.
struct RecordingPageDelegate : PageSelectorDelegate
{
    void onPageSelected(int page) override { pages.push_back(page); }
    std::vector<int> pages;
};
} // namespace

TEST(PageSelectorButtons, TheCurrentPageStartsOnAndAClickReportsItsPosition)
{
    RecordingPageDelegate delegate;
    juce::Component parent;
    PageSelector selector(&delegate);
    parent.addAndMakeVisible(selector);
    EXPECT_TRUE(selector.lookAndFeel.useCustomColors);
    EXPECT_EQ(selector.lookAndFeel.customColors[0], Tolven::background);
    EXPECT_EQ(selector.lookAndFeel.customColors[1], juce::Colours::white);
    EXPECT_EQ(selector.lookAndFeel.customColors[2], Tolven::white);
    EXPECT_EQ(selector.lookAndFeel.customColors[3], Tolven::blue);
    EXPECT_FALSE(selector.lookAndFeel.drawOutline);
    EXPECT_TRUE(selector.lookAndFeel.drawGradient);
    EXPECT_TRUE(selector.lookAndFeel.bigText);

    // 302 − 2 leaves 300 px for three buttons of 100 px, at x 1, 101 and 201; the height 30 − 2
    // gives 28.
    selector.setBounds(0, 50, 302, 30);
    selector.init({ "MAIN", "MOD", "FX" }, 1);
    ASSERT_EQ(selector.buttons.size(), 3u);
    EXPECT_FALSE(selector.buttons[0]->getToggleState());
    EXPECT_TRUE(selector.buttons[1]->getToggleState());
    EXPECT_FALSE(selector.buttons[2]->getToggleState());
    EXPECT_EQ(selector.buttons[2]->getButtonText(), "FX");
    // Setting the initial page in init reports nothing to the delegate.
    EXPECT_TRUE(delegate.pages.empty());
    // The selector's own coordinates, wherever it stands in the window.
    EXPECT_EQ(selector.buttons[0]->getBounds(), Rect(1, 1, 100, 28));
    EXPECT_EQ(selector.buttons[2]->getBounds(), Rect(201, 1, 100, 28));

    // The button switched off by the group reports nothing.
    selector.buttons[2]->triggerClick();
    // JUCE's triggerClick delivers the click asynchronously, so the message loop must run before
    // the delegate sees it.
    UITest::pumpMessages(50);
    EXPECT_EQ(delegate.pages, (std::vector<int> { 2 }));
    EXPECT_TRUE(selector.buttons[2]->getToggleState());
    EXPECT_FALSE(selector.buttons[1]->getToggleState());
    selector.buttons[0]->triggerClick();
    UITest::pumpMessages(50);
    EXPECT_EQ(delegate.pages, (std::vector<int> { 2, 0 }));

    // With no delegate, a click is reported nowhere and must not fail.
    selector.delegate = nullptr;
    selector.buttons[1]->triggerClick();
    UITest::pumpMessages(50);
    EXPECT_EQ(delegate.pages.size(), 2u);

    // No names, no buttons, nothing to lay out.
    PageSelector empty(nullptr);
    // An empty name list creates no buttons, and layout then has nothing to divide.
    empty.init({}, 0);
    EXPECT_NO_THROW(empty.setBounds(0, 0, 100, 20));
}
