// The modulation display: the waves against their formula, the scroll stepped frame by frame
// (pause, rate changes, hours of running), the background tint and the container's hand-offs.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/Tolven.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/MultiOscilloscopeContainer.h"

namespace
{
constexpr float pi = 3.1415927f;

using UITest::RecordingDelegate;

/** The display at 350 x 100 (no margins), its frames stepped by the test. */
class ModulationDisplay : public testing::Test
{
protected:
    ModulationDisplay()
    {
        container.setUseMargins(false, false);
        metrics.hold(container);
        container.setBounds(0, 0, 350, 100);
        display.setFrameStep([this] { return step; });
    }

    /** n frames of step milliseconds. */
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            display.update();
    }

    /** The drawn y of point i of the wave of channel c and line j (of lines). */
    float expectedY(int c, int j, int lines, float depth, int i) const
    {
        const float phase0 = 2.0f * pi * (-(display.width.load() * static_cast<float>(c) * 0.5f)
                                          - (display.offset.load() * static_cast<float>(j) * 0.5f)
                                                / static_cast<float>(lines));
        return 50.0f
               + std::sin((static_cast<float>(i) - display.getScroll()) * (4.0f * pi / 70.0f) + phase0) * 50.0f
                     * depth;
    }

    static juce::String asText(const std::vector<juce::Path>& paths)
    {
        juce::String text;
        for (const auto& p : paths)
            text << p.toString() << "\n";
        return text;
    }

    UITest::ScopedMetrics metrics;
    ParameterUI entry { 5, "Oscilloscope", 2 };
    MultiOscilloscopeContainer container { &entry, "" };
    MultiCurvesComponent& display = *container.curvesComponent;
    double step = 20.0;
};
} // namespace

TEST_F(ModulationDisplay, EightOpenWavesOfSeventyThreePointsFollowTheFormula)
{
    ASSERT_EQ(display.getBounds(), juce::Rectangle<int>(0, 0, 350, 100));
    EXPECT_EQ(display.halfHeight, 50.0f);
    EXPECT_EQ(display.xStep, 5.0f);
    frames(7);
    const auto paths = display.wavePaths();
    ASSERT_EQ(paths.size(), 8u);

    // Drawing order: right channel (1) first, within a channel the last line first.
    std::size_t index = 0;
    for (int c = 1; c >= 0; --c)
        for (int j = 3; j >= 0; --j)
        {
            SCOPED_TRACE(testing::Message() << "channel " << c << " line " << j);
            const auto parts = UITest::subPaths(paths[index++]);
            ASSERT_EQ(parts.size(), 1u);
            EXPECT_FALSE(parts[0].closed);
            const auto& points = parts[0].points;
            ASSERT_EQ(points.size(), 73u);
            EXPECT_EQ(points.front(), juce::Point<float>(0.0f, 50.0f));
            EXPECT_EQ(points.back(), juce::Point<float>(350.0f, 50.0f));
            const float depth = c == 1 ? 1.0f : 0.4f;
            for (int i : { 0, 13, 35, 70 })
            {
                EXPECT_EQ(points[static_cast<std::size_t>(i) + 1].x, 5.0f * static_cast<float>(i));
                EXPECT_NEAR(points[static_cast<std::size_t>(i) + 1].y, expectedY(c, j, 4, depth, i), 1e-3f) << i;
            }
        }

    // Equal depths draw the left channel with the right depth and keep the left depth stored.
    display.setEqualDepth(true);
    const auto equal = UITest::subPaths(display.wavePaths()[7])[0].points;
    EXPECT_NEAR(equal[11].y, expectedY(0, 0, 4, 1.0f, 10), 1e-3f);
    EXPECT_EQ(display.leftDepth.load(), 0.4f);
    display.setEqualDepth(false);
    EXPECT_NEAR(UITest::subPaths(display.wavePaths()[7])[0].points[11].y, expectedY(0, 0, 4, 0.4f, 10), 1e-3f);

    // One line per channel: no spread between lines.
    display.setDelayLinesCount(1);
    const auto single = display.wavePaths();
    ASSERT_EQ(single.size(), 2u);
    EXPECT_NEAR(UITest::subPaths(single[1])[0].points[1].y, expectedY(0, 0, 1, 0.4f, 0), 1e-3f);

    // More lines than colours: the four that have one.
    display.setDelayLinesCount(6);
    EXPECT_EQ(display.wavePaths().size(), 8u);
    UITest::paintToImage(display);
}

TEST_F(ModulationDisplay, ScrollAdvancesByTheRateFrameByFrame)
{
    EXPECT_EQ(display.getScroll(), 0.0f);
    frames(50); // 1000 ms
    EXPECT_NEAR(display.getScroll(), 29.81f, 0.005f);
    // Each wave has moved T points to the right: point i now shows what point i - T showed.
    const float moved = display.getScroll();
    EXPECT_NEAR(moved / display.period(), 0.85f, 0.005f);

    // Paused: the scroll stands, frames still paint; a second press resumes from there.
    display.mouseDown(UITest::mouseAt(display, 10, 10, UITest::leftButton()));
    frames(30);
    EXPECT_EQ(display.getScroll(), moved);
    display.mouseDown(UITest::mouseAt(display, 10, 10, UITest::rightButton()));
    EXPECT_FALSE(display.paused);
    frames(1);
    EXPECT_NEAR(display.getScroll(), moved + 20.0f * std::sqrt(5.0f) / 30.0f * 0.4f, 1e-4f);

    // Rate 0 stands still without pausing; four times the rate scrolls twice as fast.
    const float before = display.getScroll();
    display.setRate(0.0f);
    frames(10);
    EXPECT_EQ(display.getScroll(), before);
    display.setRate(1.0f);
    display.advance(3.0);
    const float slow = display.getScroll() - before;
    display.setRate(4.0f);
    display.advance(3.0);
    EXPECT_NEAR(display.getScroll() - before - slow, 2.0f * slow, 1e-4f);
}

