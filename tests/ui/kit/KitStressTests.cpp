// The button groups, the dropdown, the double slider and the switchable control take
// parameter callbacks on another thread (automation on the audio thread) while the editor's
// tick applies them; the meter and the LED read (and take triggers from) buffers the kernel
// writes meanwhile. Built and run under ThreadSanitizer: any unsynchronised hand-off is a
// reported race.
#include <gtest/gtest.h>

#include <atomic>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/BitFlagsGroupContainer.h"
#include "ui/kit/DoubleSliderContainer.h"
#include "ui/kit/DropdownListContainer.h"
#include "ui/kit/LEDContainer.h"
#include "ui/kit/MutableContainer.h"
#include "ui/kit/PeakMeterContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/support/GroupsTestTable.h"
#include "ui/support/StressTestSupport.h"
#include "ui/support/UITestProcessor.h"

using namespace UITest::Groups;

TEST(KitStress, CallbacksAndKernelValuesFromAnotherThreadAgainstTheEditorsTick)
{
    UITest::Processor processor(table());
    auto& kernel = processor.testKernel();

    BitFlagsGroupContainer bits(processor.parameter(Mask), "Bits");
    DropdownListContainer list(processor.entry(Shape), "Shape", { "A", "B", "C", "D", "E", "F" });
    DoubleSliderContainer band(processor.parameter(Low), processor.parameter(High), "Band");
    MutableContainer face({ processor.parameter(Amount) }, "Face");
    MutableConfiguration::Settings percent;
    percent.max = 100.0f;
    MutableConfiguration::Control row { MutableConfiguration::Control::slider, 1, "Amount", &percent };
    MutableConfiguration::Table configurations { { "One", { &row } } };
    face.setConfigurations(&configurations);
    PeakMeterContainer meter(processor.display(Levels), "Level");
    meter.setIsStereo(true);
    LEDContainer led(processor.display(Trigger), "Led");
    led.setTrigMode(true);
    const std::initializer_list<UIContainer*> controls { &bits, &list, &band, &face, &meter, &led };
    for (UIContainer* control : controls)
    {
        control->setBounds(0, 0, 100, 100);
        control->attach(processor.treeState);
    }
    face.setMutation("One");

    constexpr int rounds = 4000;
    std::atomic<int> triggers { 0 };
    auto* mask = processor.host(Mask);
    auto* shape = processor.host(Shape);
    auto* low = processor.host(Low);
    auto* high = processor.host(High);
    auto* amount = processor.host(Amount);
    int lit = 0;
    UITest::tickDuringAutomation(
        [&]
        {
            for (int i = 1; i <= rounds; ++i)
            {
                mask->setValueNotifyingHost(mask->convertTo0to1(static_cast<float>(i % 8)));
                shape->setValueNotifyingHost(shape->convertTo0to1(static_cast<float>(i % 6)));
                low->setValueNotifyingHost(static_cast<float>(i % 50) / 100.0f);
                high->setValueNotifyingHost(0.5f + static_cast<float>(i % 50) / 100.0f);
                amount->setValueNotifyingHost(static_cast<float>(i % 100) / 100.0f);
                LiveValues::store(kernel.feedback(Levels), static_cast<float>(i % 120));
                LiveValues::store(kernel.feedback(Levels) + 1, static_cast<float>(i % 90));
                // A trigger only when the last one was taken, so that each one is counted.
                if (LiveValues::replace(kernel.feedback(Trigger), 0.0f, 1.0f))
                    triggers.fetch_add(1);
            }
        },
        [&]
        {
            for (UIContainer* control : controls)
                control->update();
            if (led.view->brightness[0] == 1.0f)
                ++lit;
            UITest::pumpMessages(1);
        });
    for (UIContainer* control : controls)
        control->update();
    if (led.view->brightness[0] == 1.0f)
        ++lit;

    // The last values written before a tick are the ones that tick shows.
    std::vector<bool> shown;
    for (auto* toggle : bits.toggles)
        shown.push_back(toggle->button->getToggleState());
    EXPECT_EQ(shown, (std::vector<bool> { false, false, false })) << "4000 % 8 = 0";
    EXPECT_EQ(list.index.load(), 4000 % 6);
    EXPECT_EQ(list.label->getText(), "E");
    EXPECT_EQ(face.slider1->lookAndFeel.valueText, "0.0");
    EXPECT_EQ(meter.view->lastLevels[0], static_cast<float>(4000 % 120));
    // Every trigger lit the LED once (a trigger may wait a tick while the decay runs).
    EXPECT_EQ(lit, triggers.load());
}
