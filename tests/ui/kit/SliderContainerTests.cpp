// The slider and knob controls: layout, the attachment to the host parameter (also for a
// processor that is not the library's), reversal, the kernel's modulation and the
// activity dot.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "support/StubProcessor.h"
#include "support/Watchdog.h"

namespace
{
/** A table whose "Depth" publishes a live value and whose display-only "Pulse" feeds an
    activity dot. */
std::vector<UITest::Entry> liveTable()
{
    // Depth is a percent with one live float; Pulse is display-only with one float, read as
    // feedback(1) below; Mix is a percent with no buffer, so on its own it needs no updates.
    const ParameterTemplates t;
    return { { "Depth", t.percent, 50.0f, 1 }, { "Pulse", {}, 0.0f, 1, true }, { "Mix", t.percent, 50.0f } };
}

/** A processor of another kind, with a tree of its own. */
class PlainProcessor : public StubProcessor
{
public:
    // A single DryWet parameter from 0 to 100 with a default of 50, in a tree that the kit's
    // processor type does not own.
    PlainProcessor()
        : tree(*this, nullptr, "Parameters",
               { std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "DryWet", 1 }, "DryWet", 0.0f, 100.0f,
                                                             50.0f) })
    {
    }

    juce::AudioProcessorValueTreeState tree;
};
} // namespace

TEST(SliderContainer, LayoutUnderTheTitleRow)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor;
    auto* mix = processor.parameter(UITest::Mix);

    // A linear slider with forceAdapt, 80 wide: (int)(80 - 2 x 1.82) = 76, then
    // (int)(76 - title 19.86 + 6) = 62 wide, at (80 - 62) / 2 = 9.
    SliderContainer slider(mix, "Mix");
    metrics.hold(slider);
    slider.setForceAdapt(true);
    slider.setBounds(0, 0, 80, 200);
    const float title = slider.labelHeight;
    const float margin = metrics.get().getVerticalMargin();
    // The expected height truncates twice: 200 minus both vertical margins is cut to an int, then
    // the title is taken off and the result is cut again. y starts below the title and one margin.
    EXPECT_EQ(slider.slider->getBounds(),
              juce::Rectangle<int>(9, static_cast<int>(title + margin), 62,
                                   static_cast<int>(static_cast<float>(static_cast<int>(200.0f - 2.0f * margin)) - title)));

    // Knobs ignore the margins.
    KnobContainer knob(mix, "Mix");
    metrics.hold(knob);
    knob.setBounds(0, 0, 100, 120);
    EXPECT_EQ(knob.slider->getBounds(),
              juce::Rectangle<int>(0, static_cast<int>(knob.labelHeight), 100,
                                   static_cast<int>(120.0f - knob.labelHeight)));
}

