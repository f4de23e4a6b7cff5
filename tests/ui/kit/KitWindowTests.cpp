// The button groups, the dropdown, the double slider and the switchable control in a real
// window: a right click anywhere on them reaches the delegate once and changes no value
// (the "ALL" button and the dropdown's arrows included, and no popup opens), while a left
// click on the dropdown opens its real popup, whose choice writes the value as one undo step.
#include <gtest/gtest.h>

#include <memory>

#include "ui/kit/BitFlagsGroupContainer.h"
#include "ui/kit/DoubleSliderContainer.h"
#include "ui/kit/DropdownListContainer.h"
#include "ui/kit/MutableContainer.h"
#include "ui/kit/SimpleButtonContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/support/ControlWindowTest.h"
#include "ui/support/GroupsTestTable.h"
#include "ui/support/ViewTestSupport.h"

namespace
{
using namespace UITest::Groups;

// Places four kit controls in one 440x160 window. All four share a recording delegate and are
// attached to the processor's tree state.
struct Panel : juce::Component
{
    Panel(UITest::Processor& processor, UITest::ScopedMetrics& metrics)
        : bits(processor.parameter(Mask), "Bits"),
          list(processor.entry(Shape), "Shape", { "Sine", "Square", "Saw", "Noise", "Pulse", "Ramp" }),
          band(processor.parameter(Low), processor.parameter(High), "Band"),
          face({ processor.parameter(Amount) }, "Face")
    {
        metrics.hold(*this);
        // The select-all button is turned on before attach; the right-click test reaches it
        // through extraContainer as the ALL button.
        bits.setUseSelectAllButton();
        // The table entry is filled and handed to face before attach, and the mutation One is
        // chosen after it.
        table["One"] = { &amountRow };
        face.setConfigurations(&table);
        for (UIContainer* control : controls())
        {
            addAndMakeVisible(control);
            control->delegate = &delegate;
            control->attach(processor.treeState);
        }
        face.setMutation("One");
        bits.setBounds(0, 0, 160, 160);
        list.setBounds(160, 0, 200, 80);
        band.setBounds(160, 80, 200, 80);
        face.setBounds(360, 0, 80, 160);
        setSize(440, 160);
        // Ticking once here means the window opens showing the host's values, for example the
        // label Square that the dropdown test checks first.
        tick();
    }

    std::vector<UIContainer*> controls() { return { &bits, &list, &band, &face }; }

    void tick()
    {
        for (UIContainer* control : controls())
            control->update();
    }

    // The delegate is declared before the controls. It is therefore built before them and
    // destroyed after them, and stays valid while they point to it.
    UITest::RecordingDelegate delegate;
    BitFlagsGroupContainer bits;
    DropdownListContainer list;
    DoubleSliderContainer band;
    MutableContainer face;
    MutableConfiguration::Control amountRow { MutableConfiguration::Control::slider, 1, "Amount", nullptr };
    MutableConfiguration::Table table;
};

class KitWindow : public UITest::ControlWindowTest<Panel>
{
protected:
    KitWindow() : ControlWindowTest(table(), { Mask, Shape, Low, High, Amount }, 40) {}
};
} // namespace

