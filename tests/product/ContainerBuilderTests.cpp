// The container factory: the class each kind builds and what its constructor receives, the
// kinds not built, and controls built from missing or other-class entries that must still
// stand (attach, lay out, paint, tick, right click) or be null.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>

#include "product/ContainerBuilder.h"
#include "support/Watchdog.h"
#include "ui/kit/BitFlagsGroupContainer.h"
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
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "dsp/parameters/Parameter.h"
#include "ui/support/PeripheryTestTable.h"
#include "ui/views/ADSRContainer.h"
#include "ui/views/CompressorViewContainer.h"
#include "ui/views/CurveSequencerContainer.h"
#include "ui/views/DoubleFilterContainer.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/FireflyViewContainer.h"
#include "ui/views/GranulizerViewContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"
#include "ui/views/MultibandCompressorContainer.h"
#include "ui/views/PhaserViewContainer.h"
#include "ui/views/SampleViewContainer.h"
#include "ui/views/SimpleCurveContainer.h"
#include "ui/views/StepSequencerContainer.h"
#include "ui/views/TimeStopXYControlContainer.h"
#include "ui/views/WaveshaperViewContainer.h"
#include "ui/views/WavetableViewContainer.h"
#include "ui/views/XYControlContainer.h"
#include "ui/views/XYMidiContainer.h"

namespace
{
using UITest::Cutoff;
using UITest::Display;
using UITest::Enabled;
using UITest::Gain;
using UITest::Mix;
using UITest::Voices;

using UITest::RecordingDelegate;

/** The kit's small table (a float, an on/off, an integer, a frequency, a decibel value and a
    display-only entry) in a processor whose tree the controls attach to. */
class Factory : public testing::Test
{
protected:
    // Gives the processor's entry for a kit id; these pointers are what the tests pass to the
    // builder and later compare with a control's fields.
    ParameterBase* e(unsigned long id) { return processor.entry(id); }

    // Takes ownership of whatever the builder returns, so every control is deleted when it goes
    // out of scope; a null result passes through unchanged, which is how the tests detect kinds
    // that are not built.
    std::unique_ptr<UIContainer> build(ParameterBase* p, int kind, std::vector<ParameterBase*> related = {},
                                       std::vector<std::string> strings = {})
    {
        std::unique_ptr<UIContainer> control(
            builder.build(p, "Label", kind, std::move(related), std::move(strings), {}));
        // Only a control that was actually built is handed to metrics.
        if (control != nullptr)
            metrics.hold(*control);
        return control;
    }

    /** What the editor does with a control: attach, lay out, tick, paint, grey, right click. */
    void exercise(UIContainer& control)
    {
        // The delegate lives on this frame, so the control's pointer to it is cleared at the end
        // before the delegate is destroyed.
        RecordingDelegate delegate;
        control.delegate = &delegate;
        // Attaching comes first so that the following checkState and update read the processor's
        // tree.
        control.attach(processor.treeState);
        control.setMainColor(juce::Colours::orange);
        control.setBounds(0, 0, 120, 90);
        control.checkState();
        control.update();
        // The state is checked once normal and once greyed, so both paths run before the paint and
        // the right click.
        control.setIsGrey(true);
        control.checkState();
        juce::ignoreUnused(UITest::paintToImage(control));
        control.mouseDown(UITest::mouseAt(control, 10.0f, 40.0f, UITest::rightButton()));
        control.delegate = nullptr;
    }

    UITest::ScopedMetrics metrics;
    UITest::Processor processor;
    ContainerBuilder builder;
};
} // namespace

