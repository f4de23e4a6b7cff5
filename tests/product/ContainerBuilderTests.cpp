// The container factory: the class each kind builds and what its constructor receives, the
// kinds not built, and controls built from missing or other-class entries that must still
// stand (attach, lay out, paint, tick, right click) or be null.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "product/ContainerBuilder.h"
#include "ui/kit/BitFlagsGroupContainer.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/DoubleSliderContainer.h"
#include "ui/kit/DropdownListContainer.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/LEDContainer.h"
#include "ui/kit/MutableContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/OnOffGroupContainer.h"
#include "ui/kit/PeakMeterContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SimpleButtonContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/UIContainerDelegate.h"
#include "ui/kit/WaveformKnobContainer.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"
#include "ui/views/XYControlContainer.h"

namespace
{
using UITest::Cutoff;
using UITest::Display;
using UITest::Enabled;
using UITest::Gain;
using UITest::Mix;
using UITest::Voices;

struct RecordingDelegate : UIContainerDelegate
{
    void onRightClickOnControl(std::vector<ControlParameter> parameters) override { calls.push_back(parameters); }
    std::vector<std::vector<ControlParameter>> calls;
};

/** The kit's small table (a float, an on/off, an integer, a frequency, a decibel value and a
    display-only entry) in a processor whose tree the controls attach to. */
class Factory : public testing::Test
{
protected:
    Factory()
    {
        CommonLookAndFeel::initValues(330.0f, false, false);
        CommonLookAndFeel::setCurrentWindowHeight(330.0f);
    }

    ParameterBase* e(unsigned long id) { return processor.entry(id); }

    std::unique_ptr<UIContainer> build(ParameterBase* p, int kind, std::vector<ParameterBase*> related = {},
                                       std::vector<std::string> strings = {})
    {
        return std::unique_ptr<UIContainer>(builder.build(p, "Label", kind, std::move(related), std::move(strings), {}));
    }

    /** What the editor does with a control: attach, lay out, tick, paint, grey, right click. */
    void exercise(UIContainer& control)
    {
        RecordingDelegate delegate;
        control.delegate = &delegate;
        control.attach(processor.treeState);
        control.setMainColor(juce::Colours::orange);
        control.setBounds(0, 0, 120, 90);
        control.checkState();
        control.update();
        control.setIsGrey(true);
        control.checkState();
        juce::ignoreUnused(UITest::paintToImage(control));
        control.mouseDown(UITest::mouseAt(control, 10.0f, 40.0f, UITest::rightButton()));
        control.delegate = nullptr;
    }

    UITest::Processor processor;
    ContainerBuilder builder;
};
} // namespace

