// The meters and LEDs: the level mapping, the bar's place in each orientation, the repaint
// on a stereo change, the LED's trigger and its decay, the LED layout, and views without a
// kernel buffer (or with a shorter one) that draw only their static picture.
#include <gtest/gtest.h>

#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/LEDContainer.h"
#include "ui/kit/PeakMeterContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"

namespace
{
/** Display entries with buffers of two floats and of one, and one without a buffer. */
std::vector<UITest::Entry> meterTable()
{
    return { { "Levels", {}, 0.0f, 2, true }, { "Single", {}, 0.0f, 1, true }, { "Bare", {}, 0.0f, 0, true } };
}

/** The view's column at x, top to bottom: true where the bar's colour is. */
int filledRows(const juce::Image& image, int x, juce::Colour colour)
{
    int rows = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        if (UITest::isColour(image.getPixelAt(x, y), colour, 10))
            ++rows;
    return rows;
}
} // namespace

TEST(PeakMeter, MapsDecibelAndLinearLevels)
{
    PeakMeterView view;
    const struct
    {
        float level;
        float expected;
    } decibels[] = { { 0.0f, 1.0f }, { 46.67f, 1.0f }, { 73.33f, 0.5f }, { 100.0f, 0.0f }, { 140.0f, 0.0f },
                     { std::nanf(""), 0.0f } };
    for (const auto& c : decibels)
    {
        SCOPED_TRACE(c.level);
        EXPECT_NEAR(view.levelFraction(c.level), c.expected, 1e-3f);
    }
    view.isDecibel = false;
    EXPECT_EQ(view.levelFraction(-0.5f), 0.0f);
    EXPECT_EQ(view.levelFraction(1.5f), 1.0f);
    view.isSymmetric = true;
    EXPECT_EQ(view.levelFraction(-0.5f), -0.5f);
}

TEST(PeakMeter, DrawsTheBarFromTheKernelBuffer)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor(meterTable());
    PeakMeterContainer meter(processor.display(0), "Level");
    metrics.hold(meter);
    meter.setMainColor(Tolven::orange);
    meter.attach(processor.treeState);
    meter.setUseMargins(false, false);
    meter.setDisplayTitle(false);
    meter.setBounds(0, 0, 50, 100);
    float* levels = processor.testKernel().feedback(0);
    const int x = 25;

    levels[0] = 73.33f;
    meter.update();
    auto image = UITest::paintToImage(*meter.view);
    UITest::saveScreenshot(image, "meter-half");
    EXPECT_NEAR(filledRows(image, x, Tolven::orange), 50, 1);
    EXPECT_TRUE(UITest::isColour(image.getPixelAt(x, 10), Tolven::orange, 10));

    meter.setIsUp(true);
    image = UITest::paintToImage(*meter.view);
    EXPECT_TRUE(UITest::isColour(image.getPixelAt(x, 90), Tolven::orange, 10));
    EXPECT_FALSE(UITest::isColour(image.getPixelAt(x, 10), Tolven::orange, 10));

    meter.setIsUp(false);
    meter.setIsDecibel(false);
    meter.setIsSymmetric(true);
    levels[0] = -0.5f;
    image = UITest::paintToImage(*meter.view);
    EXPECT_NEAR(filledRows(image, x, Tolven::orange), 25, 1);
    EXPECT_TRUE(UITest::isColour(image.getPixelAt(x, 60), Tolven::orange, 10));
    EXPECT_FALSE(UITest::isColour(image.getPixelAt(x, 40), Tolven::orange, 10));

    // A stereo switch repaints at the next tick although no level changed.
    const int pulses = meter.view->pulseCount;
    meter.update();
    meter.update();
    EXPECT_EQ(meter.view->pulseCount, pulses + 1);
    levels[1] = -1.0f; // the second channel's last value stays what it was
    meter.setIsStereo(true);
    meter.update();
    EXPECT_EQ(meter.view->pulseCount, pulses + 2);
}

TEST(PeakMeter, WithoutABufferOrWithTooFewFloatsDrawsOnlyTheBackground)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor(meterTable());
    for (ParameterUI* source : { static_cast<ParameterUI*>(nullptr), processor.display(2), processor.display(1) })
    {
        PeakMeterContainer meter(source, "Level");
        metrics.hold(meter);
        meter.setMainColor(Tolven::orange);
        meter.setIsStereo(true);
        meter.attach(processor.treeState);
        meter.setBounds(0, 0, 60, 100);
        if (source == processor.display(1))
            processor.testKernel().feedback(1)[0] = 0.0f; // full bar in channel 0 only
        meter.update();
        const auto image = UITest::paintToImage(*meter.view);
        const int rightBar = meter.view->getWidth() / 2 + 8;
        EXPECT_EQ(filledRows(image, rightBar, Tolven::orange), 0);
    }
}

TEST(LED, TriggerLightsOnceAndDecaysWhileTheBufferHoldsZero)
{
    UITest::Processor processor(meterTable());
    LEDContainer led(processor.display(0), "Led");
    led.setTrigMode(true);
    led.attach(processor.treeState);
    float* values = processor.testKernel().feedback(0);

    values[0] = 1.0f;
    const float expected[] = { 1.0f, 0.88f, 0.52f, 0.0f, 0.0f };
    for (float b : expected)
    {
        led.update();
        EXPECT_NEAR(led.view->brightness[0], b, 1e-3f);
        EXPECT_EQ(values[0], 0.0f);
    }
    // Direct mode follows the buffer.
    led.setTrigMode(false);
    values[0] = 0.25f;
    led.update();
    EXPECT_EQ(led.view->brightness[0], 0.25f);
    EXPECT_EQ(values[0], 0.25f);
}

TEST(LED, LaysOutItsLightsAndGuardsItsCount)
{
    UITest::Processor processor(meterTable());
    LEDContainer led(processor.display(1), "Led");
    led.setMainColor(Tolven::green);
    led.attach(processor.treeState);
    led.setLEDCount(3);
    led.view->setBounds(0, 0, 30, 90);
    led.view->brightness = { 1.0f, 0.0f, 1.0f };
    const auto image = UITest::paintToImage(*led.view);
    UITest::saveScreenshot(image, "leds");
    // 18 wide, centred in its 30 high cell.
    EXPECT_TRUE(UITest::isColour(image.getPixelAt(15, 15), Tolven::green, 10));
    EXPECT_EQ(image.getPixelAt(15, 4).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(4, 15).getAlpha(), 0);
    EXPECT_NEAR(image.getPixelAt(15, 45).getAlpha(), 102, 3); // at rest: alpha 0.4

    // Three lights on a one-float buffer read only the first.
    processor.testKernel().feedback(1)[0] = 0.5f;
    led.update();
    EXPECT_EQ(led.view->brightness, (std::vector<float> { 0.5f, 0.0f, 1.0f }));

    led.setLEDCount(-2);
    EXPECT_EQ(led.view->ledCount, 0);
    led.update();
    juce::ignoreUnused(UITest::paintToImage(*led.view));

    LEDContainer bare(processor.display(2), "Bare");
    bare.setTrigMode(true);
    bare.attach(processor.treeState);
    bare.setBounds(0, 0, 30, 30);
    bare.update();
    juce::ignoreUnused(UITest::paintToImage(bare));
    EXPECT_EQ(bare.view->values, nullptr);
}
