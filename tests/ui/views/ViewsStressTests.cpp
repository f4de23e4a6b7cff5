// The views under automation: host changes, filter type and order, live values and the
// modulation display's values arrive on another thread while the message thread ticks and
// paints, as under a host's automation. Built and run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"

TEST(ViewsStress, AutomationOnAnotherThreadWhileTheEditorTicksAndPaints)
{
    CommonLookAndFeel::initValues(330.0f, false, false);
    CommonLookAndFeel::setCurrentWindowHeight(330.0f);
    const ParameterTemplates t;
    UITest::Processor processor({
        { "InputFilterFrequency", t.frequency, 400.0f, 1 },
        { "InputFilterResonance", t.bipolarDecibels, -3.0f, 1 },
    });
    FilterContainer pad(dynamic_cast<Parameter*>(processor.entry(0)), dynamic_cast<Parameter*>(processor.entry(1)),
                        "Filter");
    pad.setBounds(0, 0, 170, 180);
    pad.attach(processor.treeState);
    ParameterUI entry(2, "Oscilloscope", 2);
    MultiOscilloscopeContainer display(&entry, "");
    display.setBounds(0, 0, 350, 100);
    auto& curves = *display.curvesComponent;
    curves.setFrameStep([] { return 16.0; });

    float* liveFrequency = processor.testKernel().feedback(0);
    ASSERT_NE(liveFrequency, nullptr);
    std::atomic<bool> done { false };
    std::thread automation(
        [&]
        {
            std::mt19937 random(7);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            for (int n = 0; n < 3000; ++n)
            {
                processor.host(n % 2)->setValueNotifyingHost(unit(random));
                pad.setType(n % 3 == 0 ? BiquadFilterType::HighPass : BiquadFilterType::LowShelf);
                pad.setOrder(1 + n % 2);
                std::atomic_ref<float>(*liveFrequency).store(60.0f + 40.0f * unit(random));
                curves.setRate(10.0f * unit(random));
                curves.setDelayLinesCount(1 + n % 4);
                curves.setRightDepth(unit(random));
                curves.setEqualDepth(n % 5 == 0);
                display.setDelayTime(1.0f + 29.0f * unit(random));
            }
            // The last state the message thread must end up drawing.
            pad.setType(BiquadFilterType::HighPass);
            pad.setOrder(1);
            done = true;
        });

    // At least one tick, however fast the other thread is done.
    int ticks = 0;
    do
    {
        pad.update();
        UITest::paintToImage(pad);
        curves.update();
        display.update();
        UITest::paintToImage(display);
        ++ticks;
    } while (!done);
    automation.join();
    EXPECT_GT(ticks, 0);

    // One tick after the last change draws the last values: nothing was left stale.
    pad.update();
    UITest::paintToImage(pad);
    auto& view = *pad.view;
    EXPECT_EQ(view.filterPath.toString(),
              view.drawFilterPath(view.xHostParameter->get(), view.yHostParameter->get()).toString());
    EXPECT_EQ(view.getType(), BiquadFilterType::HighPass);
    EXPECT_GE(curves.getScroll(), 0.0f);
    EXPECT_LT(curves.getScroll(), curves.period());
}
