// The curve editor (the sigmoid read back from its path, drags and double clicks, the dots'
// bound, the polarity) and the envelope editor (its outline, sliders and right click).
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/RadioContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/PeripheryTestTable.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/ADSRContainer.h"
#include "ui/views/ADSRShape.h"
#include "ui/views/SimpleCurveContainer.h"

namespace
{
using namespace UITest;

// Each case gets a fresh processor built from the periphery table and its own ScopedMetrics; the
// three helpers only forward an id to that processor, so ids are the table's own.
class CurveEditors : public testing::Test
{
protected:
    Parameter* parameter(unsigned long id) { return processor.parameter(id); }
    ParameterUI* display(unsigned long id) { return processor.display(id); }
    void set(unsigned long id, float plainValue) { processor.setPlain(id, plainValue); }

    UITest::ScopedMetrics metrics;
    Processor processor { peripheryTable() };
};

/** The drawn value (0..1, or -1..1 in negative mode) at sample i of a 100 x 100 curve. */
float drawnAt(const juce::Path& path, int i, bool negative)
{
    // Point 0 of the sub-path is the start corner, so sample i sits at index i + 1; plain mode
    // maps y 0..100 to 1..0 (y = 25 gives 0.75), negative mode maps it to 1..-1 (y = 50 gives 0).
    const float y = subPaths(path).at(0).points.at(static_cast<std::size_t>(i) + 1).y;
    return negative ? 1.0f - y / 50.0f : 1.0f - y / 100.0f;
}
} // namespace

TEST_F(CurveEditors, TheSigmoidReadFromThePath)
{
    const auto diagonal = SimpleCurveView::curvePath(0.0f, false, 100.0f, 100.0f);
    const auto points = subPaths(diagonal).at(0).points;
    // The start and end corners bracket the samples: 102 points running from the bottom-left to
    // the top-right of the 100 x 100 box.
    ASSERT_EQ(points.size(), 102u);
    EXPECT_EQ(points.front(), juce::Point<float>(0.0f, 100.0f));
    EXPECT_EQ(points.back(), juce::Point<float>(100.0f, 0.0f));
    // With k = 0 every ninth sample must lie on the diagonal, i / 100.
    for (int i = 0; i < 100; i += 9)
        EXPECT_NEAR(drawnAt(diagonal, i, false), static_cast<float>(i) / 100.0f, 1e-5) << i;

    // A positive k bends the curve below the diagonal (0.25 at the middle) and a negative one
    // above it (0.75).
    EXPECT_NEAR(drawnAt(SimpleCurveView::curvePath(0.5f, false, 100.0f, 100.0f), 50, false), 0.25f, 1e-5);
    EXPECT_NEAR(drawnAt(SimpleCurveView::curvePath(-0.5f, false, 100.0f, 100.0f), 50, false), 0.75f, 1e-5);

    // Negative mode: -1..1 on both axes, point-symmetric about the centre.
    const auto negative = SimpleCurveView::curvePath(0.6f, true, 100.0f, 100.0f);
    // The centre sample of a negative curve is 0, and samples i and 100 - i mirror each other in
    // sign.
    EXPECT_NEAR(drawnAt(negative, 50, true), 0.0f, 1e-5);
    for (int i = 1; i < 100; i += 7)
        EXPECT_NEAR(drawnAt(negative, i, true), -drawnAt(negative, 100 - i, true), 1e-5) << i;

    // At the ends of the range (and beyond) the shape stays inside (-1, 1): no 0/0.
    for (float k : { 1.0f, -1.0f, 3.0f, -3.0f, std::nanf("") })
    {
        // The trace names k, including NaN, in any failure.
        SCOPED_TRACE(k);
        for (bool negativeMode : { false, true })
        {
            const auto bent = subPaths(SimpleCurveView::curvePath(k, negativeMode, 100.0f, 100.0f)).at(0).points;
            for (const auto& p : bent)
                EXPECT_TRUE(std::isfinite(p.y));
        }
        // The bare functions are also checked at the ends, x = 1 and 0, not only through the drawn
        // path.
        EXPECT_TRUE(std::isfinite(SimpleCurveView::sigmoid(1.0f, k)));
        EXPECT_TRUE(std::isfinite(SimpleCurveView::invertSigmoid(0.0f, k)));
    }
}