TEST_F(Factory, EachKindBuildsItsClassFromTheConvertedEntries)
{
    // A typed null, so that the brace initialiser of the huge case has a ParameterBase* to hold.
    ParameterBase* const none = nullptr;
    const struct
    {
        const char* name;
        int kind;
        ParameterBase* p;
        std::vector<ParameterBase*> related;
        std::vector<std::string> strings;
        // typeid(void) marks the kinds for which the builder has to return null.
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
        { "9 time-stop pad", 9, e(Mix), { e(Gain), e(Enabled) }, {}, typeid(TimeStopXYControlContainer) },
        { "10 MIDI pad", 10, e(Mix), { e(Gain) }, {}, typeid(XYMidiContainer) },
        { "10 MIDI pad with hold", 10, e(Mix), { e(Gain), e(Enabled) }, {}, typeid(XYMidiContainer) },
        { "11 filter pad", 11, e(Cutoff), { e(Gain) }, {}, typeid(FilterContainer) },
        { "12 double filter", 12, e(Cutoff), { e(Gain), e(Enabled), e(Mix) }, {}, typeid(DoubleFilterContainer) },
        { "13 radio", 13, e(Voices), {}, { "lowshelf", "hipass" }, typeid(RadioContainer) },
        { "17 modulation display", 17, e(Display), {}, {}, typeid(MultiOscilloscopeContainer) },
        { "19 step sequencer", 19, e(Mix), { e(Gain), e(Cutoff) }, {}, typeid(StepSequencerContainer) },
        { "20 curve sequencer", 20, e(Mix), { e(Gain) }, {}, typeid(CurveSequencerContainer) },
        { "29 compressor", 29, e(Display), { e(Gain), e(Mix) }, {}, typeid(CompressorViewContainer) },
        { "30 multiband", 30, e(Display), { e(Gain), e(Mix) }, {}, typeid(MultibandCompressorContainer) },
        { "31 double compressor", 31, e(Display), { e(Gain), e(Mix) }, {}, typeid(DoubleCompressorViewContainer) },
        { "21 waveshaper", 21, e(Mix), {}, {}, typeid(WaveshaperViewContainer) },
        { "21 draggable waveshaper", 21, e(Mix), { e(Gain), e(Mix) }, {}, typeid(WaveshaperViewContainer) },
        { "24 envelope", 24, e(Mix), { e(Gain), e(Display), e(Voices) }, {}, typeid(ADSRContainer) },
        { "28 curve", 28, e(Mix), {}, {}, typeid(SimpleCurveContainer) },
        { "28 curve with dots", 28, e(Mix), { e(Display) }, {}, typeid(SimpleCurveContainer) },
        { "28 curve with dots and polarity", 28, e(Mix), { e(Display), e(Voices) }, {}, typeid(SimpleCurveContainer) },
        { "1 double slider", 1, e(Cutoff), { e(Cutoff) }, {}, typeid(DoubleSliderContainer) },
        { "5 on/off group", 5, e(Enabled), { e(Enabled), e(Display) }, { "a" }, typeid(OnOffGroupContainer) },
        { "6 bit flags", 6, e(Voices), {}, { "one" }, typeid(BitFlagsGroupContainer) },
        { "14 peak meter", 14, e(Display), {}, {}, typeid(PeakMeterContainer) },
        { "15 LED", 15, e(Display), {}, {}, typeid(LEDContainer) },
        { "16 dropdown", 16, e(Voices), {}, { "a", "b" }, typeid(DropdownListContainer) },
        { "16 dropdown of a display entry", 16, e(Display), {}, {}, typeid(DropdownListContainer) },
        { "23 mutable control", 23, e(Mix), { e(Gain), e(Cutoff) }, {}, typeid(MutableContainer) },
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
        // Kinds 33, -1, -2 and 1 << 30, the last with a null entry, must give no control.
        if (c.type == typeid(void))
        {
            EXPECT_EQ(control, nullptr);
            continue;
        }
        ASSERT_NE(control, nullptr);
        const UIContainer& built = *control;
        // typeid applied to a reference to a polymorphic object yields its dynamic type, so a
        // subclass of the expected class fails this check.
        EXPECT_EQ(typeid(built), c.type);
        EXPECT_EQ(control->parameter, c.p);
        // Every case passes "Label", and the title is expected in capitals.
        EXPECT_EQ(control->title, "LABEL");
        exercise(*control);
    }
}

