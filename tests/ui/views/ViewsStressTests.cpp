// The views under automation: host changes, filter type and order, live values and the
// modulation display's values arrive on another thread while the message thread ticks and
// paints, as under a host's automation. Built and run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/PeripheryTestTable.h"
#include "ui/support/StressTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/DoubleFilterContainer.h"
#include "ui/views/FilterContainer.h"
#include "ui/views/MultiOscilloscopeContainer.h"
#include "ui/views/SimpleCurveContainer.h"
#include "ui/views/XYMidiContainer.h"

TEST(ViewsStress, AutomationOnAnotherThreadWhileTheEditorTicksAndPaints)
{
    UITest::ScopedMetrics metrics;
    const ParameterTemplates t;
    UITest::Processor processor({
        { "InputFilterFrequency", t.frequency, 400.0f, 1 },
        { "InputFilterResonance", t.bipolarDecibels, -3.0f, 1 },
    });
    // The pad's two parameters are entries 0 and 1, the pair the other thread alternates between
    // with n % 2.
    FilterContainer pad(processor.parameter(0), processor.parameter(1), "Filter");
    metrics.hold(pad);
    pad.setBounds(0, 0, 170, 180);
    pad.attach(processor.treeState);
    ParameterUI entry(2, "Oscilloscope", 2);
    MultiOscilloscopeContainer display(&entry, "");
    metrics.hold(display);
    display.setBounds(0, 0, 350, 100);
    auto& curves = *display.curvesComponent;
    curves.setFrameStep([] { return 16.0; });

    // The live value of entry 0, written from the other thread below.
    float* liveFrequency = processor.testKernel().feedback(0);
    ASSERT_NE(liveFrequency, nullptr);
    // The first lambda runs on another thread while the message thread repeats the second as its
    // tick; the number of ticks that ran comes back.
    const int ticks = UITest::tickDuringAutomation(
        [&]
        {
            // Fixed seed, so every run sends the same sequence of values.
            std::mt19937 random(7);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            for (int n = 0; n < 3000; ++n)
            {
                processor.host(n % 2)->setValueNotifyingHost(unit(random));
                // A high-pass on every third step and a low shelf otherwise, while the order
                // alternates between 1 and 2.
                pad.setType(n % 3 == 0 ? BiquadFilterType::HighPass : BiquadFilterType::LowShelf);
                pad.setOrder(1 + n % 2);
                // std::atomic_ref makes each store to the shared float atomic, as the message
                // thread reads it while ticking.
                std::atomic_ref<float>(*liveFrequency).store(60.0f + 40.0f * unit(random));
                curves.setRate(10.0f * unit(random));
                // Delay lines cycle through 1 to 4, equal depth turns on every fifth step, and
                // delay times fall in [1, 30).
                curves.setDelayLinesCount(1 + n % 4);
                curves.setRightDepth(unit(random));
                curves.setEqualDepth(n % 5 == 0);
                display.setDelayTime(1.0f + 29.0f * unit(random));
            }
            // The last state the message thread must end up drawing.
            pad.setType(BiquadFilterType::HighPass);
            pad.setOrder(1);
        },
        [&]
        {
            pad.update();
            UITest::paintToImage(pad);
            curves.update();
            display.update();
            UITest::paintToImage(display);
        });
    // At least one tick must have run alongside the automation.
    EXPECT_GT(ticks, 0);

    // One tick after the last change draws the last values: nothing was left stale.
    pad.update();
    UITest::paintToImage(pad);
    auto& view = *pad.view;
    // The drawn path must equal one built afresh from both host parameters' current plain values.
    EXPECT_EQ(view.filterPath.toString(),
              view.drawFilterPath(XYControlView::plainValue(view.xHostParameter, 0.0f),
                                  XYControlView::plainValue(view.yHostParameter, 0.0f))
                  .toString());
    EXPECT_EQ(view.getType(), BiquadFilterType::HighPass);
    // The scroll stays within [0, period) after thousands of rate and line-count changes.
    EXPECT_GE(curves.getScroll(), 0.0f);
    EXPECT_LT(curves.getScroll(), curves.period());
}

TEST(ViewsStress, PadsFiltersAndCurvesUnderAutomation)
{
    using namespace UITest;
    UITest::ScopedMetrics metrics;
    Processor processor(peripheryTable());
    const auto p = [&processor](unsigned long id) { return processor.parameter(id); };
    XYMidiContainer pad(p(PadX), p(PadY), p(Hold), "Pad");
    DoubleFilterContainer filter({ p(CutoffA), p(ResonanceA), p(GainA), p(EnabledA) },
                                 { p(CutoffB), p(ResonanceB), p(GainB), p(EnabledB) }, "Filters");
    SimpleCurveContainer curve(p(Curve), "Curve", processor.display(Dots), p(Polarity));
    for (UIContainer* control : std::initializer_list<UIContainer*> { &pad, &filter, &curve })
    {
        metrics.hold(*control);
        control->setBounds(0, 0, 200, 160);
        control->attach(processor.treeState);
    }
    // Sixteen feedback values, matching the sixteen dots the other thread writes at n % 16.
    curve.setFeedbackValuesCount(16);

    // Nine ids, so n % 9 cycles through all of them; PadX and PadY are never automated.
    const unsigned long automated[] = { Hold, CutoffA, ResonanceA, GainA, EnabledA, CutoffB, EnabledB, Curve, Polarity };
    float* dots = processor.testKernel().feedback(Dots);
    const int ticks = UITest::tickDuringAutomation(
        [&]
        {
            std::mt19937 random(11);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            for (int n = 0; n < 3000; ++n)
            {
                processor.host(automated[n % 9])->setValueNotifyingHost(unit(random));
                // Alternates between the two filters with n % 2, a peak every third step and a low
                // pass otherwise.
                filter.setType(n % 2, n % 3 == 0 ? BiquadFilterType::Peak : BiquadFilterType::LowPass);
                // Dot values fall in [−1, 1).
                std::atomic_ref<float>(dots[n % 16]).store(2.0f * unit(random) - 1.0f);
            }
            // Ends with hold off, the state the checks after the run expect.
            processor.host(Hold)->setValueNotifyingHost(0.0f);
        },
        [&]
        {
            for (UIContainer* control : std::initializer_list<UIContainer*> { &pad, &filter, &curve })
            {
                control->update();
                UITest::paintToImage(*control);
            }
        });
    EXPECT_GT(ticks, 0);

    // The last hold change, recorded on the other thread, is applied at the next tick.
    pad.update();
    EXPECT_FALSE(pad.view->hold);
    // PadX was never automated, yet with hold off the view's x reads 0.5 and PadX's plain value
    // 50.
    EXPECT_EQ(pad.view->x.load(), 0.5f);
    EXPECT_NEAR(processor.plain(PadX), 50.0f, 1e-3);
    filter.update();
    UITest::paintToImage(filter);
    // The filter still has a path after the last tick.
    EXPECT_FALSE(filter.view->filterPath.isEmpty());
}