TEST_F(KitWindow, RightClicksReachTheDelegateOnceAndChangeNothing)
{
    auto& p = *panel;
    const auto centre = UITest::PeerMouse::centreOf;
    // The cast gives the ALL button inside the bit group's extra container.
    auto* all = static_cast<SimpleButtonContainer*>(p.bits.extraContainer)->button;
    // The double slider is clicked twice: once on its view and once on its container's margin at
    // (1, 40), outside the view. Both clicks must name both band parameters.
    const struct
    {
        const char* where;
        juce::Component* target;
        juce::Point<float> at;
        std::vector<juce::String> names;
    } places[] = {
        { "bit toggle", p.bits.toggles[1]->button, centre(*p.bits.toggles[1]->button), { "BITS" } },
        { "ALL", all, centre(*all), { "BITS" } },
        { "previous arrow", p.list.previousButton, centre(*p.list.previousButton), { "SHAPE" } },
        { "next arrow", p.list.nextButton, centre(*p.list.nextButton), { "SHAPE" } },
        { "dropdown text", p.list.comboBox, centre(*p.list.comboBox), { "SHAPE" } },
        { "double slider", p.band.view, centre(*p.band.view), { "LOW", "HIGH" } },
        { "double slider margin", &p.band, { 1.0f, 40.0f }, { "LOW", "HIGH" } },
        { "switchable control's slider", p.face.slider1->slider, centre(*p.face.slider1->slider), { "Amount" } },
    };
    const int undoStepsBefore = undoSteps();
    for (const auto& place : places)
    {
        SCOPED_TRACE(place.where);
        ASSERT_NO_FATAL_FAILURE(rightClickReachesDelegateOnce(*place.target, place.at, place.names));
        // Checking the popup after each click shows that no right click, on the arrows or the
        // text, opens the dropdown.
        EXPECT_FALSE(p.list.comboBox->isPopupActive());
    }
    // There is one delegate call per place, eight in all, so no click reached it twice.
    EXPECT_EQ(p.delegate.calls.size(), std::size(places));
    EXPECT_EQ(changes(), 0) << "no value written";
    EXPECT_EQ(undoSteps(), undoStepsBefore);

    // The left button still works: a bit, "ALL", an arrow.
    mouse->click(*p.bits.toggles[1]->button, centre(*p.bits.toggles[1]->button), Button::left);
    settle();
    EXPECT_EQ(processor.plain(Mask), 7.0f);
    mouse->click(*all, centre(*all), Button::left);
    settle();
    EXPECT_EQ(processor.plain(Mask), 0.0f);
    mouse->click(*p.list.nextButton, centre(*p.list.nextButton), Button::left);
    settle();
    EXPECT_EQ(processor.plain(Shape), 2.0f);
    EXPECT_EQ(p.list.label->getText(), "Saw");
}

TEST_F(KitWindow, TheDropdownOpensItsPopupAndItsChoiceIsOneUndoStep)
{
    auto& p = *panel;
    EXPECT_EQ(p.list.label->getText(), "Square");
    const int undoStepsBefore = undoSteps();
    mouse->click(*p.list.comboBox, UITest::PeerMouse::centreOf(*p.list.comboBox), Button::left);
    settle();
    ASSERT_TRUE(p.list.comboBox->isPopupActive());

    // The popup is a window of its own; the keys move from the current item to the next.
    juce::Component* popup = UITest::otherDesktopWindow(metrics);
    ASSERT_NE(popup, nullptr);
    EXPECT_GT(popup->getHeight(), 0);
    UITest::saveScreenshot(popup->createComponentSnapshot(popup->getLocalBounds()), "dropdown-popup");
    // The down key moves from the current item, Square, to Saw, and return chooses it as a single
    // undo step.
    popup->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    popup->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    settle();
    EXPECT_FALSE(p.list.comboBox->isPopupActive());
    EXPECT_EQ(processor.plain(Shape), 2.0f);
    EXPECT_EQ(p.list.label->getText(), "Saw");
    EXPECT_EQ(undoSteps(), undoStepsBefore + 1);
}

TEST(KitWindowPopup, FortyOneItemsOpenInThreeColumns)
{
    UITest::ScopedMetrics metrics { 495.0f };
    // Each call builds its own list and window. It dismisses its popup and pumps messages before
    // returning, so the 41-item list does not find the earlier popup.
    const auto popupSize = [&metrics](int items) {
        std::vector<std::string> names;
        for (int i = 0; i < items; ++i)
            names.push_back("Item" + std::to_string(i));
        DropdownListContainer list(nullptr, "List", names);
        metrics.hold(list);
        list.setVisible(true);
        list.setBounds(0, 0, 120, 60);
        metrics.setSize(120, 60);
        UITest::DesktopWindow window(metrics);
        list.comboBox->showPopup();
        UITest::pumpMessages(40);
        juce::Rectangle<int> size;
        // If no popup window is found the size stays empty, and the assertion on one's height then
        // fails.
        if (auto* popup = UITest::otherDesktopWindow(metrics))
            size = popup->getLocalBounds();
        UITest::saveScreenshot(UITest::paintToImage(list), "dropdown-" + juce::String(items));
        juce::PopupMenu::dismissAllActiveMenus();
        UITest::pumpMessages(40);
        return size;
    };
    // Rows of the same height: 19 in one column, 41 in three columns of at most 14.
    const auto one = popupSize(19);
    const auto three = popupSize(41);
    ASSERT_GT(one.getHeight(), 0);
    // 41 items fill three columns of at most 14 rows (14 + 14 + 13). For example, if 19 rows take
    // 190 pixels, the three-column popup should be about 140 pixels tall, within 12.
    EXPECT_NEAR(three.getHeight(), one.getHeight() * 14 / 19, one.getHeight() / 19 + 2);
    EXPECT_GT(three.getWidth(), 2 * one.getWidth());
}