TEST_F(CurveEditors, DiagonalDragAndDoubleClickWriteTheCurve)
{
    // Curve parameter, title, the Dots display for the dots and the Polarity parameter for the
    // switch.
    SimpleCurveContainer curve(parameter(Curve), "Curve", display(Dots), parameter(Polarity));
    metrics.hold(curve);
    curve.setBounds(0, 0, 140, 160);
    curve.attach(processor.treeState);
    auto& view = *curve.view;
    // The view is sized after the container so the drag arithmetic below works on a 100 x 100 box.
    view.setBounds(0, 0, 100, 100);
    ASSERT_NE(view.liveValue, nullptr);

    view.mouseDown(mouseAt(view, 50, 50, leftButton()));
    // The value follows the press-relative offset along the diagonal, (dx + dy) / 100: (60, 60)
    // gives (10 + 10) / 100 = 0.2.
    view.mouseDrag(mouseAt(view, 60, 60, leftButton()));
    // 20 pixels along the diagonal of half length 70.71: 0.2 up.
    EXPECT_NEAR(processor.plain(Curve), 0.2f, 1e-3);
    // Measured from the press at (50, 50), not the last drag: (-10 - 20) / 100 = -0.3.
    view.mouseDrag(mouseAt(view, 40, 30, leftButton()));
    EXPECT_NEAR(processor.plain(Curve), -0.3f, 1e-3);
    // (450 + 450) / 100 = 9 is clamped to the top of the range, 1.
    view.mouseDrag(mouseAt(view, 500, 500, leftButton()));
    EXPECT_EQ(processor.plain(Curve), 1.0f);
    // The right button writes nothing.
    view.mouseDrag(mouseAt(view, 0, 0, rightButton()));
    EXPECT_EQ(processor.plain(Curve), 1.0f);
    // A left double click resets the curve to 0 whatever the drag left.
    view.mouseDoubleClick(mouseAt(view, 0, 0, leftButton()));
    EXPECT_EQ(processor.plain(Curve), 0.0f);

    // A modulated value from the kernel shows the second curve and dots.
    set(Curve, 0.5f);
    // The kernel's feedback slot differs from the parameter's 0.5, so modulatedValue is read from
    // the kernel.
    LiveValues::store(processor.testKernel().feedback(Curve), 0.25f);
    auto* dots = processor.testKernel().feedback(Dots);
    // Four dots at 0, 0.25, 0.5 and 0.75; setFeedbackValuesCount tells the container how many
    // slots to read.
    for (int i = 0; i < 4; ++i)
        LiveValues::store(dots + i, 0.25f * static_cast<float>(i));
    curve.setFeedbackValuesCount(4);
    curve.update();
    EXPECT_NEAR(view.modulatedValue, -0.5f, 1e-6);
    saveScreenshot(paintToImage(curve), "curve-editor");
}

TEST_F(CurveEditors, DotsAreReadNoFurtherThanTheBufferOrSixteen)
{
    // FewDots has four readable slots and Dots sixteen; asking for 40 must read neither past the
    // buffer nor past 16 slots.
    for (const auto& [id, readable] : { std::pair { FewDots, 4 }, std::pair { Dots, 16 } })
    {
        SCOPED_TRACE(readable);
        SimpleCurveContainer curve(parameter(Curve), "Curve", display(id), nullptr);
        curve.attach(processor.treeState);
        auto* buffer = processor.testKernel().feedback(id);
        for (int i = 0; i < readable; ++i)
            LiveValues::store(buffer + i, 0.5f);
        curve.setFeedbackValuesCount(40);
        curve.update();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(curve.view->lastFeedbackValues[static_cast<std::size_t>(i)], i < readable ? 0.5f : 0.0f) << i;
    }
}

