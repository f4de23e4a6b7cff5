// The sequencers and dynamics displays under automation: levels, curve modes, thresholds and
// live values change on another thread while the message thread ticks and paints. Built and
// run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <random>

#include "dsp/kernel/LiveValues.h"
#include "ui/support/GraphicViewTestSupport.h"
#include "ui/support/StressTestSupport.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/CompressorViewContainer.h"
#include "ui/views/CurveSequencerContainer.h"
#include "ui/views/MultibandCompressorContainer.h"
#include "ui/views/StepSequencerContainer.h"

// Two callbacks run together: the first writes 2000 rounds of random host values and live values,
// and the second updates and paints every container once per tick. The returned tick count must be
// above zero, which shows the paint side really ran during the writes.
TEST(GraphicViewsStress, AutomationOnAnotherThreadWhileTheEditorTicksAndPaints)
{
    using namespace GraphicViews;
    Fixture f;
    auto& processor = f.processor;
    CurveSequencerContainer curves(f.parameter(Level0), f.parameters(Level0 + 1, 31), "Curves");
    StepSequencerContainer steps(f.parameter(Step0), f.parameters(Step0 + 1, 7), "Steps");
    MultibandCompressorContainer bands(processor.display(BandLive), f.parameters(Band0, 12), "Bands");
    CompressorViewContainer single(processor.display(CompressorLive), f.parameter(Threshold),
                                   f.parameter(Ratio), "Comp");
    DoubleCompressorViewContainer twin(processor.display(PeakLive), f.parameter(Upper),
                                       f.parameter(Lower), "Twin");
    // Eight steps, matching the eight step parameters the automation cycles through with n % 8.
    steps.setSequencerLength(8);
    // One array lets the setup loop and the paint tick treat all five containers alike.
    UIContainer* controls[] = { &curves, &steps, &bands, &single, &twin };
    for (auto* control : controls)
    {
        control->attach(processor.treeState);
        f.metrics.hold(*control);
        control->setBounds(0, 0, 320, 160);
    }

    float* bandLive = processor.testKernel().feedback(BandLive);
    float* compressorLive = processor.testKernel().feedback(CompressorLive);
    const int ticks = UITest::tickDuringAutomation(
        [&]
        {
            // A fixed seed makes the sequence of written values the same on every run.
            std::mt19937 random(11);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            for (int n = 0; n < 2000; ++n)
            {
                // The moduli keep each index inside its group: 16 levels and curves, 8 steps, 12
                // bands, with Upper and Lower taking turns.
                processor.host(Level0 + static_cast<unsigned long>(n % 16))->setValueNotifyingHost(unit(random));
                processor.host(Curve0 + static_cast<unsigned long>(n % 16))->setValueNotifyingHost(unit(random));
                processor.host(Step0 + static_cast<unsigned long>(n % 8))->setValueNotifyingHost(unit(random));
                processor.host(Band0 + static_cast<unsigned long>(n % 12))->setValueNotifyingHost(unit(random));
                processor.host(n % 2 == 0 ? Upper : Lower)->setValueNotifyingHost(unit(random));
                // Live values go through LiveValues::store into the feedback buffers: six band
                // slots from -60 to 0 and five compressor slots from -40 to 0.
                LiveValues::store(bandLive + n % 6, -60.0f * unit(random));
                LiveValues::store(compressorLive + n % 5, -40.0f * unit(random));
            }
            // Written after the loop, these are the last values; the checks below expect level 3
            // at 0.25 and its step showing curve mode 2 after a curve value of 0.5.
            processor.host(Level0 + 3)->setValueNotifyingHost(0.25f);
            processor.host(Curve0 + 3)->setValueNotifyingHost(0.5f);
        },
        [&]
        {
            for (auto* control : controls)
            {
                // Update comes first so the paint draws the values pulled in during this tick.
                control->update();
                juce::ignoreUnused(UITest::paintToImage(*control));
            }
        });
    EXPECT_GT(ticks, 0);

    // One tick after the last change shows the last values.
    curves.update();
    EXPECT_FLOAT_EQ(curves.steps[3]->getValue(), 0.25f);
    EXPECT_EQ(curves.steps[3]->getCurveMode(), 2);
    EXPECT_EQ(curves.steps[3]->footer->curveMode.load(), 2);
}
