// The waveshaper display: each curve read back from its path, the ripple, the shape amount
// held to where every curve is finite, and the drag of the three-parameter form.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/parameters/Parameter.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/PeripheryTestTable.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/WaveshaperViewContainer.h"

namespace
{
using namespace UITest;
using Algorithm = WaveshaperWindow::Algorithm;

class Waveshaper : public testing::Test
{
protected:
    Waveshaper()
    {
        // 320 pixels over 3.2 levels: X = 100 x + 160, Y = 160 - 100 y.
        metrics.hold(window);
        // 320 by 320, so 100 pixels stand for one level on each axis.
        window.setBounds(0, 0, 320, 320);
    }

    Parameter* parameter(unsigned long id) { return processor.parameter(id); }

    /** The drawn level at input i / 62.5 (i = -100..100). */
    float levelAt(int i)
    {
        const auto points = subPaths(window.curvePath).at(0).points;
        // Point 0 is the fixed start, so sample i sits at index i + 101; its X is 100 · i / 62.5 +
        // 160 = 1.6 i + 160, running from 0 to 320.
        return (160.0f - points.at(static_cast<std::size_t>(i + 101)).y) / 100.0f;
    }
    void draw(Algorithm algorithm, float shape = 1.0f, float ripple = 0.0f, float rippleFrequency = 0.0f)
    {
        window.algorithm = algorithm;
        // Reset to 1 before each drawing, so every case starts from the same amount whatever the
        // previous case left.
        window.shapeAmount = 1.0f;
        window.setValues(0.0f, ripple, rippleFrequency, shape);
        // Rebuilds curvePath, which levelAt and the tests read.
        window.buildCurve();
    }

    // Declared before window, so it exists when the constructor hands the window to hold.
    UITest::ScopedMetrics metrics;
    Processor processor { peripheryTable() };
    WaveshaperWindow window;
};
} // namespace

TEST_F(Waveshaper, EachCurveReadFromThePath)
{
    const struct
    {
        const char* name;
        Algorithm algorithm;
        float ripple;
        int i;
        float level;
    } cases[] = {
        { "hard clip plateau left", Algorithm::HardClip, 0, -100, -1.0f },
        { "hard clip diagonal", Algorithm::HardClip, 0, 50, 0.8f },
        { "hard clip plateau right", Algorithm::HardClip, 0, 100, 1.0f },
        { "hard clip ripple plateau", Algorithm::HardClip, 1, 100, 1.3f },
        { "soft clip at 0.8", Algorithm::SoftClip, 0, 50, 1.5f * (0.8f - 0.512f / 3.0f) },
        { "order 4 at 0", Algorithm::PolynomialOrder4, 0, 0, 1.0f },
        { "order 4 near -0.7071", Algorithm::PolynomialOrder4, 0, -44, -1.0f },
        { "order 4 near 0.7071", Algorithm::PolynomialOrder4, 0, 44, -1.0f },
        { "order 4 outside", Algorithm::PolynomialOrder4, 0, -80, 1.0f },
        { "order 3 outside", Algorithm::PolynomialOrder3, 0, -80, -1.0f },
        { "sinoid fold at the edge", Algorithm::SinoidFold, 0, 100, 0.5878f },
        { "power at the edge", Algorithm::Power, 0, 100, 1.1247f },
        { "power ignores the ripple", Algorithm::Power, 1, -100, -1.1247f },
        { "tanh at 1.6", Algorithm::HyperbolicTangent, 0, 100, 1.0f },
        { "sigmoid at 0", Algorithm::Sigmoid, 0, 0, 0.0f },
    };
    // Input is i / 62.5: i = 50 is 0.8, which hard clip passes through and soft clip turns into
    // 1.5 · (0.8 − 0.8³ / 3) ≈ 0.944; i = 100 is 1.6, the right edge.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        draw(c.algorithm, 1.0f, c.ripple);
        const auto points = subPaths(window.curvePath).at(0).points;
        // 201 samples for i = −100 to 100, plus the fixed first and last points.
        ASSERT_EQ(points.size(), 203u);
        // Y 260 and 60 are levels −1 and +1 under Y = 160 − 100 y, so every curve opens at −1 on
        // the left edge and closes at +1 on the right.
        EXPECT_EQ(points.front(), juce::Point<float>(0.0f, 260.0f));
        EXPECT_EQ(points.back(), juce::Point<float>(320.0f, 60.0f));
        EXPECT_NEAR(levelAt(c.i), c.level, 2e-3);
    }

    // The fold ends with a jump to +1 at the right edge.
    draw(Algorithm::SinoidFold);
    const auto points = subPaths(window.curvePath).at(0).points;
    EXPECT_EQ(points[201].x, 320.0f);
    // Larger Y is lower on screen: the last sample at X 320, level 0.5878, lies below the closing
    // point at +1.
    EXPECT_GT(points[201].y, points[202].y);

    // An algorithm outside the twelve draws nothing.
    window.algorithm = static_cast<Algorithm>(12);
    window.buildCurve();
    EXPECT_TRUE(window.curvePath.isEmpty());
}