TEST_F(CurveEditors, APolarityGivenFromOutsideStays)
{
    SimpleCurveContainer curve(parameter(Curve), "Curve", nullptr, parameter(Polarity));
    metrics.hold(curve);
    curve.setBounds(0, 0, 140, 160);
    curve.attach(processor.treeState);
    // A polarity parameter produces a two-button switch, and its value 1 turns on the negative
    // curve.
    ASSERT_NE(curve.polaritySwitch, nullptr);
    EXPECT_EQ(curve.polaritySwitch->buttonsCount(), 2);
    EXPECT_FALSE(curve.view->getUseNegativeCurve());
    set(Polarity, 1.0f);
    EXPECT_TRUE(curve.view->getUseNegativeCurve());
    curve.update();
    saveScreenshot(paintToImage(curve), "curve-editor-bipolar");

    // Once the container is told the polarity directly, later host writes to Polarity no longer
    // change the view.
    curve.setUseNegativeCurve(false);
    set(Polarity, 0.0f);
    set(Polarity, 1.0f);
    EXPECT_FALSE(curve.view->getUseNegativeCurve());
}

TEST_F(CurveEditors, EnvelopeOutlineFollowsTheFirstFourSliders)
{
    // Attack, decay and release at 0 and sustain at 1: a rectangle a quarter wide.
    const auto rectangle = subPaths(ADSRShape::shapePath(0.0f, 0.0f, 1.0f, 0.0f, 200.0f, 80.0f)).at(0);
    EXPECT_TRUE(rectangle.closed);
    const std::vector<juce::Point<float>> corners { { 0, 80 }, { 0, 0 }, { 0, 0 }, { 50, 0 }, { 50, 80 } };
    EXPECT_EQ(rectangle.points, corners);

    // Attack is passed apart from the other four; the fifth, velocity, still gets a slider titled
    // VELOCITY.
    ADSRContainer envelope(parameter(Attack), { parameter(Decay), parameter(Sustain), parameter(Release),
                                                parameter(VelocityAmount) },
                           "Envelope");
    metrics.hold(envelope);
    envelope.setBounds(0, 0, 250, 150);
    envelope.attach(processor.treeState);
    envelope.resized();
    ASSERT_EQ(envelope.sliders.size(), 5u);
    EXPECT_EQ(envelope.sliders[4]->title, "VELOCITY");
    // The shape holds fractions of the slider ranges: Release set to 90 reads back as 0.9.
    EXPECT_NEAR(envelope.envelopeShape->attack, 0.2f, 1e-4);
    EXPECT_NEAR(envelope.envelopeShape->sustain, 0.6f, 1e-4);
    set(Release, 90.0f);
    // The release change reaches the shape only after pending messages are delivered.
    pumpMessages();
    EXPECT_NEAR(envelope.envelopeShape->release, 0.9f, 1e-4);
    saveScreenshot(paintToImage(envelope), "envelope-editor");

    RecordingDelegate delegate;
    envelope.delegate = &delegate;
    // Two right presses 300 ms apart, one near the left edge and one near the right, name Attack
    // and VelocityAmount respectively, so the right click names the slider under the pointer.
    const auto time = juce::Time::getCurrentTime();
    envelope.mouseDown(mouseAt(envelope, 10, 60, rightButton(), time));
    envelope.mouseDown(mouseAt(envelope, 240, 60, rightButton(), time + juce::RelativeTime::milliseconds(300)));
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "Attack");
    EXPECT_EQ(delegate.calls[1].at(0).name, "VelocityAmount");
    EXPECT_EQ(delegate.calls[1].at(0).parameter, parameter(VelocityAmount));
    envelope.delegate = nullptr;
}
