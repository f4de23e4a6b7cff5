// The button groups, the dropdown, the double slider and the switchable control in a real
// window: a right click anywhere on them reaches the delegate once and changes no value
// (the "ALL" button and the dropdown's arrows included, and no popup opens), while a left
// click on the dropdown opens its real popup, whose choice writes the value as one undo step.
#include <gtest/gtest.h>

#include <memory>

#include "dsp/parameters/ParameterTemplates.h"
#include "ui/kit/BitFlagsGroupContainer.h"
#include "ui/kit/DoubleSliderContainer.h"
#include "ui/kit/DropdownListContainer.h"
#include "ui/kit/MutableContainer.h"
#include "ui/kit/SimpleButtonContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/DesktopTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"

namespace
{
using Button = UITest::PeerMouse::Button;

enum Id : unsigned long
{
    Mask,
    Shape,
    Low,
    High,
    Amount
};

std::vector<UITest::Entry> kitWindowTable()
{
    const ParameterTemplates t;
    ParameterTemplate mask;
    mask.max = 7.0f;
    mask.unit = ParameterUnit::Integer;
    return { { "Mask", mask, 5.0f },
             { "Shape", t.integerZeroToFive, 1.0f },
             { "Low", t.frequency, 100.0f },
             { "High", t.frequency, 5000.0f },
             { "Amount", t.unipolar, 0.5f } };
}

Parameter* dsp(UITest::Processor& processor, unsigned long id)
{
    return dynamic_cast<Parameter*>(processor.entry(id));
}

struct Panel : juce::Component
{
    explicit Panel(UITest::Processor& processor)
        : bits(dsp(processor, Mask), "Bits"),
          list(processor.entry(Shape), "Shape", { "Sine", "Square", "Saw", "Noise", "Pulse", "Ramp" }),
          band(dsp(processor, Low), dsp(processor, High), "Band"),
          face({ dsp(processor, Amount) }, "Face")
    {
        bits.setUseSelectAllButton();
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
        tick();
    }

    std::vector<UIContainer*> controls() { return { &bits, &list, &band, &face }; }

    void tick()
    {
        for (UIContainer* control : controls())
            control->update();
    }

    UITest::RecordingDelegate delegate;
    BitFlagsGroupContainer bits;
    DropdownListContainer list;
    DoubleSliderContainer band;
    MutableContainer face;
    MutableConfiguration::Control amountRow { MutableConfiguration::Control::slider, 1, "Amount", nullptr };
    MutableConfiguration::Table table;
};

class KitWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<Panel>(processor);
        window = std::make_unique<UITest::DesktopWindow>(*panel);
        mouse = std::make_unique<UITest::PeerMouse>(*panel);
        for (unsigned long id : { Mask, Shape, Low, High, Amount })
            watches.push_back(std::make_unique<UITest::ParameterWatch>(*processor.host(id)));
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        UITest::pumpMessages(30);
        watches.clear();
        mouse.reset();
        window.reset();
        panel.reset();
    }

    void settle()
    {
        UITest::pumpMessages(40);
        processor.treeState.copyState();
        panel->tick();
    }

    int changes() const
    {
        int total = 0;
        for (const auto& watch : watches)
            total += watch->changes + watch->gesturesBegun + watch->gesturesEnded;
        return total;
    }

    UITest::ScopedMetrics metrics { 495.0f };
    UITest::Processor processor { kitWindowTable() };
    std::unique_ptr<Panel> panel;
    std::unique_ptr<UITest::DesktopWindow> window;
    std::unique_ptr<UITest::PeerMouse> mouse;
    std::vector<std::unique_ptr<UITest::ParameterWatch>> watches;
};
} // namespace

TEST_F(KitWindow, RightClicksReachTheDelegateOnceAndChangeNothing)
{
    auto& p = *panel;
    const auto centre = UITest::PeerMouse::centreOf;
    auto* all = static_cast<SimpleButtonContainer*>(p.bits.extraContainer)->button;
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
    const int undoSteps = processor.undoManager.getUndoDescriptions().size();
    std::size_t expectedCalls = 0;
    for (const auto& place : places)
    {
        SCOPED_TRACE(place.where);
        mouse->click(*place.target, place.at, Button::right);
        ASSERT_EQ(juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), place.target)
            << "the click landed where meant";
        settle();
        EXPECT_FALSE(p.list.comboBox->isPopupActive());
        ++expectedCalls;
        ASSERT_EQ(p.delegate.calls.size(), expectedCalls) << "exactly once";
        ASSERT_EQ(p.delegate.calls.back().size(), place.names.size());
        for (std::size_t i = 0; i < place.names.size(); ++i)
            EXPECT_EQ(p.delegate.calls.back()[i].name, place.names[i]);
    }
    EXPECT_EQ(changes(), 0) << "no value written";
    EXPECT_EQ(processor.undoManager.getUndoDescriptions().size(), undoSteps);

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
    const int undoSteps = processor.undoManager.getUndoDescriptions().size();
    mouse->click(*p.list.comboBox, UITest::PeerMouse::centreOf(*p.list.comboBox), Button::left);
    settle();
    ASSERT_TRUE(p.list.comboBox->isPopupActive());

    // The popup is a window of its own; the keys move from the current item to the next.
    juce::Component* popup = nullptr;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent(i) != panel.get())
            popup = desktop.getComponent(i);
    ASSERT_NE(popup, nullptr);
    EXPECT_GT(popup->getHeight(), 0);
    UITest::saveScreenshot(popup->createComponentSnapshot(popup->getLocalBounds()), "dropdown-popup");
    popup->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    popup->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    settle();
    EXPECT_FALSE(p.list.comboBox->isPopupActive());
    EXPECT_EQ(processor.plain(Shape), 2.0f);
    EXPECT_EQ(p.list.label->getText(), "Saw");
    EXPECT_EQ(processor.undoManager.getUndoDescriptions().size(), undoSteps + 1);
}

TEST(KitWindowPopup, FortyOneItemsOpenInThreeColumns)
{
    UITest::ScopedMetrics metrics { 495.0f };
    const auto popupSize = [](int items) {
        std::vector<std::string> names;
        for (int i = 0; i < items; ++i)
            names.push_back("Item" + std::to_string(i));
        DropdownListContainer list(nullptr, "List", names);
        list.setBounds(0, 0, 120, 60);
        UITest::DesktopWindow window(list);
        list.comboBox->showPopup();
        UITest::pumpMessages(40);
        juce::Rectangle<int> size;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (desktop.getComponent(i) != &list)
                size = desktop.getComponent(i)->getLocalBounds();
        UITest::saveScreenshot(UITest::paintToImage(list), "dropdown-" + juce::String(items));
        juce::PopupMenu::dismissAllActiveMenus();
        UITest::pumpMessages(40);
        return size;
    };
    // Rows of the same height: 19 in one column, 41 in three columns of at most 14.
    const auto one = popupSize(19);
    const auto three = popupSize(41);
    ASSERT_GT(one.getHeight(), 0);
    EXPECT_NEAR(three.getHeight(), one.getHeight() * 14 / 19, one.getHeight() / 19 + 2);
    EXPECT_GT(three.getWidth(), 2 * one.getWidth());
}
