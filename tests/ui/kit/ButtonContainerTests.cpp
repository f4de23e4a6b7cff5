// The switch, radio and push-button controls: layout, the values they show (arriving as
// from any thread, shown at the next tick), the values and undo steps their clicks write,
// the radio group's value-to-button guards, and the push button's delegate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dsp/parameters/ParameterTemplates.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SimpleButtonContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"

namespace
{
/** An integer 1..4 with a formatter, and a 0..1 blend for the normalised mode. */
std::vector<UITest::Entry> choiceTable()
{
    // Entry 0 is Voices, defaulting to 2, and entry 1 is Blend, defaulting to 0. The tests address
    // them by these indices.
    const ParameterTemplates t;
    return { { "Voices", UITest::voicesTemplate(), 2.0f }, { "Blend", t.unipolar, 0.0f } };
}

/** Clicks as the framework does for a click (asynchronously), then lets the tree take the
    written value into its state, where undo records it. */
void click(juce::Button& button, UITest::Processor& processor)
{
    // triggerClick posts the click asynchronously, so the queue is pumped before any written value
    // can be checked.
    button.triggerClick();
    UITest::pumpMessages(20);
    processor.treeState.copyState();
}

int undoSteps(UITest::Processor& processor)
{
    // Tests compare this count against a baseline taken earlier, never against an absolute number.
    return processor.undoManager.getUndoDescriptions().size();
}

int selectedButton(const RadioContainer& radio)
{
    // Returns the first button that is toggled on, or -1 when none is. Tests that expect one index
    // rely on the group keeping a single button on.
    for (int i = 0; i < radio.buttonsCount(); ++i)
        if (radio.buttons[static_cast<std::size_t>(i)]->getToggleState())
            return i;
    return -1;
}
} // namespace

TEST(OnOffContainer, SmallSwitchIsCentredUnderTheTitle)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor;
    // Giving the same text for both states makes the switch read "=" whether on or off.
    OnOffContainer equal(processor.parameter(UITest::Enabled), "Equal", { "=", "=" });
    metrics.hold(equal);
    equal.setForceSmall(true);
    equal.setBounds(0, 0, 90, 120);
    EXPECT_EQ(equal.lookAndFeel.onText, "=");
    EXPECT_EQ(equal.lookAndFeel.offText, "=");

    // The switch is a 30-pixel square centred in the 90-pixel width (x 30 to 60) and in the height
    // below the title, inset by a margin on each side. With title height T, its top is v + T +
    // (120 - T - 30) / 2.
    const float h = metrics.get().getHorizontalMargin();
    const float v = metrics.get().getVerticalMargin();
    const float title = equal.labelHeight;
    EXPECT_EQ(equal.button->getBounds(),
              juce::Rectangle<int>(static_cast<int>(h + 30.0f), static_cast<int>(v + (120.0f - title - 30.0f) * 0.5f + title),
                                   static_cast<int>(30.0f - 2.0f * h), static_cast<int>(30.0f - 2.0f * v)));
}

TEST(OnOffContainer, ShowsAValueRoundedHalfAwayFromZeroAtTheNextTick)
{
    UITest::Processor processor;
    OnOffContainer toggle(processor.parameter(UITest::Enabled), "On");
    // Rounding is half away from zero, so 0.5 and -0.5 both turn the switch on (-0.5 rounds to -1,
    // which is non-zero). 0.4 and NaN show off.
    const std::pair<float, bool> cases[] = { { 0.4f, false }, { 0.5f, true }, { -0.5f, true }, { 0.0f, false },
                                             { 1.0f, true },  { std::nanf(""), false } };
    for (auto [value, on] : cases)
    {
        SCOPED_TRACE(value);
        // Each case starts from the opposite state, so a passing check proves update changed the
        // button.
        toggle.button->setToggleState(!on, juce::dontSendNotification);
        toggle.parameterChanged("Enabled", value);
        // parameterChanged only stores the value; the button follows at update, the editor's tick.
        EXPECT_EQ(toggle.button->getToggleState(), !on) << "nothing happens before the tick";
        toggle.update();
        EXPECT_EQ(toggle.button->getToggleState(), on);
    }
    // A tick without a new value leaves the button alone.
    toggle.button->setToggleState(false, juce::dontSendNotification);
    toggle.update();
    EXPECT_FALSE(toggle.button->getToggleState());
}

