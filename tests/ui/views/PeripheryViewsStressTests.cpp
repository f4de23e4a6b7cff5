// The sample editor, firefly and wavetable displays under automation: parameter changes and
// live values arrive on another thread while the message thread ticks and paints. Built and
// run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/StressTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/FireflyViewContainer.h"
#include "ui/views/SampleViewContainer.h"
#include "ui/views/WavetableViewContainer.h"

// The sample, firefly and wavetable containers share one test processor. 3000 rounds of random
// playback values and live values run against ticks that update and paint all three, and the final
// writes after the loop are checked once the threads are done.
TEST(PeripheryViewsStress, AutomationAndLiveValuesWhileTheEditorTicks)
{
    UITest::ScopedMetrics metrics;
    const ParameterTemplates t;
    // A plain template with a range of -100 to 100, used only for WaveShape.
    ParameterTemplate shape;
    shape.min = -100.0f;
    shape.max = 100.0f;
    // Entries are numbered in table order: 0 to 7 are the sample playback parameters, 8 is
    // Firefly, 9 is WavePosition and 10 is WaveShape. The ids used below rely on this order.
    UITest::Processor processor({
        { "SampleReverse", t.onOff, 0.0f },
        { "SampleGain", t.bipolarDecibels, 0.0f },
        { "SampleStart", t.percent, 10.0f },
        { "SampleEnd", t.percent, 90.0f },
        { "SampleLoopStart", t.percent, 50.0f },
        { "SampleMode", t.integerZeroToFive, 0.0f },
        { "SampleLoop", t.onOff, 1.0f },
        { "SampleCrossfade", t.percent, 100.0f },
        { "Firefly", {}, 0.0f, 4, true },
        { "WavePosition", t.percent, 0.0f, 1 },
        { "WaveShape", shape, 0.0f, 1 },
    });
    std::vector<Parameter*> playback;
    for (unsigned long id = 0; id < 8; ++id)
        playback.push_back(processor.parameter(id));
    SampleViewContainer sample(nullptr, playback, "Sample");
    metrics.hold(sample);
    sample.setBounds(0, 0, 300, 120);
    sample.attach(processor.treeState);
    // One mono channel of 2000 frames, all 0.25, so the sample view has data to draw.
    std::vector<float> channel(2000, 0.25f);
    float* channels[1] = { channel.data() };
    sample.updateSampleBuf(channels, 1, 2000);

    FireflyViewContainer firefly(processor.display(8), "Firefly");
    metrics.hold(firefly);
    firefly.setBounds(0, 0, 200, 100);
    firefly.attach(processor.treeState);
    WavetableViewContainer wavetable(processor.parameter(9), processor.parameter(10), "Table");
    metrics.hold(wavetable);
    wavetable.setBounds(0, 0, 200, 150);
    wavetable.attach(processor.treeState);
    // Four frames of 400 values. The frame count and both flags are passed by address, so they
    // stay in scope for the whole test.
    std::vector<float> table(400 * 4, 0.5f);
    int frames = 4;
    bool reload = true;
    bool mode = true;
    wavetable.setWavetableData(table.data(), &frames, &reload, &mode);

    float* fireflyBuffer = processor.testKernel().feedback(8);
    float* livePosition = processor.testKernel().feedback(9);
    // The automation writes through these pointers, so the test stops before it starts if either
    // one is missing.
    ASSERT_NE(fireflyBuffer, nullptr);
    ASSERT_NE(livePosition, nullptr);
    const int ticks = UITest::tickDuringAutomation(
        [&]
        {
            std::mt19937 random(11);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            for (int n = 0; n < 3000; ++n)
            {
                processor.host(static_cast<unsigned long>(n % 8))->setValueNotifyingHost(unit(random));
                for (int k = 0; k < 4; ++k)
                    LiveValues::store(fireflyBuffer + k, k < 2 ? unit(random) : 100.0f + 900.0f * unit(random));
                LiveValues::store(livePosition, unit(random));
            }
            // The last values the message thread must end up showing.
            processor.host(2)->setValueNotifyingHost(0.3f);
            LiveValues::store(fireflyBuffer + 2, 440.0f);
        },
        [&]
        {
            sample.update();
            firefly.update();
            wavetable.update();
            UITest::paintToImage(sample);
            UITest::paintToImage(firefly);
            UITest::paintToImage(wavetable);
        });
    EXPECT_GT(ticks, 0);

    // One more tick on this thread pulls in the last writes before the checks.
    sample.update();
    firefly.update();
    EXPECT_FLOAT_EQ(sample.view->window->controlView->cursors[0]->position, 0.3f);
    EXPECT_EQ(firefly.leftLabel->getText(), FireflyViewContainer::frequencyText(440.0f));
}
