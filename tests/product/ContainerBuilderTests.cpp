// The container factory: the class each kind builds and what its constructor receives, the
// kinds not built, and controls built from missing or other-class entries that must still
// stand (attach, lay out, paint, tick, right click) or be null.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "product/ContainerBuilder.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SimpleButtonContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/kit/UIContainerDelegate.h"
#include "ui/kit/WaveformKnobContainer.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/FireflyViewContainer.h"
#include "ui/views/GranulizerViewContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"
#include "ui/views/PhaserViewContainer.h"
#include "ui/views/SampleViewContainer.h"
#include "ui/views/WavetableViewContainer.h"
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
        { "18 granulizer", 18, e(Display), {}, {}, typeid(GranulizerViewContainer) },
        { "22 phaser", 22, e(Mix), { e(Cutoff) }, {}, typeid(PhaserViewContainer) },
        { "25 firefly", 25, e(Display), {}, {}, typeid(FireflyViewContainer) },
        { "26 wavetable", 26, e(Mix), { e(Gain) }, {}, typeid(WavetableViewContainer) },
        { "27 table waveshaper", 27, e(Mix), { e(Gain), e(Enabled) }, {}, typeid(TableWaveshaperViewContainer) },
        { "32 sample editor", 32, e(Display), { e(Enabled), e(Gain), e(Mix), e(Mix), e(Mix), e(Voices), e(Enabled), e(Mix) },
          {}, typeid(SampleViewContainer) },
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

    auto phaser = build(e(Mix), 22, { e(Cutoff) });
    EXPECT_EQ(static_cast<PhaserViewContainer&>(*phaser).frequencyParameter, e(Cutoff));
    auto wavetable = build(e(Mix), 26, { e(Gain) });
    EXPECT_EQ(static_cast<WavetableViewContainer&>(*wavetable).horizontalParameter, e(Gain));
    auto shaper = build(e(Mix), 27, { e(Gain), e(Enabled) });
    EXPECT_EQ(static_cast<TableWaveshaperViewContainer&>(*shaper).horizontalParameter, e(Gain));
    EXPECT_EQ(static_cast<TableWaveshaperViewContainer&>(*shaper).symmetrySwitch->parameter, e(Enabled));
    auto sample = build(e(Display), 32, { e(Enabled), e(Gain), e(Display) });
    EXPECT_EQ(static_cast<SampleViewContainer&>(*sample).parameters,
              (std::vector<Parameter*> { static_cast<Parameter*>(e(Enabled)), static_cast<Parameter*>(e(Gain)), nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr }));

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
        auto* p = (kind == 17 || kind == 18 || kind == 25 || kind == 32) ? e(Display) : e(Mix);
        if (build(p, kind, { e(Gain), e(Cutoff), e(Display) }, { "sine", "=" }) == nullptr)
            missing.push_back(kind);
    }
    EXPECT_EQ(missing, (std::vector<int> { 1, 5, 6, 9, 10, 12, 14, 15, 16, 19, 20, 21, 23, 24, 28, 29, 30, 31 }));
}

TEST_F(Factory, MissingOrOtherClassEntriesGiveControlsThatStand)
{
    // The built kinds with nothing (null entry, no related entries, no texts) and with an
    // entry of the class the constructor does not take.
    for (int kind : { 0, 2, 3, 4, 7, 8, 11, 13, 17, 18, 22, 25, 26, 27, 32 })
    {
        SCOPED_TRACE(kind);
        const bool takesDisplayEntry = kind == 17 || kind == 18 || kind == 25 || kind == 32;
        ParameterBase* otherClass = takesDisplayEntry ? e(Mix) : e(Display);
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
