// Parameter callbacks arrive on whatever thread changed the parameter (the audio thread for
// automation) while the editor's tick applies them on the message thread; the kernel writes
// live values on the audio thread while the knob reads them and takes its activity events.
// Built and run under ThreadSanitizer: any unsynchronised hand-off is a reported race.
#include <gtest/gtest.h>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/KnobContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/RadioContainer.h"
#include "ui/support/StressTestSupport.h"
#include "ui/support/UITestProcessor.h"

namespace
{
enum Id : unsigned long
{
    Depth,
    Pulse,
    Enabled,
    Voices
};

std::vector<UITest::Entry> table()
{
    const ParameterTemplates t;
    return { { "Depth", t.percent, 50.0f, 1 },
             { "Pulse", {}, 0.0f, 1, true },
             { "Enabled", t.onOff, 0.0f },
             { "Voices", t.countOneToFour, 2.0f } };
}
} // namespace

TEST(ControlStress, CallbacksFromAnotherThreadAgainstTheEditorsTick)
{
    UITest::Processor processor(table());
    auto& kernel = processor.testKernel();

    KnobContainer knob(processor.parameter(Depth), processor.display(Pulse), "Depth");
    OnOffContainer toggle(processor.parameter(Enabled), "On");
    RadioContainer radio(processor.parameter(Voices), "Voices", { "1", "2", "3", "4" });
    knob.setBounds(0, 0, 80, 100);
    for (UIContainer* control : std::initializer_list<UIContainer*> { &knob, &toggle, &radio })
        control->attach(processor.treeState);
    ASSERT_TRUE(knob.needsUpdate);

    constexpr int rounds = 4000;
    auto* enabled = processor.host(Enabled);
    auto* voices = processor.host(Voices);
    auto* depth = processor.host(Depth);
    UITest::tickDuringAutomation(
        // The automation and the kernel, as on the audio thread.
        [&]
        {
            for (int i = 1; i <= rounds; ++i)
            {
                enabled->setValueNotifyingHost(static_cast<float>(i % 2));
                voices->setValueNotifyingHost(voices->convertTo0to1(static_cast<float>(1 + i % 4)));
                depth->setValueNotifyingHost(static_cast<float>(i % 100) / 100.0f);
                LiveValues::store(kernel.feedback(Depth), static_cast<float>(i) / rounds);
                LiveValues::store(kernel.feedbackFlags[Depth], (i % 3) == 0);
                LiveValues::store(kernel.feedback(Pulse), 1.0f);
            }
        },
        // The editor's tick, with the message loop running the attachment's async updates.
        [&]
        {
            for (UIContainer* control : std::initializer_list<UIContainer*> { &knob, &toggle, &radio })
                control->update();
            UITest::pumpMessages(1);
        });

    // The last values written before a tick are the ones that tick shows. The last round's
    // pulse is taken by the first tick after it: the one below, or one of the loop's when they
    // ran between that round and the end flag (the dot has faded a step for each tick since).
    const bool pulsePending = LiveValues::load(kernel.feedback(Pulse)) > 0.0f;
    for (UIContainer* control : std::initializer_list<UIContainer*> { &knob, &toggle, &radio })
        control->update();
    EXPECT_FALSE(toggle.button->getToggleState()) << "the last round wrote 0";
    EXPECT_TRUE(radio.buttons[0]->getToggleState()) << "the last round wrote 1 + 4000 % 4 = 1";
    EXPECT_FLOAT_EQ(knob.lastValue, 1.0f);
    if (pulsePending)
    {
        EXPECT_FLOAT_EQ(knob.activityLevel, 1.0f);
    }
    else
    {
        EXPECT_TRUE(knob.activityLevel >= 0.0f && knob.activityLevel < 1.0f) << knob.activityLevel;
    }
    EXPECT_EQ(LiveValues::load(kernel.feedback(Pulse)), 0.0f);
}
