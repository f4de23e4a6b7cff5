// The controls in a real window, with mouse events arriving through the window's peer as a
// host delivers them: a right click anywhere on a control reaches the delegate exactly once,
// and the right button never changes a value (no press, drag, release or double-click of it
// moves a slider, flips a switch or selects a radio button), while the left button still does.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "ui/kit/KnobContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/support/ControlWindowTest.h"

namespace
{
/** A knob, a slider, a switch and a radio group side by side, bound to the test processor. */
struct Panel : juce::Component
{
    // Each control gets the recording delegate, is attached to the tree and is updated before
    // layout, so all four start out showing the processor's values.
    Panel(UITest::Processor& processor, UITest::ScopedMetrics& metrics)
        : knob(processor.parameter(UITest::Mix), "Mix"),
          slider(processor.parameter(UITest::Gain), "Gain"),
          toggle(processor.parameter(UITest::Enabled), "On"),
          radio(processor.parameter(UITest::Voices), "Voices", { "1", "2", "3", "4" })
    {
        metrics.hold(*this);
        for (UIContainer* control : controls())
        {
            addAndMakeVisible(control);
            control->delegate = &delegate;
            control->attach(processor.treeState);
            control->update();
        }
        // The four controls sit side by side, without overlap, in a 320 x 200 panel.
        knob.setBounds(0, 0, 100, 120);
        slider.setBounds(100, 0, 60, 200);
        toggle.setBounds(160, 0, 80, 80);
        radio.setBounds(240, 0, 80, 200);
        setSize(320, 200);
    }

    std::vector<UIContainer*> controls() { return { &knob, &slider, &toggle, &radio }; }

    /** The editor's tick. */
    void tick()
    {
        // Only controls with needsUpdate set are refreshed.
        for (UIContainer* control : controls())
            if (control->needsUpdate)
                control->update();
    }

    UITest::RecordingDelegate delegate;
    KnobContainer knob;
    SliderContainer slider;
    OnOffContainer toggle;
    RadioContainer radio;
};

// The fixture builds the processor from the kit table and watches the four parameters the panel
// uses. changes() and undoSteps() are read against baselines.
class ControlMouse : public UITest::ControlWindowTest<Panel>
{
protected:
    ControlMouse()
        : ControlWindowTest(UITest::kitTable(), { UITest::Mix, UITest::Gain, UITest::Enabled, UITest::Voices }, 30)
    {
    }
};
} // namespace

TEST_F(ControlMouse, RightClickAnywhereOnAControlReachesTheDelegateOnceAndChangesNothing)
{
    struct Place
    {
        const char* where;
        juce::Component* target;
        juce::Point<float> at;
        std::vector<juce::String> names;
    };
    auto& p = *panel;
    const auto centre = UITest::PeerMouse::centreOf;
    // The places cover the inner widget and the container's own margin for each kind of control,
    // plus the first and last radio buttons. Each place expects the title in capitals.
    const Place places[] = {
        { "knob", p.knob.slider, centre(*p.knob.slider), { "MIX" } },
        { "knob title", p.knob.titleLabel, centre(*p.knob.titleLabel), { "MIX" } },
        { "slider bar", p.slider.slider, centre(*p.slider.slider), { "GAIN" } },
        { "slider margin", &p.slider, { 1.0f, 100.0f }, { "GAIN" } }, // the container itself
        { "switch", p.toggle.button, centre(*p.toggle.button), { "ON" } },
        { "switch margin", &p.toggle, { 1.0f, 60.0f }, { "ON" } },
        { "first radio button", p.radio.buttons[0], centre(*p.radio.buttons[0]), { "VOICES" } },
        { "last radio button", p.radio.buttons[3], centre(*p.radio.buttons[3]), { "VOICES" } },
    };
    // The plain values before any click, compared after all the right clicks.
    const float before[] = { processor.plain(UITest::Mix), processor.plain(UITest::Gain),
                             processor.plain(UITest::Enabled), processor.plain(UITest::Voices) };
    const int undoStepsBefore = undoSteps();

    for (const auto& place : places)
    {
        SCOPED_TRACE(place.where);
        // The loop stops at the first place whose right click fails fatally, so later places are
        // not tried.
        ASSERT_NO_FATAL_FAILURE(rightClickReachesDelegateOnce(*place.target, place.at, place.names));
    }
    // One delegate call per place, and no more.
    EXPECT_EQ(p.delegate.calls.size(), std::size(places));

    EXPECT_EQ(changes(), 0) << "no value written, no gesture begun";
    EXPECT_EQ(processor.plain(UITest::Mix), before[0]);
    EXPECT_EQ(processor.plain(UITest::Gain), before[1]);
    EXPECT_EQ(processor.plain(UITest::Enabled), before[2]);
    EXPECT_EQ(processor.plain(UITest::Voices), before[3]);
    EXPECT_FALSE(p.toggle.button->getToggleState());
    EXPECT_TRUE(p.radio.buttons[1]->getToggleState()) << "the default 2 stays selected";
    EXPECT_EQ(undoSteps(), undoStepsBefore);
}