TEST_F(Factory, EachKindBuildsItsClassFromTheConvertedEntries)
{
    ParameterBase* const none = nullptr;
    const struct
    {
        const char* name;
        int kind;
        ParameterBase* p;
        std::vector<ParameterBase*> related;
        std::vector<std::string> strings;
        const std::type_info& type;
    } cases[] = {
        { "0 slider", 0, e(Mix), {}, {}, typeid(SliderContainer) },
        { "2 knob", 2, e(Mix), {}, {}, typeid(KnobContainer) },
        { "2 knob with activity", 2, e(Mix), { e(Display) }, {}, typeid(KnobContainer) },
        { "2 knob, second related ignored", 2, e(Mix), { e(Display), e(Gain) }, {}, typeid(KnobContainer) },
        { "2 knob, related not a display entry", 2, e(Mix), { e(Gain) }, {}, typeid(KnobContainer) },
        { "3 picture knob", 3, e(Voices), {}, { "sine", "unused" }, typeid(WaveformKnobContainer) },
        { "4 on/off", 4, e(Enabled), {}, { "=", "=" }, typeid(OnOffContainer) },
        { "7 button", 7, e(Enabled), {}, {}, typeid(SimpleButtonContainer) },
        { "8 pad", 8, e(Mix), { e(Gain) }, {}, typeid(XYControlContainer<XYControlView>) },
        { "11 filter pad", 11, e(Cutoff), { e(Gain) }, {}, typeid(FilterContainer) },
        { "13 radio", 13, e(Voices), {}, { "lowshelf", "hipass" }, typeid(RadioContainer) },
        { "17 modulation display", 17, e(Display), {}, {}, typeid(MultiOscilloscopeContainer) },
        { "1 double slider", 1, e(Cutoff), { e(Cutoff) }, {}, typeid(DoubleSliderContainer) },
        { "5 on/off group", 5, e(Enabled), { e(Enabled), e(Display) }, { "a" }, typeid(OnOffGroupContainer) },
        { "6 bit flags", 6, e(Voices), {}, { "one" }, typeid(BitFlagsGroupContainer) },
        { "14 peak meter", 14, e(Display), {}, {}, typeid(PeakMeterContainer) },
        { "15 LED", 15, e(Display), {}, {}, typeid(LEDContainer) },
        { "16 dropdown", 16, e(Voices), {}, { "a", "b" }, typeid(DropdownListContainer) },
        { "16 dropdown of a display entry", 16, e(Display), {}, {}, typeid(DropdownListContainer) },
        { "23 mutable control", 23, e(Mix), { e(Gain), e(Cutoff) }, {}, typeid(MutableContainer) },
        { "33", 33, e(Mix), {}, {}, typeid(void) },
        { "-2", -2, e(Mix), {}, {}, typeid(void) },
        { "-1", -1, e(Mix), {}, {}, typeid(void) },
        { "huge", 1 << 30, none, {}, {}, typeid(void) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto control = build(c.p, c.kind, c.related, c.strings);
        if (c.type == typeid(void))
        {
            EXPECT_EQ(control, nullptr);
            continue;
        }
        ASSERT_NE(control, nullptr);
        const UIContainer& built = *control;
        EXPECT_EQ(typeid(built), c.type);
        EXPECT_EQ(control->parameter, c.p);
        EXPECT_EQ(control->title, "LABEL");
        exercise(*control);
    }
}

TEST_F(Factory, TheConstructorsReceiveTheRelatedEntriesAndTexts)
{
    auto plain = build(e(Mix), 2);
    EXPECT_EQ(static_cast<KnobContainer&>(*plain).activityParameter, nullptr);
    auto active = build(e(Mix), 2, { e(Display), e(Gain) });
    EXPECT_EQ(static_cast<KnobContainer&>(*active).activityParameter, e(Display));
    auto notDisplay = build(e(Mix), 2, { e(Gain) });
    EXPECT_EQ(static_cast<KnobContainer&>(*notDisplay).activityParameter, nullptr);

    auto slider = build(e(Mix), 0, {}, { "a", "b" });
    EXPECT_EQ(static_cast<SliderContainer&>(*slider).lookAndFeel.valueStrings, (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(static_cast<SliderContainer&>(*slider).slider->getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ(static_cast<SliderContainer&>(*plain).slider->getSliderStyle(),
              juce::Slider::RotaryHorizontalVerticalDrag);

    auto picture = build(e(Voices), 3, {}, { "sine" });
    EXPECT_EQ(static_cast<WaveformKnobContainer&>(*picture).lookAndFeel.pictureName, "sine");

    auto onOff = build(e(Enabled), 4, {}, { "=", "=" });
    EXPECT_EQ(static_cast<OnOffContainer&>(*onOff).lookAndFeel.onText, "=");
    EXPECT_EQ(static_cast<OnOffContainer&>(*onOff).lookAndFeel.offText, "=");

    auto pad = build(e(Mix), 8, { e(Gain) });
    EXPECT_EQ(static_cast<XYControlContainer<XYControlView>&>(*pad).view->xParameter, e(Mix));
    EXPECT_EQ(static_cast<XYControlContainer<XYControlView>&>(*pad).view->yParameter, e(Gain));

    auto filter = build(e(Cutoff), 11, { e(Gain) });
    EXPECT_EQ(static_cast<FilterContainer&>(*filter).view->xParameter, e(Cutoff));
    EXPECT_EQ(static_cast<FilterContainer&>(*filter).view->yParameter, e(Gain));

    auto radio = build(e(Voices), 13, {}, { "lowshelf", "hipass" });
    auto& buttons = static_cast<RadioContainer&>(*radio).buttons;
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->getButtonText(), "hipass");
}

TEST_F(Factory, KindsWhoseControlsAreNotInTheLibraryYetBuildNothing)
{
    // Every kind gets enough of everything: two related entries of each class and texts.
    std::vector<int> missing;
    for (int kind = 0; kind <= 32; ++kind)
    {
        auto* p = kind == 17 ? e(Display) : e(Mix);
        if (build(p, kind, { e(Gain), e(Cutoff), e(Display) }, { "sine", "=" }) == nullptr)
            missing.push_back(kind);
    }
    EXPECT_EQ(missing, (std::vector<int> { 9, 10, 12, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32 }));
}

TEST_F(Factory, MissingOrOtherClassEntriesGiveControlsThatStand)
{
    // The built kinds with nothing (null entry, no related entries, no texts) and with an
    // entry of the class the constructor does not take.
    for (int kind : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 13, 14, 15, 16, 17, 23 })
    {
        SCOPED_TRACE(kind);
        const bool display = kind == 14 || kind == 15 || kind == 17;
        ParameterBase* otherClass = display ? e(Mix) : e(Display);
        for (ParameterBase* p : { static_cast<ParameterBase*>(nullptr), otherClass })
        {
            auto control = build(p, kind);
            ASSERT_NE(control, nullptr);
            exercise(*control);
            auto withOddRelated = build(p, kind, { nullptr, otherClass }, { "" });
            ASSERT_NE(withOddRelated, nullptr);
            exercise(*withOddRelated);
        }
    }
}

TEST_F(Factory, TheKitsOtherControlsReceiveTheirEntriesAndTakeALeftClick)
{
    auto band = build(e(Cutoff), 1, { e(Cutoff) });
    EXPECT_EQ(static_cast<DoubleSliderContainer&>(*band).view->highParameter, e(Cutoff));
    auto group = build(e(Enabled), 5, { e(Enabled), e(Display) }, { "a", "b" });
    auto& toggles = static_cast<OnOffGroupContainer&>(*group).toggles;
    ASSERT_EQ(toggles.size(), 3u);
    EXPECT_EQ(toggles[1]->lookAndFeel.onText, "b");
    EXPECT_EQ(toggles[2]->parameter, nullptr);
    // A range of 1 to 4: two bits.
    auto bits = build(e(Voices), 6);
    EXPECT_EQ(static_cast<BitFlagsGroupContainer&>(*bits).toggles.size(), 2u);
    auto list = build(e(Voices), 16, {}, { "a", "b" });
    EXPECT_EQ(static_cast<DropdownListContainer&>(*list).titles, juce::StringArray({ "a", "b" }));
    auto face = build(e(Mix), 23, { e(Gain), e(Display) });
    EXPECT_EQ(static_cast<MutableContainer&>(*face).parameters,
              (std::vector<Parameter*> { static_cast<Parameter*>(e(Mix)), static_cast<Parameter*>(e(Gain)), nullptr }));

    // Each kind painted and clicked once in its middle with the left button, then ticked.
    const std::pair<int, ParameterBase*> kinds[] = { { 1, e(Cutoff) }, { 5, e(Enabled) }, { 6, e(Voices) },
                                                     { 14, e(Display) }, { 15, e(Display) }, { 16, e(Voices) },
                                                     { 23, e(Mix) } };
    for (const auto& [kind, p] : kinds)
    {
        SCOPED_TRACE(kind);
        auto control = build(p, kind, { e(Cutoff), e(Gain) }, { "a", "b" });
        ASSERT_NE(control, nullptr);
        control->attach(processor.treeState);
        control->setBounds(0, 0, 160, 120);
        control->setVisible(true);
        control->update();
        UITest::saveScreenshot(UITest::paintToImage(*control), "factory-kind-" + juce::String(kind));
        // The dropdown on its previous arrow: its popup needs a display (the window tests open it).
        const juce::Point<int> point(kind == 16 ? 8 : 80, 80);
        juce::Component* target = control->getComponentAt(point);
        ASSERT_NE(target, nullptr);
        const auto local = target->getLocalPoint(control.get(), point.toFloat());
        target->mouseDown(UITest::mouseAt(*target, local.x, local.y, UITest::leftButton()));
        target->mouseUp(UITest::mouseAt(*target, local.x, local.y, UITest::leftButton()));
        UITest::pumpMessages(10);
        control->update();
        juce::ignoreUnused(UITest::paintToImage(*control));
    }
}