TEST(OnOffContainer, ClickWritesTheOtherStateAsOneUndoStep)
{
    UITest::Processor processor;
    OnOffContainer toggle(processor.parameter(UITest::Enabled), "On");
    toggle.attach(processor.treeState);
    toggle.update();
    ASSERT_FALSE(toggle.button->getToggleState());
    // The host parameter is a bool, so a click can only write plain 0 or 1.
    ASSERT_NE(dynamic_cast<juce::AudioParameterBool*>(toggle.hostParameter), nullptr);
    const int steps = undoSteps(processor);

    click(*toggle.button, processor);
    EXPECT_EQ(processor.plain(UITest::Enabled), 1.0f);
    EXPECT_EQ(undoSteps(processor), steps + 1);
    toggle.update();
    EXPECT_TRUE(toggle.button->getToggleState());

    click(*toggle.button, processor);
    EXPECT_EQ(processor.plain(UITest::Enabled), 0.0f);
    EXPECT_EQ(undoSteps(processor), steps + 2);

    EXPECT_TRUE(processor.undo());
    EXPECT_EQ(processor.plain(UITest::Enabled), 1.0f);
    toggle.update();
    EXPECT_TRUE(toggle.button->getToggleState()) << "undo comes back through the listener";
}

TEST(RadioContainer, IconButtonsStackAndOnlyTheirValuesSelect)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor;
    RadioContainer radio(processor.parameter(UITest::Enabled), "Type", { "lowshelf", "hipass" });
    metrics.hold(radio);
    // Icon mode makes the labels icon names, and the buttons then stack in a single column.
    radio.setIsWaveform(true);
    radio.setBounds(0, 0, 60, 100);
    ASSERT_EQ(radio.buttonsCount(), 2);
    EXPECT_TRUE(radio.lookAndFeel.isWaveform);
    const auto first = radio.buttons[0]->getBounds();
    const auto second = radio.buttons[1]->getBounds();
    EXPECT_EQ(first.getX(), second.getX());
    EXPECT_GT(second.getY(), first.getBottom() - 1) << "stacked top to bottom";

    // The second call must replace the two looks made by the first rather than add to them.
    radio.setColors({ Tolven::green, Tolven::red });
    radio.setColors({ Tolven::orange }); // replaces the looks; a button without a colour keeps the shared one
    ASSERT_EQ(radio.buttonLookAndFeels.size(), 1u);
    EXPECT_EQ(&radio.buttons[0]->getLookAndFeel(), radio.buttonLookAndFeels[0]);
    EXPECT_EQ(radio.buttonLookAndFeels[0]->mainColor, Tolven::orange);
    EXPECT_EQ(&radio.buttons[1]->getLookAndFeel(), &radio.lookAndFeel);

    radio.attach(processor.treeState);
    radio.update();
    // Enabled starts at 0, which is the first button.
    EXPECT_EQ(selectedButton(radio), 0);
    // Values are whole as the kernel takes them: rounded half away from zero, so 0.5 is the
    // second button and -0.5 (which rounds to -1) names none.
    const std::pair<float, int> cases[] = { { 1.0f, 1 },  { 2.0f, 1 },  { -1.0f, 1 }, { std::nanf(""), 1 },
                                            { 0.0f, 0 },  { 1e9f, 0 },  { 0.5f, 1 },  { -0.5f, 1 },
                                            { 0.4f, 0 } };
    // The cases run in order from the previous selection, so a value with no button shows as the
    // earlier index. 2, -1 and NaN keep button 1, 1e9 keeps button 0, and -0.5 keeps button 1.
    for (auto [value, selected] : cases)
    {
        SCOPED_TRACE(value);
        radio.parameterChanged("Enabled", value);
        radio.update();
        EXPECT_EQ(selectedButton(radio), selected) << "a value without a button changes nothing";
    }
}

TEST(RadioContainer, ButtonsStartAtTheParametersMinimum)
{
    UITest::Processor processor(choiceTable());
    // With no labels given, the buttons cover the parameter's range 1..4 and show its formatter's
    // text.
    RadioContainer voices(processor.parameter(0), "Voices");
    ASSERT_EQ(voices.buttonsCount(), 4);
    EXPECT_EQ(voices.buttons[0]->getButtonText(), "1 voice");
    EXPECT_EQ(voices.buttons[3]->getButtonText(), "4 voices");

    voices.attach(processor.treeState);
    voices.update();
    EXPECT_EQ(selectedButton(voices), 1) << "the default 2 is the second button";
    ASSERT_NE(dynamic_cast<juce::AudioParameterInt*>(voices.hostParameter), nullptr);

    const int steps = undoSteps(processor);
    // A button writes its index plus the minimum: the first writes 1 and the fourth writes 4.
    click(*voices.buttons[0], processor);
    EXPECT_EQ(processor.plain(0), 1.0f);
    click(*voices.buttons[3], processor);
    EXPECT_EQ(processor.plain(0), 4.0f);
    EXPECT_EQ(undoSteps(processor), steps + 2) << "one undo step per click";
    voices.update();
    EXPECT_EQ(selectedButton(voices), 3);

    // Labels stand for the same values.
    RadioContainer labelled(processor.parameter(0), "Voices", { "a", "b" });
    // With two labels on a 1..4 parameter, value 2 selects button 1 (2 minus the minimum 1). Value
    // 3 would need a third button, so the selection stays.
    labelled.parameterChanged("Voices", 2.0f);
    labelled.update();
    EXPECT_EQ(selectedButton(labelled), 1);
    labelled.parameterChanged("Voices", 3.0f);
    labelled.update();
    EXPECT_EQ(selectedButton(labelled), 1);
}

