// The generic editor window on the kit's test processor: with a description of two pages, the
// page selector and the page kept by the processor, a ready-made control, a section's state
// group and a description's group fed from the parameter callbacks; a modulation selector's
// destination colours.
#include <gtest/gtest.h>

#include <memory>

#include "dsp/parameters/ModulationDestination.h"
#include "product/ContainerBuilder.h"
#include "ui/editor/BrowserTestSupport.h"
#include "ui/editor/ControlEditorOverlay.h"
#include "ui/editor/Editor.h"
#include "ui/editor/Page.h"
#include "ui/editor/PageSelector.h"
#include "ui/editor/PluginDesign.h"
#include "ui/editor/PluginHeader.h"
#include "ui/editor/Section.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/DropdownListContainer.h"
#include "ui/kit/KnobContainer.h"
#include "ui/support/UITestProcessor.h"

namespace
{
/** Page A: ONE (switched by Enabled) with Mix, TWO with Voices; page B: THREE with Cutoff (a
    ready-made knob) and Gain, greyed unless Voices is 2, 3 or 4. */
class TwoPageDesign : public PluginDesign
{
public:
    // Each section takes rows of parameter ids. One passes UITest::Enabled where the others pass
    // -1, and the test below shows that Mix stays grey while Enabled is 0. The ready-made knob is
    // bound to the processor's own Cutoff entry.
    explicit TwoPageDesign(Parameter* cutoff)
    {
        one = new Section({ { { { UITest::Mix, 1, 0, 1, {} } }, 1 } }, "One", Tolven::green, UITest::Enabled, -1, false,
                          true, true);
        two = new Section({ { { { UITest::Voices, 1, 0, 1, {} } }, 1 } }, "Two", Tolven::blue, -1, -1, false, true,
                          true);
        three = new Section({ { { { UITest::Cutoff, 1, 0, 1, {} } }, 1 }, { { { UITest::Gain, 1, 0, 1, {} } }, 1 } },
                            "Three", Tolven::orange, -1, -1, false, true, true);
        pageA = new Page({ { one, 1, 0, 1, 0 }, { two, 1, 0, 1, 0 } }, "A");
        pageB = new Page({ { three, 1, 0, 1, 0 } }, "B");
        readyMade = new KnobContainer(cutoff, "Cutoff");
        // Gain counts as active only while Voices is 2, 3 or 4: the test below finds it grey at 1
        // and not at 3.
        voicesGroup = new ParameterGroup({ ParameterGroup::StateParameter(UITest::Voices, { 2, 3, 4 }) },
                                         { UITest::Gain }, false);
    }

    // Only the pages and sections are deleted here; the field comments give readyMade and
    // voicesGroup to the editor.
    ~TwoPageDesign() override
    {
        delete pageA;
        delete pageB;
        delete one;
        delete two;
        delete three;
    }

    std::vector<Page*> getUiStack() override { return { pageA, pageB }; }
    std::vector<ParameterGroup*> getParameterGroups() override { return { voicesGroup }; }
    // Cutoff's settings carry the ready-made knob as their container, so the editor uses it
    // instead of asking the factory. Enabled has no entry, so it gets no control.
    std::map<int, ParameterUISettings> getUiSettings() override
    {
        ParameterUISettings cutoff;
        cutoff.container = readyMade;
        return { { UITest::Mix, { "Mix", 2, {}, {}, { false, false }, {} } },
                 { UITest::Voices, { "Voices", 2, {}, {}, { false, false }, {} } },
                 { UITest::Cutoff, cutoff },
                 { UITest::Gain, { "Gain", 0, {}, {}, { false, false }, {} } } };
    }

    Section* one = nullptr;
    Section* two = nullptr;
    Section* three = nullptr;
    Page* pageA = nullptr;
    Page* pageB = nullptr;
    /** Handed to the editor, which owns it from then on. */
    KnobContainer* readyMade = nullptr;
    /** Deleted by the editor. */
    ParameterGroup* voicesGroup = nullptr;
};

// A single processor outlives every editor a test opens, which is how a page chosen in one editor
// is seen by the next.
struct EditorWindow : testing::Test
{
    Parameter* parameter(unsigned long id) { return static_cast<Parameter*>(processor.entry(id)); }

    // Each editor gets a fresh design and factory. design is kept so that the test reaches the
    // sections of the editor it just opened.
    std::unique_ptr<Editor> open()
    {
        design = new TwoPageDesign(parameter(UITest::Cutoff));
        return std::make_unique<Editor>(processor, design, new ContainerBuilder());
    }

    void set(unsigned long id, float plain) { processor.setPlain(id, plain); }

    UITest::Processor processor;
    TwoPageDesign* design = nullptr;
};
} // namespace