TEST_F(Factory, TheConstructorsReceiveTheRelatedEntriesAndTexts)
{
    auto plain = build(e(Mix), 2);
    // With no related entries, the knob has no activity entry.
    EXPECT_EQ(static_cast<KnobContainer&>(*plain).activityParameter, nullptr);
    auto active = build(e(Mix), 2, { e(Display), e(Gain) });
    // The first related entry is a display entry and becomes the activity entry; the second, Gain,
    // plays no part.
    EXPECT_EQ(static_cast<KnobContainer&>(*active).activityParameter, e(Display));
    auto notDisplay = build(e(Mix), 2, { e(Gain) });
    // A first related entry that is not a display entry leaves the knob without an activity entry.
    EXPECT_EQ(static_cast<KnobContainer&>(*notDisplay).activityParameter, nullptr);

    auto slider = build(e(Mix), 0, {}, { "a", "b" });
    // Given texts go to the look-and-feel unchanged and in order.
    EXPECT_EQ(static_cast<SliderContainer&>(*slider).lookAndFeel.valueStrings, (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(static_cast<SliderContainer&>(*slider).slider->getSliderStyle(), juce::Slider::LinearVertical);
    // The same slider accessor on the kind 2 knob built above shows the rotary drag style, while
    // kind 0 is vertical.
    EXPECT_EQ(static_cast<SliderContainer&>(*plain).slider->getSliderStyle(),
              juce::Slider::RotaryHorizontalVerticalDrag);

    auto picture = build(e(Voices), 3, {}, { "sine" });
    EXPECT_EQ(static_cast<WaveformKnobContainer&>(*picture).lookAndFeel.pictureName, "sine");

    auto onOff = build(e(Enabled), 4, {}, { "=", "=" });
    EXPECT_EQ(static_cast<OnOffContainer&>(*onOff).lookAndFeel.onText, "=");
    EXPECT_EQ(static_cast<OnOffContainer&>(*onOff).lookAndFeel.offText, "=");

    auto pad = build(e(Mix), 8, { e(Gain) });
    // On a pad the main entry is the x axis and the first related entry is the y axis.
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
    // The sample editor always has eight slots: Enabled and Gain fill the first two, the display
    // entry in third place becomes null because it is not a Parameter, and the five slots without
    // a related entry are null too.
    auto sample = build(e(Display), 32, { e(Enabled), e(Gain), e(Display) });
    EXPECT_EQ(static_cast<SampleViewContainer&>(*sample).parameters,
              (std::vector<Parameter*> { static_cast<Parameter*>(e(Enabled)), static_cast<Parameter*>(e(Gain)), nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr }));

    auto radio = build(e(Voices), 13, {}, { "lowshelf", "hipass" });
    auto& buttons = static_cast<RadioContainer&>(*radio).buttons;
    // One button for each given text.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->getButtonText(), "hipass");
}

TEST_F(Factory, EveryKindOfTheSwitchBuildsAControl)
{
    // Every kind gets enough of everything: two related entries of each class and texts.
    std::vector<int> missing;
    // Kinds 0 to 32. The four that the other tests build from a display entry receive one here
    // too; the rest get Mix.
    for (int kind = 0; kind <= 32; ++kind)
    {
        auto* p = (kind == 17 || kind == 18 || kind == 25 || kind == 32) ? e(Display) : e(Mix);
        if (build(p, kind, { e(Gain), e(Cutoff), e(Display) }, { "sine", "=" }) == nullptr)
            missing.push_back(kind);
    }
    // Prints the list of kinds that gave null, so a single failure names all of them.
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(Factory, EveryKindShowsAHostNaNAsAFiniteValueAndGivesTheMessageLoopBack)
{
    // A host may pass NaN through to any parameter (the framework's VST3 wrapper does). Each
    // kind, bound to every kind of parameter, is ticked, painted and given the message loop
    // under a watchdog, and shows no value that is not a number.
    for (int kind = 0; kind <= 32; ++kind)
    {
        SCOPED_TRACE(kind);
        // Every host parameter is set back to its default before each kind, so the NaN left by the
        // previous kind is not present when this control is built and attached.
        for (unsigned long id = 0; id < UITest::KitCount; ++id)
            if (auto* host = processor.host(id))
                host->setValueNotifyingHost(host->getDefaultValue());
        // The display-driven kinds get the display entry, the double slider and the filter kinds
        // get Cutoff, and all others get Mix.
        auto* p = (kind == 14 || kind == 15 || kind == 17 || kind == 18 || kind == 25 || kind == 29 || kind == 30
                   || kind == 31 || kind == 32)
                      ? e(Display)
                      : e(kind == 1 || kind == 11 || kind == 12 ? Cutoff : Mix);
        auto control = build(p, kind, { e(Gain), e(Cutoff), e(Display), e(Enabled), e(Voices) }, { "sine", "=" });
        ASSERT_NE(control, nullptr);
        control->attach(processor.treeState);
        control->setBounds(0, 0, 240, 180);
        control->setVisible(true);
        control->update();
        {
            // The watchdog is scoped to this block, so it covers only the NaN delivery, the
            // message pumping, the tick and the paint, and its name carries the kind.
            const TestSupport::Watchdog watchdog("the message loop after a host NaN (kind " + std::to_string(kind) + ")",
                                                 std::chrono::seconds(20));
            for (unsigned long id = 0; id < UITest::KitCount; ++id)
                if (auto* host = processor.host(id))
                    host->setValueNotifyingHost(std::nanf(""));
            UITest::pumpMessages(40);
            control->checkState();
            control->update();
            juce::ignoreUnused(UITest::paintToImage(*control));
            UITest::pumpMessages(20);
        }
        // Walks the control's whole component tree depth first with an explicit stack, checking
        // each component against every view type that holds a displayed value.
        std::vector<juce::Component*> pending { control.get() };
        while (!pending.empty())
        {
            auto* c = pending.back();
            pending.pop_back();
            for (auto* child : c->getChildren())
                pending.push_back(child);
            if (auto* slider = dynamic_cast<juce::Slider*>(c))
            {
                EXPECT_TRUE(std::isfinite(slider->getValue()));
            }
            if (auto* pad = dynamic_cast<XYControlView*>(c))
            {
                EXPECT_TRUE(std::isfinite(pad->x.load()) && std::isfinite(pad->y.load()));
            }
            if (auto* band = dynamic_cast<DoubleSliderView*>(c))
            {
                EXPECT_TRUE(std::isfinite(band->lowPosition.load()) && std::isfinite(band->highPosition.load()));
            }
            if (auto* filters = dynamic_cast<DoubleFilterView*>(c))
            {
                EXPECT_TRUE(std::isfinite(filters->locationAX.load()) && std::isfinite(filters->locationBY.load()));
            }
            if (auto* label = dynamic_cast<juce::Label*>(c))
            {
                // A label showing NaN or infinity prints it as text, so its text is searched for
                // either word in any case.
                EXPECT_FALSE(label->getText().containsIgnoreCase("nan") || label->getText().containsIgnoreCase("inf"))
                    << label->getText();
            }
        }
    }
}

TEST_F(Factory, MissingOrOtherClassEntriesGiveControlsThatStand)
{
    // The built kinds with nothing (null entry, no related entries, no texts) and with an
    // entry of the class the constructor does not take.
    for (int kind = 0; kind < 33; ++kind)
    {
        SCOPED_TRACE(kind);
        // The kinds that are given the display entry elsewhere; for these the other-class entry is
        // Mix, and for all others it is the display entry.
        const bool takesDisplay = kind == 14 || kind == 15 || kind == 17 || kind == 18 || kind == 25 || kind == 29
                                  || kind == 30 || kind == 31 || kind == 32;
        ParameterBase* otherClass = takesDisplay ? e(Mix) : e(Display);
        // Each kind is built twice more: once with a null main entry and once with an entry of the
        // wrong class.
        for (ParameterBase* p : { static_cast<ParameterBase*>(nullptr), otherClass })
        {
            auto control = build(p, kind);
            ASSERT_NE(control, nullptr);
            exercise(*control);
            // The related list pairs a null with a wrong-class entry, and the texts contain a
            // single empty string.
            auto withOddRelated = build(p, kind, { nullptr, otherClass }, { "" });
            ASSERT_NE(withOddRelated, nullptr);
            exercise(*withOddRelated);
        }
    }
}

TEST_F(Factory, TheKitsOtherControlsReceiveTheirEntriesAndTakeALeftClick)
{
    auto band = build(e(Cutoff), 1, { e(Cutoff) });
    // In the double slider, the first related entry is the high end.
    EXPECT_EQ(static_cast<DoubleSliderContainer&>(*band).view->highParameter, e(Cutoff));
    auto group = build(e(Enabled), 5, { e(Enabled), e(Display) }, { "a", "b" });
    auto& toggles = static_cast<OnOffGroupContainer&>(*group).toggles;
    // Three toggles: one for the main entry and one for each related entry.
    ASSERT_EQ(toggles.size(), 3u);
    // The second toggle takes the second text.
    EXPECT_EQ(toggles[1]->lookAndFeel.onText, "b");
    // The related display entry still gets a toggle, but with no parameter, because it is not a
    // Parameter.
    EXPECT_EQ(toggles[2]->parameter, nullptr);
    // A range of 1 to 4: two bits.
    auto bits = build(e(Voices), 6);
    EXPECT_EQ(static_cast<BitFlagsGroupContainer&>(*bits).toggles.size(), 2u);
    auto list = build(e(Voices), 16, {}, { "a", "b" });
    EXPECT_EQ(static_cast<DropdownListContainer&>(*list).titles, juce::StringArray({ "a", "b" }));
    auto face = build(e(Mix), 23, { e(Gain), e(Display) });
    // Mix and Gain fill the first two slots, and the display entry's slot is null.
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
        // getComponentAt gives the innermost component under the point, so the click goes straight
        // to the child that would receive it.
        juce::Component* target = control->getComponentAt(point);
        ASSERT_NE(target, nullptr);
        // The point is converted into the target's own coordinates, because the events are
        // delivered to the target directly.
        const auto local = target->getLocalPoint(control.get(), point.toFloat());
        target->mouseDown(UITest::mouseAt(*target, local.x, local.y, UITest::leftButton()));
        target->mouseUp(UITest::mouseAt(*target, local.x, local.y, UITest::leftButton()));
        // Lets any messages the click posted run before the tick and the repaint.
        UITest::pumpMessages(10);
        control->update();
        juce::ignoreUnused(UITest::paintToImage(*control));
    }
}

namespace
{
/** The factory over a table with two filter bands, pad axes, a hold switch, a trigger, a
    curve with its dots and polarity, envelope stages and waveshaper parameters. */
class PeripheryFactory : public testing::Test
{
protected:
    ParameterBase* e(unsigned long id) { return processor.entry(id); }
    // The same lookup as e, but typed as Parameter for comparison with the fields of a filter band
    // or an envelope.
    Parameter* p(unsigned long id) { return processor.parameter(id); }

    std::unique_ptr<UIContainer> build(ParameterBase* parameter, int kind, std::vector<ParameterBase*> related)
    {
        std::unique_ptr<UIContainer> control(builder.build(parameter, "View", kind, std::move(related), {}, {}));
        if (control != nullptr)
            metrics.hold(*control);
        return control;
    }

    // A snapshot of every host value, with 0 for ids that have no host parameter, so two snapshots
    // always have the same length and can be compared as a whole.
    std::vector<float> hostValues()
    {
        std::vector<float> values;
        for (unsigned long id = 0; id < UITest::PeripheryCount; ++id)
            values.push_back(processor.host(id) != nullptr ? processor.host(id)->getValue() : 0.0f);
        return values;
    }

    UITest::ScopedMetrics metrics;
    UITest::Processor processor { UITest::peripheryTable() };
    ContainerBuilder builder;
};

void expectBand(const FilterParameterGroup& band, Parameter* frequency, Parameter* resonance, Parameter* gain,
                Parameter* enabled)
{
    EXPECT_EQ(band.frequency, frequency);
    EXPECT_EQ(band.resonance, resonance);
    EXPECT_EQ(band.gain, gain);
    EXPECT_EQ(band.enabled, enabled);
}
} // namespace

TEST_F(PeripheryFactory, DoubleFilterBandsAreSortedOutByUnit)
{
    using namespace UITest;
    // The related entries are in mixed order and include Dots and PadX, which fit no band role;
    // the bands are still expected to receive their own entries.
    auto full = build(e(CutoffA), 12,
                      { e(ResonanceA), e(GainA), e(Dots), e(EnabledA), e(CutoffB), e(ResonanceB), e(GainB), e(EnabledB),
                        e(PadX) });
    auto& view = *static_cast<DoubleFilterContainer&>(*full).view;
    expectBand(view.bandA, p(CutoffA), p(ResonanceA), p(GainA), p(EnabledA));
    expectBand(view.bandB, p(CutoffB), p(ResonanceB), p(GainB), p(EnabledB));
    EXPECT_NE(view.switchA, nullptr);

    // Two frequencies and two "Res" decibel values: no gain, no switch, both bands on.
    auto plain = build(e(CutoffA), 12, { e(CutoffB), e(ResonanceB), e(ResonanceA) });
    auto& plainView = *static_cast<DoubleFilterContainer&>(*plain).view;
    expectBand(plainView.bandA, p(CutoffA), p(ResonanceB), nullptr, nullptr);
    expectBand(plainView.bandB, p(CutoffB), p(ResonanceA), nullptr, nullptr);
    EXPECT_EQ(plainView.switchA, nullptr);
    plain->attach(processor.treeState);
    // With no switch entries, both bands report enabled once attached.
    EXPECT_TRUE(plainView.isEnabled(true));
    EXPECT_TRUE(plainView.isEnabled(false));

    // A decibel value without those letters is a gain; a third of a role ends in band B.
    auto gains = build(e(GainA), 12, { e(PadY), e(GainB) });
    auto& gainsView = *static_cast<DoubleFilterContainer&>(*gains).view;
    expectBand(gainsView.bandA, nullptr, nullptr, p(GainA), nullptr);
    expectBand(gainsView.bandB, nullptr, nullptr, p(GainB), nullptr);
}

TEST_F(PeripheryFactory, TheAddedKindsReceiveTheirEntries)
{
    using namespace UITest;
    auto withHold = build(e(PadX), 10, { e(PadY), e(Hold) });
    EXPECT_NE(static_cast<XYMidiContainer&>(*withHold).holdButton, nullptr);
    auto withoutHold = build(e(PadX), 10, { e(PadY) });
    // The hold button exists only when a hold entry follows the y axis.
    EXPECT_EQ(static_cast<XYMidiContainer&>(*withoutHold).holdButton, nullptr);

    auto stop = build(e(PadX), 9, { e(PadY), e(Trigger) });
    EXPECT_EQ(static_cast<TimeStopXYControlContainer&>(*stop).view->triggerParameter, p(Trigger));

    auto curve = build(e(Curve), 28, { e(Dots), e(Polarity) });
    EXPECT_EQ(static_cast<SimpleCurveContainer&>(*curve).feedbackParameter, e(Dots));
    EXPECT_NE(static_cast<SimpleCurveContainer&>(*curve).polaritySwitch, nullptr);
    auto bare = build(e(Curve), 28, {});
    // Without related entries the curve has neither feedback dots nor a polarity switch.
    EXPECT_EQ(static_cast<SimpleCurveContainer&>(*bare).feedbackParameter, nullptr);
    EXPECT_EQ(static_cast<SimpleCurveContainer&>(*bare).polaritySwitch, nullptr);

    auto envelope = build(e(Attack), 24, { e(Decay), e(Sustain), e(Release) });
    // The four envelope stages arrive in the order given: the main entry first, then the related
    // ones.
    EXPECT_EQ(static_cast<ADSRContainer&>(*envelope).parameters,
              (std::vector<Parameter*> { p(Attack), p(Decay), p(Sustain), p(Release) }));

    auto shaper = build(e(ShapeDrive), 21, { e(ShapeOffset), e(ShapeBias) });
    EXPECT_EQ(static_cast<WaveshaperViewContainer&>(*shaper).window->verticalParameter, p(ShapeOffset));
    EXPECT_EQ(static_cast<WaveshaperViewContainer&>(*shaper).window->horizontalParameter, p(ShapeBias));
}

TEST_F(PeripheryFactory, EveryAddedKindStandsAndFollowsTheMouse)
{
    using namespace UITest;
    const struct
    {
        const char* name;
        int kind;
        unsigned long parameter;
        std::vector<unsigned long> related;
    } cases[] = {
        { "plain-pad", 8, PadX, { PadY } },
        { "time-stop-pad", 9, PadX, { PadY, Trigger } },
        { "midi-pad", 10, PadX, { PadY, Hold } },
        { "double-filter", 12, CutoffA,
          { ResonanceA, GainA, EnabledA, CutoffB, ResonanceB, GainB, EnabledB } },
        { "waveshaper", 21, ShapeDrive, { ShapeOffset, ShapeBias } },
        { "envelope", 24, Attack, { Decay, Sustain, Release, VelocityAmount } },
        { "curve", 28, Curve, { Dots, Polarity } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<ParameterBase*> related;
        for (auto id : c.related)
            related.push_back(e(id));
        // Host values are reset to their defaults so that each case starts from the same state and
        // the drag has something to change.
        for (unsigned long id = 0; id < PeripheryCount; ++id)
            if (auto* host = processor.host(id))
                host->setValueNotifyingHost(host->getDefaultValue());
        auto control = build(e(c.parameter), c.kind, related);
        ASSERT_NE(control, nullptr);
        control->attach(processor.treeState);
        control->setMainColor(juce::Colours::orange);
        control->setBounds(0, 0, 240, 180);
        control->setVisible(true);
        control->update();
        // Something of the view is drawn inside the frame (the plain pad's face only while it
        // is dragged).
        const auto drawnInside = [&control]
        {
            const auto image = UITest::paintToImage(*control);
            int drawn = 0;
            for (int y = 40; y < 170; ++y)
                for (int x = 20; x < 220; ++x)
                    drawn += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
            return drawn;
        };
        // Every kind except the plain pad must draw at rest; the plain pad is checked in the
        // middle of the drag instead.
        const bool faceAtRest = c.kind != 8;
        if (faceAtRest)
        {
            EXPECT_GT(drawnInside(), 300);
        }
        UITest::saveScreenshot(UITest::paintToImage(*control), juce::String("factory-") + c.name);

        // A left drag across the middle of the view writes at least one parameter.
        auto* target = control->getComponentAt(120, 110);
        ASSERT_NE(target, nullptr);
        const auto before = hostValues();
        // Turns control coordinates into a left-button event at the matching point in the target's
        // own coordinates.
        const auto at = [&](float x, float y)
        {
            const auto local = target->getLocalPoint(control.get(), juce::Point<float>(x, y));
            return UITest::mouseAt(*target, local.x, local.y, UITest::leftButton());
        };
        // Press, then drag 40 right and 30 down; the release comes only after the plain pad's
        // mid-drag check.
        target->mouseDown(at(120, 110));
        target->mouseDrag(at(160, 140));
        if (!faceAtRest)
        {
            EXPECT_GT(drawnInside(), 300);
        }
        target->mouseUp(at(160, 140));
        // Passes when any host parameter differs from the snapshot taken before the press.
        EXPECT_NE(hostValues(), before);
        control->update();
        juce::ignoreUnused(UITest::paintToImage(*control));
    }
}