TEST(SliderContainer, AttachmentWritesAndFollowsTheHostParameter)
{
    UITest::Processor processor;
    KnobContainer knob(processor.parameter(UITest::Mix), "Mix");
    knob.attach(processor.treeState);
    // attach creates the attachment and records the kit processor; Mix has no live value, so
    // needsUpdate stays false and the slider starts at 50.
    ASSERT_NE(knob.sliderAttachment, nullptr);
    EXPECT_EQ(knob.processor, &processor);
    EXPECT_FALSE(knob.needsUpdate) << "no live value for this parameter";
    EXPECT_DOUBLE_EQ(knob.slider->getValue(), 50.0);

    // A synchronous slider change writes 75 to the parameter at once, and a host change to 20
    // moves the slider back: the link works both ways.
    knob.slider->setValue(75.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(processor.plain(UITest::Mix), 75.0f);
    auto* host = processor.host(UITest::Mix);
    host->setValueNotifyingHost(host->convertTo0to1(20.0f));
    EXPECT_DOUBLE_EQ(knob.slider->getValue(), 20.0);

    // A second attach replaces the attachment.
    knob.attach(processor.treeState);
    // After the replacement only the new attachment matters, and it must still write 30 through.
    knob.slider->setValue(30.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(processor.plain(UITest::Mix), 30.0f);
}

TEST(SliderContainer, AHostNaNShowsTheLastValueAndTheMessageLoopReturns)
{
    // A host may pass NaN through to a parameter (the framework's VST3 wrapper does): the
    // framework slider alone would post its NaN to itself for ever and the message thread
    // would never come back. The watchdog ends the run when it does not.
    UITest::ScopedMetrics metrics;
    UITest::Processor processor;
    auto* host = processor.host(UITest::Mix);
    const float nan = std::nanf("");
    // Builds a fresh slider or knob on Mix, so each pass of the loop below tests one kind.
    const auto make = [&processor](bool knob) -> std::unique_ptr<SliderContainer> {
        if (knob)
            return std::make_unique<KnobContainer>(processor.parameter(UITest::Mix), "Mix");
        return std::make_unique<SliderContainer>(processor.parameter(UITest::Mix), "Mix");
    };
    for (const bool knob : { false, true })
    {
        SCOPED_TRACE(knob ? "knob" : "slider");
        // Set to 30 before the control exists, so attach starts it at 30, and 30 is the last
        // finite value that the NaN must leave in place.
        host->setValueNotifyingHost(host->convertTo0to1(30.0f));
        auto control = make(knob);
        control->setBounds(0, 0, 80, 120);
        control->attach(processor.treeState);
        {
            // The watchdog lives only for this block, bounding the 100 message pumps and a paint
            // after the NaN.
            const TestSupport::Watchdog watchdog("the message loop after a host NaN", std::chrono::seconds(20));
            host->setValueNotifyingHost(nan);
            UITest::pumpMessages(100);
            juce::ignoreUnused(UITest::snapshot(*control));
        }
        EXPECT_NEAR(control->slider->getValue(), 30.0, 1.0e-4);
        // The next finite value is shown again, and the user's drags still write.
        host->setValueNotifyingHost(host->convertTo0to1(70.0f));
        EXPECT_NEAR(control->slider->getValue(), 70.0, 1.0e-4);
        control->slider->setValue(40.0, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ(processor.plain(UITest::Mix), 40.0f);

        // Attached while the parameter holds NaN: the parameter's default.
        host->setValueNotifyingHost(nan);
        auto late = make(knob);
        {
            const TestSupport::Watchdog watchdog("the message loop after attaching to a NaN", std::chrono::seconds(20));
            late->attach(processor.treeState);
            UITest::pumpMessages(50);
        }
        // A control attached while the parameter holds NaN shows the default 50, again within a
        // bounded pump.
        EXPECT_DOUBLE_EQ(late->slider->getValue(), 50.0);
    }
}

TEST(SliderContainer, ATreeOfAnotherProcessorGetsTheAttachmentAlone)
{
    UITest::Processor kit;
    PlainProcessor plain;
    SliderContainer slider(kit.parameter(UITest::Mix), "Mix");
    // With another processor's tree, attach makes only the attachment, so processor stays null and
    // no update is needed; update must still be harmless.
    slider.attach(plain.tree);
    EXPECT_EQ(slider.processor, nullptr);
    EXPECT_FALSE(slider.needsUpdate);
    slider.update();
    slider.slider->setValue(30.0, juce::sendNotificationSync);
    auto* host = plain.tree.getParameter("DryWet");
    // The slider's 30 reaches DryWet, read back through DryWet's own 0 to 1 conversion.
    EXPECT_FLOAT_EQ(host->convertFrom0to1(host->getValue()), 30.0f);
}

TEST(SliderContainer, ReversedSliderShowsItsMinimumAtTheTop)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor;
    SliderContainer slider(processor.parameter(UITest::Mix), "Mix", true);
    metrics.hold(slider);
    slider.setBounds(0, 0, 60, 200);
    slider.attach(processor.treeState);
    auto* host = processor.host(UITest::Mix);
    host->setValueNotifyingHost(0.0f);

    // Reversed over 0 to 100, value 0 sits at proportion 1, and proportion 0.25 maps to 100 - 25 =
    // 75.
    EXPECT_DOUBLE_EQ(slider.slider->getValue(), 0.0);
    EXPECT_DOUBLE_EQ(slider.slider->valueToProportionOfLength(0.0), 1.0);
    EXPECT_NEAR(slider.slider->proportionOfLengthToValue(0.25), 75.0, 1e-9);
    UITest::snapshot(slider);
    // After a paint the value bar's path starts at the top, and the parameter still holds 0.
    EXPECT_NEAR(slider.lookAndFeel.valuePath.getBounds().getY(), 0.0f, 0.5f) << "the bar fills the slider";
    EXPECT_FLOAT_EQ(processor.plain(UITest::Mix), 0.0f);
}

TEST(SliderContainer, KernelLiveValueDrivesTheModulation)
{
    UITest::Processor processor(liveTable());
    auto& kernel = processor.testKernel();
    KnobContainer knob(processor.parameter(0), "Depth");
    knob.setBounds(0, 0, 80, 100);
    knob.attach(processor.treeState);
    // Depth publishes a live value, so the knob needs updates.
    ASSERT_TRUE(knob.needsUpdate);

    // A value together with a set flag makes update show 0.3 as the modulated value.
    LiveValues::store(kernel.feedback(0), 0.3f);
    LiveValues::store(kernel.feedbackFlags[0], true);
    knob.update();
    EXPECT_FLOAT_EQ(knob.lookAndFeel.modulatedValue, 0.3f);
    EXPECT_TRUE(knob.lookAndFeel.modulationShown);

    // Unchanged: the look's paths stay as they are.
    UITest::snapshot(knob);
    const auto built = knob.lookAndFeel.valuePath.getBounds();
    knob.update();
    EXPECT_EQ(knob.lookAndFeel.valuePath.getBounds(), built);
    EXPECT_FALSE(knob.lookAndFeel.valuePath.isEmpty());

    // With feedback disabled, update ignores the new 0.6 and the modulated value stays 0.3.
    knob.feedbackEnabled = false;
    LiveValues::store(kernel.feedback(0), 0.6f);
    knob.update();
    EXPECT_FLOAT_EQ(knob.lookAndFeel.modulatedValue, 0.3f);

    knob.feedbackEnabled = true;
    // A NaN live value reaches the look as NaN, and painting must still succeed.
    LiveValues::store(kernel.feedback(0), std::nanf(""));
    knob.update();
    EXPECT_TRUE(std::isnan(knob.lookAndFeel.modulatedValue));
    UITest::snapshot(knob); // paints without modulation
}

TEST(SliderContainer, ActivityDotLightsAtAnEventAndDims)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor(liveTable());
    float* pulse = processor.testKernel().feedback(1);
    // A knob on Mix whose activity source is the Pulse display entry: its dot reads feedback(1)
    // although Mix itself has no live value.
    KnobContainer knob(processor.parameter(2), processor.display(1), "Mix");
    metrics.hold(knob);
    knob.setBounds(0, 0, 80, 100);
    knob.attach(processor.treeState);
    ASSERT_EQ(knob.activityValue, pulse);
    EXPECT_TRUE(knob.needsUpdate) << "refreshed for its dot although its own parameter has no live value";

    const auto sliderBounds = knob.slider->getBounds();
    // The dot's centre sits 0.88 r to the right of and above the slider's centre, with r half the
    // slider's smaller side less the vertical margin; at rest its alpha is 0.4 × 255 = 102.
    const float r = static_cast<float>(std::min(sliderBounds.getHeight() / 2, sliderBounds.getWidth() / 2))
                    - metrics.get().getVerticalMargin();
    const juce::Point<int> dot(juce::roundToInt(sliderBounds.getX() + sliderBounds.getWidth() / 2 + 0.88f * r),
                               juce::roundToInt(sliderBounds.getY() + sliderBounds.getHeight() / 2 - 0.88f * r));
    auto dotAlpha = [&] { return UITest::snapshot(knob).getPixelAt(dot.x, dot.y).getAlpha(); };
    EXPECT_NEAR(dotAlpha(), 0.4f * 255.0f, 8.0f) << "drawn before any event";

    // An event of 1 sets the level to 1, and the knob clears the buffer to 0, so each event is
    // taken once.
    LiveValues::store(pulse, 1.0f);
    knob.update();
    EXPECT_FLOAT_EQ(knob.activityLevel, 1.0f);
    EXPECT_EQ(LiveValues::load(pulse), 0.0f) << "the knob takes the event";
    EXPECT_GT(dotAlpha(), 245);

    // The decay step would reach -0.0802 after 0.1596; the live value (0) bounds it from
    // below, so the dot rests at 0, as before any event.
    const float decay[] = { 0.96f, 0.8899f, 0.7753f, 0.6075f, 0.3948f, 0.1596f, 0.0f, 0.0f };
    for (float expected : decay)
    {
        knob.update();
        EXPECT_NEAR(knob.activityLevel, expected, 1e-4);
    }
    EXPECT_NEAR(dotAlpha(), 0.4f * 255.0f, 8.0f);

    // A new event while dimming lights it again.
    LiveValues::store(pulse, 0.5f);
    // The level goes straight to the event's 0.5.
    knob.update();
    EXPECT_FLOAT_EQ(knob.activityLevel, 0.5f);
}

TEST(SliderContainer, ColourAndGreyReachTheLook)
{
    UITest::Processor processor;
    SliderContainer slider(processor.parameter(UITest::Mix), "Mix");
    slider.setMainColor(Tolven::green);
    slider.setIsGrey(true);
    EXPECT_EQ(slider.lookAndFeel.mainColor, Tolven::green);
    EXPECT_TRUE(slider.lookAndFeel.isGrey);
    // A value text overrides the shown text; an empty one restores the parameter's own text,
    // checked here against its text for 0.
    slider.setValueText("A");
    EXPECT_EQ(slider.lookAndFeel.textValue(*slider.slider), "A");
    slider.setValueText("");
    EXPECT_EQ(slider.lookAndFeel.textValue(*slider.slider), processor.parameter(UITest::Mix)->stringFromValue(0.0f))
        << "an empty text gives the value text back";
    // Switched to a display-only entry, the look loses its parameter and with it its value texts.
    slider.setParameter(processor.entry(UITest::Display));
    EXPECT_EQ(slider.lookAndFeel.parameter, nullptr) << "a display-only entry has no value texts";
}