TEST_F(EditorWindow, TwoPagesGetASelectorAndTheProcessorKeepsThePage)
{
    auto editor = open();
    auto* selector = editor->getPageSelector();
    ASSERT_EQ(selector->getParentComponent(), editor.get());
    ASSERT_EQ(selector->buttons.size(), 2u);
    EXPECT_TRUE(selector->buttons[0]->getToggleState());
    EXPECT_TRUE(design->pageA->isVisible());
    EXPECT_FALSE(design->pageB->isVisible());

    // Under the header, the selector's strip, then the pages.
    const int header = editor->getHeader()->getBottom();
    EXPECT_EQ(selector->getY(), header);
    EXPECT_GT(selector->getHeight(), 0);
    EXPECT_EQ(design->pageA->getY(), static_cast<int>(editor->getLayoutMetrics().getHeaderHeight()
                                                      + editor->getLayoutMetrics().getPageSelectorHeight()));
    // The overlays start at the header's bottom, so they also cover the selector's strip above the
    // pages.
    EXPECT_EQ(editor->getValueEditor()->getY(), header) << "the overlays cover the selector's strip too";

    BrowserTest::click(*selector->buttons[1]);
    EXPECT_FALSE(design->pageA->isVisible());
    EXPECT_TRUE(design->pageB->isVisible());
    EXPECT_EQ(processor.currentPage, 1);

    // The old editor is destroyed before the new one is opened; the new one reads
    // processor.currentPage to choose its page.
    editor.reset();
    editor = open();
    EXPECT_TRUE(design->pageB->isVisible()) << "reopened on the page left";
    EXPECT_TRUE(editor->getPageSelector()->buttons[1]->getToggleState());

    // A stored page the description does not have shows the first.
    processor.currentPage = 7;
    editor.reset();
    editor = open();
    EXPECT_TRUE(design->pageA->isVisible());
    EXPECT_EQ(processor.currentPage, 0);
}

TEST_F(EditorWindow, ReadyMadeControlsAndGroupsFollowTheParameters)
{
    set(UITest::Voices, 1.0f);
    auto editor = open();
    auto* cutoff = editor->getControl(UITest::Cutoff);
    EXPECT_EQ(cutoff, design->readyMade) << "the description's own control, not the factory's";
    EXPECT_EQ(cutoff->parameter, processor.entry(UITest::Cutoff));
    EXPECT_EQ(cutoff->getParentComponent(), design->three);
    EXPECT_EQ(editor->getControl(UITest::Enabled), nullptr) << "no settings: no control";

    auto* mix = editor->getControl(UITest::Mix);
    auto* gain = editor->getControl(UITest::Gain);
    EXPECT_TRUE(mix->isGrey) << "the section's switch is off";
    EXPECT_TRUE(gain->isGrey) << "one voice";

    set(UITest::Enabled, 1.0f);
    set(UITest::Voices, 3.0f);
    // The timer callback is called directly, so the new values apply at once instead of on the
    // next tick.
    editor->timerCallback();
    EXPECT_FALSE(mix->isGrey);
    EXPECT_FALSE(gain->isGrey);

    // A value arriving through the callback counts truncated.
    editor->parameterChanged(juce::String(processor.entry(UITest::Voices)->name), 1.9f);
    editor->timerCallback();
    EXPECT_TRUE(gain->isGrey);
    editor->parameterChanged(juce::String(processor.entry(UITest::Voices)->name), 2.0f);
    editor->timerCallback();
    EXPECT_FALSE(gain->isGrey);
}

namespace
{
/** One section with Mix and a modulation selector whose destinations are Mix, "None" and a
    name that no parameter has. */
class SelectorDesign : public PluginDesign
{
public:
    // The id the test's Target parameter has once it is appended after the kit's table.
    static constexpr int selector = UITest::KitCount;

    SelectorDesign()
    {
        section = new Section({ { { { UITest::Mix, 1, 0, 1, {} }, { selector, 1, 0, 1, {} } }, 1 } }, "Mod",
                              Tolven::mauve, -1, -1, false, true, false);
        page = new Page({ { section, 1, 0, 1, 0 } }, "");
    }
    ~SelectorDesign() override
    {
        delete page;
        delete section;
    }

    std::vector<Page*> getUiStack() override { return { page }; }
    std::map<int, ParameterUISettings> getUiSettings() override
    {
        // Kind 16 is what ContainerBuilder turns into the dropdown that the test looks for.
        return { { UITest::Mix, { "Mix", 2, {}, {}, { false, false }, {} } },
                 { selector, { "Target", 16, {}, {}, { false, false }, {} } } };
    }

    Section* section = nullptr;
    Page* page = nullptr;
};
} // namespace

TEST(EditorSelector, AModulationSelectorColoursItsDestinationsLikeTheirSections)
{
    // Static, because target holds only a pointer to this list and the pointer is used after
    // target is copied into the table.
    static std::vector<ModulationDestination> destinations { { "None" }, { "DryWet" }, { "Elsewhere" } };
    ParameterTemplate target;
    target.min = 0.0f;
    target.max = 2.0f;
    target.values = { 0.0f, 1.0f, 2.0f };
    target.valueStrings = { "None", "DryWet", "Elsewhere" };
    target.modulationDestinations = &destinations;
    auto table = UITest::kitTable();
    table.push_back({ "Target", target, 0.0f });
    UITest::Processor processor(table);

    Editor editor(processor, new SelectorDesign(), new ContainerBuilder());
    auto* dropdown = dynamic_cast<DropdownListContainer*>(editor.getControl(SelectorDesign::selector));
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->itemCount(), 3) << "the titles come from the parameter's value names";

    std::vector<juce::Colour> colours;
    // Walks the dropdown's root menu and collects the colour of every item in order.
    for (juce::PopupMenu::MenuItemIterator it(*dropdown->comboBox->getRootMenu()); it.next();)
        colours.push_back(it.getItem().colour);
    // "None" takes the background colour, DryWet takes the mauve of the section that holds Mix,
    // and "Elsewhere", which names no parameter, is white.
    EXPECT_EQ(colours, (std::vector<juce::Colour> { Tolven::background, Tolven::mauve, Tolven::white }));
}