TEST_F(ModulationDisplay, RateChangeMovesNoWave)
{
    frames(37);
    const auto before = asText(display.wavePaths());
    display.setRate(9.5f);
    EXPECT_EQ(asText(display.wavePaths()), before);
    display.setRate(0.025f);
    EXPECT_EQ(asText(display.wavePaths()), before);
    // From the next frame on, the new rate's speed.
    const float t = display.getScroll();
    frames(1);
    EXPECT_NEAR(display.getScroll() - t, 20.0f * std::sqrt(0.025f) / 30.0f * 0.4f, 1e-5f);
}

TEST_F(ModulationDisplay, StepsStayEvenAfterHoursOfRunning)
{
    step = 1000.0 / 60.0;
    const float expected = static_cast<float>(step * std::sqrt(5.0) / 30.0 * 0.4);
    const auto nextStep = [&]
    {
        const float t = display.getScroll();
        frames(1);
        float moved = display.getScroll() - t;
        if (moved < 0.0f)
            moved += display.period();
        return moved;
    };
    EXPECT_NEAR(nextStep(), expected, 1e-4f);
    frames(60 * 60 * 60 * 3); // three hours at 60 frames per second
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_GE(display.getScroll(), 0.0f);
        ASSERT_LT(display.getScroll(), display.period());
        ASSERT_NEAR(nextStep(), expected, 1e-4f) << i;
    }
}

TEST_F(ModulationDisplay, BackgroundTintStaysInRangeForEveryDelayTime)
{
    const auto base = Tolven::blue.darker(0.4f);
    struct Case
    {
        float delay;
        juce::Colour colour;
    };
    const Case cases[] = {
        { 30.0f, base.withAlpha(0.05f) },
        { 40.0f, base.withAlpha(0.05f) },
        { 35.0f, base.withAlpha(0.05f) },
        { std::nanf(""), base.withAlpha(0.05f) },
        { 15.0f, base.brighter(1.5f).withAlpha(0.05f) },
        { 1.0f, base.brighter(2.9f).withAlpha(0.05f) },
        { -100.0f, base.brighter(2.9f).withAlpha(0.05f) },
    };
    for (const auto& c : cases)
    {
        container.setDelayTime(c.delay);
        EXPECT_EQ(display.backgroundColour().getARGB(), c.colour.getARGB()) << c.delay;
    }
}

TEST_F(ModulationDisplay, NoLinesDrawOnlyBackgroundAndOutline)
{
    display.setDelayLinesCount(0);
    EXPECT_TRUE(display.wavePaths().empty());
    const auto image = UITest::paintToImage(display);
    const auto background = display.backgroundColour();
    for (int x = 5; x < 345; x += 17)
        for (int y = 5; y < 95; y += 9)
            ASSERT_EQ(image.getPixelAt(x, y).getARGB(), image.getPixelAt(5, 5).getARGB()) << x << ", " << y;
    EXPECT_NEAR(image.getPixelAt(5, 5).getAlpha(), background.getAlpha(), 1);
    EXPECT_EQ(image.getPixelAt(0, 50).getARGB(), juce::Colours::white.getARGB());

    display.setDelayLinesCount(4);
    frames(12);
    const auto waves = UITest::paintToImage(display);
    UITest::saveScreenshot(waves, "modulation-display");
    // The waves cross the middle row in colour.
    int coloured = 0;
    for (int x = 2; x < 348; ++x)
        coloured += waves.getPixelAt(x, 50).getAlpha() > 128 ? 1 : 0;
    EXPECT_GT(coloured, 10);
}

TEST_F(ModulationDisplay, SettersFromAnyThreadAndTheContainersTick)
{
    std::thread([&] {
        display.initCurves(2, 0.1f, 0.2f, 0.3f, 0.25f, true, 0.7f, 3.0f);
        container.setDelayTime(12.0f);
    }).join();
    EXPECT_EQ(display.delayLinesCount.load(), 2);
    EXPECT_EQ(display.offset.load(), 0.1f);
    EXPECT_EQ(display.width.load(), 0.2f);
    EXPECT_EQ(display.rightDepth.load(), 0.3f);
    EXPECT_EQ(display.leftDepth.load(), 0.25f);
    EXPECT_TRUE(display.equalDepth.load());
    EXPECT_EQ(display.feedback.load(), 0.7f);
    EXPECT_EQ(display.rate.load(), 3.0f);
    EXPECT_NEAR(display.strokeWidth(), 1.7f * metrics.get().getLineWidth(), 1e-6f);

    // A new delay time marks the container once; the same value does not.
    EXPECT_TRUE(container.dirty.load());
    container.update();
    EXPECT_FALSE(container.dirty.load());
    container.setDelayTime(12.0f);
    EXPECT_FALSE(container.dirty.load());
    container.setDelayTime(std::nanf(""));
    EXPECT_TRUE(container.dirty.load());
    EXPECT_TRUE(container.needsUpdate);
}

TEST_F(ModulationDisplay, RightPressPausesAndReachesTheEditorWithoutAParameter)
{
    RecordingDelegate delegate;
    container.delegate = &delegate;
    const auto press = UITest::mouseAt(display, 20, 20, UITest::rightButton(), juce::Time::getCurrentTime(), &display);
    display.mouseDown(press);
    container.mouseDown(press);
    EXPECT_TRUE(display.paused);
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 1u);
    EXPECT_EQ(delegate.calls[0][0].name, "OSCILLOSCOPE");
    EXPECT_EQ(delegate.calls[0][0].parameter, nullptr);
}