TEST(RadioContainer, NormalisedModeGuardsOneAndNoButton)
{
    UITest::Processor processor(choiceTable());
    auto* blend = processor.parameter(1);

    RadioContainer three(blend, "Blend", { "a", "b", "c" });
    // In normalised mode, button i of n stands for i / (n - 1) on the parameter's 0..1 range.
    three.normalised = true;
    three.attach(processor.treeState);
    // Button round(v x 2), half away from zero: 0.25 is the middle one.
    for (auto [value, selected] : { std::pair { 0.2f, 0 }, std::pair { 0.25f, 1 }, std::pair { 0.5f, 1 },
                                    std::pair { 0.8f, 2 } })
    {
        three.parameterChanged("Blend", value);
        three.update();
        EXPECT_EQ(selectedButton(three), selected) << value;
    }
    // With three buttons, button 2 writes 2 / 2 = 1 and button 1 writes 1 / 2 = 0.5.
    click(*three.buttons[2], processor);
    EXPECT_FLOAT_EQ(processor.plain(1), 1.0f);
    click(*three.buttons[1], processor);
    EXPECT_FLOAT_EQ(processor.plain(1), 0.5f);

    RadioContainer one(blend, "Blend", { "a" });
    one.normalised = true;
    one.attach(processor.treeState);
    // With one button, 0.7 selects button 0, and its click writes 0 instead of dividing by n - 1 =
    // 0.
    one.parameterChanged("Blend", 0.7f);
    one.update();
    EXPECT_EQ(selectedButton(one), 0);
    click(*one.buttons[0], processor);
    EXPECT_FLOAT_EQ(processor.plain(1), 0.0f) << "a single button stands for 0, not 0 / 0";

    // A null parameter gives no buttons. Every value must map to -1, and update and layout must
    // run without touching a button.
    RadioContainer none(nullptr, "Blend");
    none.normalised = true;
    EXPECT_EQ(none.buttonsCount(), 0);
    for (float value : { 0.0f, 0.5f, -1.0f })
    {
        none.parameterChanged("Blend", value);
        none.update();
        EXPECT_EQ(none.buttonIndexForValue(value), -1);
    }
    none.setBounds(0, 0, 40, 40);
}

TEST(SimpleButtonContainer, ReportsClicksToItsDelegateOnly)
{
    // Records the container passed with each call, so the test can count calls and check who sent
    // them.
    struct Delegate : SimpleButtonContainerDelegate
    {
        void onButtonClicked(UIContainer* container) override { clicked.push_back(container); }
        std::vector<UIContainer*> clicked;
    };
    UITest::ScopedMetrics metrics;
    SimpleButtonContainer all(nullptr, "All");
    metrics.hold(all);
    all.setBounds(0, 0, 60, 30);
    // The button keeps the given case while the title is upper-cased. The hidden title label takes
    // no height, so the button starts at the left margin.
    EXPECT_EQ(all.button->getButtonText(), "All") << "the title as given";
    EXPECT_EQ(all.title, "ALL");
    EXPECT_FALSE(all.titleLabel->isVisible());
    EXPECT_EQ(all.labelHeight, 0.0f);
    EXPECT_EQ(all.button->getX(), static_cast<int>(metrics.get().getHorizontalMargin()));

    // With no delegate set, the click must be dropped without effect.
    all.button->triggerClick();
    UITest::pumpMessages(20); // without a delegate: nothing

    Delegate delegate;
    all.delegate = &delegate;
    all.button->triggerClick();
    UITest::pumpMessages(20);
    // After the delegate is set, exactly one call arrives for one click, naming the container
    // itself.
    ASSERT_EQ(delegate.clicked.size(), 1u);
    EXPECT_EQ(delegate.clicked[0], &all);
}