TEST_F(ControlMouse, RightDragsMoveNoSlider)
{
    auto& p = *panel;
    for (SliderContainer* control : { static_cast<SliderContainer*>(&p.knob), &p.slider })
    {
        SCOPED_TRACE(control->title);
        auto* slider = control->slider;
        const auto from = UITest::PeerMouse::centreOf(*slider);
        const auto up = from.translated(0.0f, -40.0f);

        // A left drag 40 pixels up must move the value off its double-click default and record
        // changes. This shows the drag works before the right button is tried.
        mouse->drag(*slider, from, up, Button::left);
        settle();
        const double moved = slider->getValue();
        EXPECT_NE(moved, slider->getDoubleClickReturnValue()) << "the left button drags";
        const int changesAfterLeft = changes();
        ASSERT_GT(changesAfterLeft, 0);

        // The slider keeps the drag state of the last left drag; the right drag must not use it.
        mouse->drag(*slider, up, from.translated(0.0f, 30.0f), Button::right);
        settle();
        EXPECT_EQ(slider->getValue(), moved);
        EXPECT_EQ(changes(), changesAfterLeft) << "no value, no gesture";
    }
    // The press that starts each right drag counts as one right click to the delegate.
    EXPECT_EQ(p.delegate.calls.size(), 2u) << "each right drag began with one right click";
}

TEST_F(ControlMouse, RightDoubleClickDoesNotReturnASliderToItsDefault)
{
    auto& p = *panel;
    auto* slider = p.slider.slider;
    const auto centre = UITest::PeerMouse::centreOf(*slider);
    mouse->drag(*slider, centre, centre.translated(0.0f, -50.0f), Button::left);
    settle();
    const double moved = slider->getValue();
    ASSERT_NE(moved, slider->getDoubleClickReturnValue());
    const int changesBefore = changes();

    // A right double-click is two right presses: the delegate gets two calls and the value stays.
    mouse->doubleClick(*slider, centre, Button::right);
    settle();
    EXPECT_EQ(slider->getValue(), moved);
    EXPECT_EQ(changes(), changesBefore);
    EXPECT_EQ(p.delegate.calls.size(), 2u) << "two right clicks";

    // The left double-click returns the value to the slider's default.
    mouse->doubleClick(*slider, centre, Button::left);
    settle();
    EXPECT_EQ(slider->getValue(), slider->getDoubleClickReturnValue()) << "the left double-click still does";
}

TEST_F(ControlMouse, LeftClicksSwitchAndChooseAsOneUndoStepEach)
{
    auto& p = *panel;
    const int undoStepsBefore = undoSteps();
    // The switch starts off (Enabled is 0), so a left click turns it on.
    mouse->click(*p.toggle.button, UITest::PeerMouse::centreOf(*p.toggle.button), Button::left);
    settle();
    EXPECT_EQ(processor.plain(UITest::Enabled), 1.0f);
    EXPECT_TRUE(p.toggle.button->getToggleState());

    mouse->click(*p.radio.buttons[3], UITest::PeerMouse::centreOf(*p.radio.buttons[3]), Button::left);
    settle();
    EXPECT_EQ(processor.plain(UITest::Voices), 4.0f) << "the fourth button stands for 4 (the minimum is 1)";
    EXPECT_TRUE(p.radio.buttons[3]->getToggleState());
    EXPECT_FALSE(p.radio.buttons[1]->getToggleState());

    // Two left clicks give two undo steps, and left clicks never reach the delegate.
    EXPECT_EQ(undoSteps(), undoStepsBefore + 2);
    EXPECT_TRUE(p.delegate.calls.empty());
}