TEST_F(Waveshaper, ShapeAmountsOutsideTheRangeDrawFiniteCurves)
{
    // Shapes below 0 and above 1, up to 1e30, each with all twelve algorithms, ripple 1 and ripple
    // frequency 3.
    for (float shape : { -1.0f, -0.05f, 1.0204082f, 1.5f, 2.0f, 1e30f })
        for (int a = 0; a <= 11; ++a)
        {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " algorithm " << a);
            draw(static_cast<Algorithm>(a), shape, 1.0f, 3.0f);
            // Whatever came in, shapeAmount ends up within [0, 1].
            EXPECT_GE(window.shapeAmount, 0.0f);
            EXPECT_LE(window.shapeAmount, 1.0f);
            const auto points = subPaths(window.curvePath).at(0).points;
            EXPECT_EQ(points.size(), 203u);
            for (const auto& p : points)
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    // Values that are no number are ignored.
    window.setValues(std::nanf(""), INFINITY, 0.0f, std::nanf(""));
    // offset keeps the 0 the last draw set and rippleAmount the 1, so the NaN and infinite
    // arguments changed neither.
    EXPECT_EQ(window.offset, 0.0f);
    EXPECT_EQ(window.rippleAmount, 1.0f);
}

TEST_F(Waveshaper, OnlyTheThreeParameterFormFollowsTheMouse)
{
    // The single-parameter form: no offset or bias parameters to drag.
    WaveshaperViewContainer display(parameter(ShapeDrive), "Shaper");
    metrics.hold(display);
    display.setBounds(0, 0, 200, 200);
    display.attach(processor.treeState);
    auto& shown = *display.window;
    EXPECT_FALSE(shown.isDraggable());
    // A left drag on it moves neither the offset nor the bias.
    shown.mouseDown(mouseAt(shown, 50, 50, leftButton()));
    shown.mouseDrag(mouseAt(shown, 150, 0, leftButton()));
    EXPECT_EQ(processor.plain(ShapeOffset), 0.0f);
    EXPECT_EQ(processor.plain(ShapeBias), 0.0f);
    juce::ignoreUnused(paintToImage(display));
    EXPECT_TRUE(shown.offsetPath.isEmpty());

    WaveshaperViewContainer shaper(parameter(ShapeDrive), parameter(ShapeOffset), parameter(ShapeBias), "Shaper");
    shaper.attach(processor.treeState);
    metrics.hold(shaper);
    shaper.setBounds(0, 0, 340, 340);
    // The window itself gets 320 by 320, so the fixture's scale of 100 pixels per level holds for
    // the drag.
    shaper.window->setBounds(0, 0, 320, 320);
    auto& w = *shaper.window;
    ASSERT_TRUE(w.isDraggable());
    w.mouseDown(mouseAt(w, 100, 100, leftButton()));
    w.mouseDrag(mouseAt(w, 200, 50, leftButton()));
    // 50 pixels up: half a level, 50 units; 100 pixels right: 0.5.
    EXPECT_NEAR(processor.plain(ShapeOffset), 50.0f, 1e-3);
    EXPECT_NEAR(processor.plain(ShapeBias), 0.5f, 1e-3);
    // A right-button drag back to the start leaves the bias at 0.5.
    w.mouseDrag(mouseAt(w, 100, 100, rightButton()));
    EXPECT_NEAR(processor.plain(ShapeBias), 0.5f, 1e-3);

    // With Asym1 and these values the offset path is drawn.
    shaper.setAlgorithm(Algorithm::Asym1);
    shaper.setValues(0.3f, 0.2f, 0.4f, 0.7f);
    juce::ignoreUnused(paintToImage(shaper));
    EXPECT_FALSE(w.offsetPath.isEmpty());
    saveScreenshot(paintToImage(shaper), "waveshaper");
}

TEST_F(Waveshaper, LevelsFarBeyondTheViewKeepThePathsFinite)
{
    WaveshaperViewContainer shaper(parameter(ShapeDrive), parameter(ShapeOffset), parameter(ShapeBias), "Shaper");
    shaper.attach(processor.treeState);
    metrics.hold(shaper);
    shaper.setBounds(0, 0, 340, 340);
    // Finite levels whose place on the screen is beyond any float: an offset and a ripple.
    shaper.setValues(1e38f, 1e38f, 0.0f, 1.0f);
    juce::ignoreUnused(paintToImage(shaper));
    auto& w = *shaper.window;
    ASSERT_FALSE(w.curvePath.isEmpty());
    // Every point of both paths must stay finite, not only the bounds.
    for (const juce::Path* path : { &w.curvePath, &w.offsetPath })
        for (const auto& sub : subPaths(*path))
            for (const auto& p : sub.points)
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << " " << p.y;
    // The curve's bounds stay finite too, even with levels far outside the view.
    EXPECT_TRUE(std::isfinite(w.curvePath.getBounds().getHeight()));
}
