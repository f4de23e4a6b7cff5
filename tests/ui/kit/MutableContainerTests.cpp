// The switchable control: what each configuration shows and where, the value texts and the
// linked greying that parameter changes bring at the next tick, the right click's record,
// and configurations it cannot follow (no table, a fourth slider, a second radio, weights
// that add up to nothing).
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/parameters/ParameterTemplates.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/MutableContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"

namespace
{
using Rect = juce::Rectangle<int>;
using Entry = MutableConfiguration::Control;

// Three unipolar parameters starting at 0.5, 0.0 and 1.0; rows take them by position, so in
// "Stack" the knob reads "First" and the radio reads "Second".
std::vector<UITest::Entry> mutableTable()
{
    const ParameterTemplates t;
    return { { "First", t.unipolar, 0.5f }, { "Second", t.unipolar, 0.0f }, { "Third", t.unipolar, 1.0f } };
}

std::vector<Parameter*> all(UITest::Processor& processor)
{
    return { processor.parameter(0), processor.parameter(1), processor.parameter(2) };
}

// Keeps the order of allControls, not the row order, so "Stack" is expected as slider1, knob1,
// radio although the knob is the top row.
std::vector<UIContainer*> visibleControls(const MutableContainer& control)
{
    std::vector<UIContainer*> shown;
    for (auto* c : control.allControls)
        if (c->isVisible())
            shown.push_back(c);
    return shown;
}

/** Percent of a level that greys the second row while it is 0, a plain second row, a third. */
struct Configurations
{
    // A 0 to 100 range with " %" and a default of 50: a unipolar 0.3 reads "30.0 %" and a double
    // click returns 50. linkedIndex 1 names the row that greys while this one is exactly 0.
    Configurations()
    {
        level.min = 0.0f;
        level.max = 100.0f;
        level.unit = " %";
        level.defaultValue = 50.0f;
        level.linkedIndex = 1;
        // The table holds pointers to this object's own members, so it is usable only while this
        // Configurations lives.
        table["Stack"] = { &knob, &radio, &slider };
        table["Pair"] = { &slider, &knob };
        // The container holds three sliders, three knobs, one radio and one switch, so a fourth
        // slider or knob, or a second radio or switch, finds no control.
        table["Sliders"] = { &slider, &slider, &slider, &slider };
        table["Knobs"] = { &knob, &knob, &knob, &knob };
        table["Twice"] = { &radio, &onOff, &radio, &onOff };
        table["Flat"] = { &flat, &flat };
    }

    MutableConfiguration::Settings level;
    // The number is the row's weight; only the knob carries settings.
    Entry knob { Entry::knob, 1, "Level", &level };
    Entry radio { Entry::radio, 2, "Scale", nullptr };
    Entry slider { Entry::slider, 1, "Amount", nullptr };
    Entry onOff { Entry::onOffSwitch, 1, "Hold", nullptr };
    Entry flat { Entry::slider, 0, "Flat", nullptr };
    MutableConfiguration::Table table;
};

struct Fixture
{
    // Members are built in declaration order, so processor exists when control's initializer calls
    // all(processor). The 200 pixels over the Stack weights 1 + 2 + 1 give 50 pixels per unit.
    Fixture() : control(all(processor), "Mutable")
    {
        control.setConfigurations(&configurations.table);
        control.attach(processor.treeState);
        metrics.hold(control);
        control.setBounds(0, 0, 100, 200);
    }

    void set(unsigned long id, float value) { processor.setPlain(id, value); }

    UITest::ScopedMetrics metrics;
    UITest::Processor processor { mutableTable() };
    Configurations configurations;
    MutableContainer control;
};
} // namespace

TEST(MutableContainer, ShowsTheConfiguredControlsStackedByWeight)
{
    Fixture f;
    auto& c = f.control;
    EXPECT_TRUE(visibleControls(c).empty());
    f.set(0, 0.3f);
    c.update();
    EXPECT_TRUE(visibleControls(c).empty());

    // Knob 0 to 50, radio 50 to 150, slider 150 to 200; titles are upper-cased, and First's
    // earlier 0.3 reads "30.0 %".
    c.setMutation("Stack");
    EXPECT_EQ(visibleControls(c), (std::vector<UIContainer*> { c.slider1, c.knob1, c.radio }));
    EXPECT_EQ(c.knob1->getBounds(), Rect(0, 0, 100, 50));
    EXPECT_EQ(c.radio->getBounds(), Rect(0, 50, 100, 100));
    EXPECT_EQ(c.slider1->getBounds(), Rect(0, 150, 100, 50));
    EXPECT_EQ(c.knob1->title, "LEVEL");
    EXPECT_EQ(c.radio->title, "SCALE");
    EXPECT_TRUE(c.radio->normalised);
    EXPECT_EQ(c.knob1->lookAndFeel.valueText, "30.0 %");
    EXPECT_EQ(c.knob1->slider->getDoubleClickReturnValue(), 50.0);
    UITest::saveScreenshot(UITest::paintToImage(c), "mutable-stack");

    // Weights 1 and 1 split the height into two rows of 100; the knob in the second row is knob2.
    c.setMutation("Pair");
    EXPECT_EQ(visibleControls(c), (std::vector<UIContainer*> { c.slider1, c.knob2 }));
    EXPECT_EQ(c.knob2->getBounds(), Rect(0, 100, 100, 100));
}

TEST(MutableContainer, ParameterChangesShowAtTheTickAndGreyTheLinkedRowAtExactlyZero)
{
    Fixture f;
    auto& c = f.control;
    c.setMutation("Stack");
    EXPECT_FALSE(c.radio->isGrey);
    f.set(0, 0.0f);
    EXPECT_EQ(c.knob1->lookAndFeel.valueText, "50.0 %"); // not before the tick
    c.update();
    EXPECT_TRUE(c.radio->isGrey);
    EXPECT_EQ(c.knob1->lookAndFeel.valueText, "0.0 %");
    // 0.001 reads "0.1 %" and already ungreys the radio: the link tests for exactly 0.
    f.set(0, 0.001f);
    c.update();
    EXPECT_FALSE(c.radio->isGrey);
    EXPECT_EQ(c.knob1->lookAndFeel.valueText, "0.1 %");

    // A value from another route before any tick: only the latest is shown.
    c.parameterChanged("First", 0.2f);
    // Only the latest value before the tick, 0.4, shows; an id the container does not hold changes
    // nothing.
    c.parameterChanged("First", 0.4f);
    c.parameterChanged("Unknown", 0.9f);
    c.update();
    EXPECT_EQ(c.knob1->lookAndFeel.valueText, "40.0 %");
}

TEST(MutableContainer, AHostNaNLeavesTheTextsAndGreyingAsTheLastNumberLeftThem)
{
    Fixture f;
    auto& c = f.control;
    c.setMutation("Stack");
    f.set(0, 0.0f);
    c.update();
    ASSERT_TRUE(c.radio->isGrey);
    f.processor.host(0)->setValueNotifyingHost(std::nanf(""));
    c.update();
    EXPECT_EQ(c.knob1->lookAndFeel.valueText, "0.0 %");
    EXPECT_TRUE(c.radio->isGrey);
    EXPECT_DOUBLE_EQ(c.knob1->slider->getValue(), 0.0);
}

TEST(MutableContainer, ARightClickNamesTheRowUnderThePointerOnly)
{
    Fixture f;
    auto& c = f.control;
    UITest::RecordingDelegate delegate;
    c.delegate = &delegate;
    // Presses a second apart: one press reaches the container twice with the same time.
    int second = 0;
    // Each call moves the press time on by 1000 ms, so only a reused event, as below, repeats a
    // time.
    const auto right = [&](float y) {
        return UITest::mouseAt(c, 10.0f, y, UITest::rightButton(), juce::Time(1000 * ++second));
    };
    c.mouseDown(right(10.0f));
    EXPECT_TRUE(delegate.calls.empty());

    c.setMutation("Stack");
    const auto press = right(60.0f);
    // y 60 lies in the radio's 50 to 150: one report with one entry, Scale, on the second
    // parameter.
    c.mouseDown(press);
    c.mouseDown(press); // the same press heard twice
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 1u);
    EXPECT_EQ(delegate.calls[0][0].name, "Scale");
    EXPECT_EQ(delegate.calls[0][0].parameter, all(f.processor)[1]);

    // y 20 lies in the knob's 0 to 50, and its entry carries the level settings as a custom range.
    c.mouseDown(right(20.0f));
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[1][0].name, "Level");
    EXPECT_TRUE(delegate.calls[1][0].customRange);
    EXPECT_EQ(delegate.calls[1][0].max, 100.0f);
    EXPECT_EQ(delegate.calls[1][0].unit, " %");

    // Below every row: nothing.
    c.mouseDown(right(230.0f));
    EXPECT_EQ(delegate.calls.size(), 2u);
    c.mouseDown(UITest::mouseAt(c, 10.0f, 20.0f, UITest::leftButton()));
    EXPECT_EQ(delegate.calls.size(), 2u);
}

TEST(MutableContainer, ConfigurationsItCannotFollowLeaveEmptyPlaces)
{
    Fixture f;
    auto& c = f.control;
    // Four weight-1 rows of 50 each put the third slider at y 100; the fourth row stays in
    // activeControls with no control, and update must pass over it.
    c.setMutation("Sliders");
    EXPECT_EQ(visibleControls(c), (std::vector<UIContainer*> { c.slider1, c.slider2, c.slider3 }));
    ASSERT_EQ(c.activeControls.size(), 4u);
    EXPECT_EQ(c.activeControls[3]->control, nullptr);
    EXPECT_EQ(c.slider3->getBounds(), Rect(0, 100, 100, 50));
    c.update();

    c.setMutation("Knobs");
    EXPECT_EQ(visibleControls(c), (std::vector<UIContainer*> { c.knob1, c.knob2, c.knob3 }));
    EXPECT_EQ(c.activeControls[3]->control, nullptr);
    c.update();

    c.setMutation("Twice");
    EXPECT_EQ(visibleControls(c), (std::vector<UIContainer*> { c.radio, c.onOffSwitch }));
    EXPECT_EQ(c.activeControls[2]->control, nullptr);
    EXPECT_EQ(c.activeControls[3]->control, nullptr);

    // Weights that add up to 0 leave the slider 0 high; painting and a right click must still
    // work, and the click reports nothing.
    c.setMutation("Flat");
    c.update();
    EXPECT_EQ(c.slider1->getHeight(), 0);
    juce::ignoreUnused(UITest::paintToImage(c));
    UITest::RecordingDelegate delegate;
    c.delegate = &delegate;
    c.mouseDown(UITest::mouseAt(c, 10.0f, 20.0f, UITest::rightButton()));
    EXPECT_TRUE(delegate.calls.empty());

    c.setMutation("Missing");
    EXPECT_TRUE(visibleControls(c).empty());
    c.setConfigurations(nullptr);
    c.setMutation("Stack");
    c.update();
    EXPECT_TRUE(visibleControls(c).empty());

    // With no parameters at all, a known mutation must still lay out, update and paint.
    MutableContainer none({}, "None");
    none.setConfigurations(&f.configurations.table);
    none.attach(f.processor.treeState);
    none.setMutation("Stack");
    none.setBounds(0, 0, 50, 100);
    none.update();
    juce::ignoreUnused(UITest::paintToImage(none));
}
