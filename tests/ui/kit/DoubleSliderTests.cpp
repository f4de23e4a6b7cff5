// The two-handle range bar: the pitch scale, which handle (or the whole range) a press grabs,
// whole-range drags against the ends, drags past the view, the painted bands and texts, the
// right button, and a bar that is not attached.
#include <gtest/gtest.h>

#include "dsp/parameters/ParameterTemplates.h"
#include "ui/kit/DoubleSliderContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"

namespace
{
std::vector<UITest::Entry> bandTable()
{
    const ParameterTemplates t;
    return { { "LowCut", t.frequency, 20.0f }, { "HighCut", t.frequency, 20000.0f } };
}

struct Bar
{
    Bar() : slider(processor.parameter(0), processor.parameter(1), "Band")
    {
        metrics.hold(slider);
        slider.setBounds(0, 0, 220, 80);
        slider.attach(processor.treeState);
    }

    DoubleSliderView& view() { return *slider.view; }

    /** Both handles placed through the host parameters. */
    void place(float low, float high)
    {
        auto* l = processor.host(0);
        auto* h = processor.host(1);
        l->setValueNotifyingHost(l->convertTo0to1(DoubleSliderView::valueAt(low, *view().lowSettings)));
        h->setValueNotifyingHost(h->convertTo0to1(DoubleSliderView::valueAt(high, *view().highSettings)));
    }

    juce::MouseEvent at(float position, juce::ModifierKeys mods = UITest::leftButton())
    {
        return UITest::mouseAt(view(), position * static_cast<float>(view().getWidth()), 10.0f, mods);
    }

    UITest::ScopedMetrics metrics;
    UITest::Processor processor { bandTable() };
    DoubleSliderContainer slider;
};
} // namespace

TEST(DoubleSlider, TheGeometricMiddleSitsHalfWay)
{
    const XYControlView::ParameterSettings range { 20.0f, 20000.0f, "F" };
    EXPECT_NEAR(DoubleSliderView::location(632.46f, range), 0.5f, 1e-4f);
    EXPECT_NEAR(DoubleSliderView::valueAt(0.5f, range), 632.46f, 0.05f);
    EXPECT_NEAR(DoubleSliderView::location(20.0f, range), 0.0f, 1e-5f);
    EXPECT_NEAR(DoubleSliderView::valueAt(1.0f, range), 20000.0f, 1.0f);
}

TEST(DoubleSlider, APressGrabsTheNearerHandleOrTheWholeRange)
{
    Bar bar;
    const struct
    {
        float low, high, press;
        int mode;
    } cases[] = {
        { 0.3f, 0.7f, 0.5f, 2 },   // well inside: the range
        { 0.3f, 0.7f, 0.33f, 0 },  // inside, near the low handle
        { 0.3f, 0.7f, 0.68f, 1 },  // inside, near the high handle
        { 0.3f, 0.7f, 0.1f, 0 },   // outside, below
        { 0.3f, 0.7f, 0.95f, 1 },  // outside, above
        { 0.45f, 0.55f, 0.5f, 1 }, // between close handles: a tie takes the high one
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.press);
        bar.place(c.low, c.high);
        bar.view().mouseDown(bar.at(c.press));
        EXPECT_EQ(bar.view().dragMode, c.mode);
        bar.view().mouseUp(bar.at(c.press));
        EXPECT_EQ(bar.view().dragMode, 3);
    }
}

TEST(DoubleSlider, DragsMoveHandlesAndTheRangeStopsAtTheEnds)
{
    Bar bar;
    auto& view = bar.view();
    bar.place(0.3f, 0.7f);
    // The placing values taken first: they are no part of the drag's step.
    bar.processor.treeState.copyState();
    const int steps = bar.processor.undoManager.getUndoDescriptions().size();

    // The whole range against the left end: the low edge stops, the high one keeps moving.
    view.mouseDown(bar.at(0.5f));
    view.mouseDrag(bar.at(0.0f));
    view.mouseUp(bar.at(0.0f));
    EXPECT_EQ(view.lowPosition.load(), 0.0f);
    EXPECT_NEAR(view.highPosition.load(), 0.2f, 1e-5f);
    EXPECT_NEAR(bar.processor.plain(0), 20.0f, 0.01f);
    EXPECT_NEAR(bar.processor.plain(1), DoubleSliderView::valueAt(0.2f, *view.highSettings), 0.5f);
    bar.processor.treeState.copyState();
    UITest::pumpMessages(20);
    EXPECT_EQ(bar.processor.undoManager.getUndoDescriptions().size(), steps + 1);

    // The low handle past the high one, then the high handle past the view's edge: the host
    // keeps its range, the handle follows the pointer.
    view.mouseDown(bar.at(0.05f));
    view.mouseDrag(bar.at(0.5f));
    view.mouseUp(bar.at(0.5f));
    EXPECT_GT(view.lowPosition.load(), view.highPosition.load());
    bar.place(0.3f, 0.7f);
    view.mouseDown(bar.at(0.72f));
    EXPECT_EQ(view.dragMode, 1);
    view.mouseDrag(bar.at(1.2f));
    EXPECT_NEAR(bar.processor.plain(1), 20000.0f, 0.1f);
    view.mouseDrag(bar.at(1.3f));
    EXPECT_NEAR(view.highPosition.load(), 1.3f, 1e-5f);
    view.mouseUp(bar.at(1.3f));

    // Host changes move the handles back.
    bar.slider.update();
    bar.place(0.25f, 0.75f);
    EXPECT_NEAR(view.lowPosition.load(), 0.25f, 1e-3f);
    EXPECT_NEAR(view.highPosition.load(), 0.75f, 1e-3f);
}

TEST(DoubleSlider, PaintsBandsHandlesAndTheTwoFrequencies)
{
    Bar bar;
    bar.slider.setIsGrey(std::vector<bool> { false, false, true });
    bar.place(0.25f, 0.75f);
    bar.slider.update();
    const auto image = UITest::paintToImage(bar.slider);
    UITest::saveScreenshot(image, "double-slider");
    auto& view = bar.view();
    const auto pixel = [&](float position) {
        return image.getPixelAt(view.getX() + static_cast<int>(position * static_cast<float>(view.getWidth())),
                                view.getBottom() - 4);
    };
    EXPECT_TRUE(UITest::isColour(pixel(0.1f), Tolven::green, 10));
    EXPECT_TRUE(UITest::isColour(pixel(0.5f), Tolven::blue, 10));
    EXPECT_FALSE(UITest::isColour(pixel(0.9f), Tolven::red, 10)); // dimmed
    EXPECT_TRUE(pixel(0.9f).getAlpha() > 50);
    EXPECT_EQ(view.lowLabel->getText(), juce::String(juce::roundToInt(bar.processor.plain(0))) + " Hz");
    EXPECT_EQ(view.highLabel->getText(), juce::String(juce::roundToInt(bar.processor.plain(1))) + " Hz");
    EXPECT_NEAR(bar.processor.plain(1), 3556.6f, 1.0f);
}

TEST(DoubleSlider, TheRightButtonNamesBothParametersOnceAndMovesNothing)
{
    Bar bar;
    UITest::RecordingDelegate delegate;
    bar.slider.delegate = &delegate;
    bar.place(0.3f, 0.7f);
    const auto press = bar.at(0.32f, UITest::rightButton());
    // The container hears a press on itself twice (directly and as listener of itself).
    bar.slider.mouseDown(press.getEventRelativeTo(&bar.slider));
    bar.slider.mouseDown(press.getEventRelativeTo(&bar.slider));
    bar.view().mouseDown(press);
    bar.view().mouseDrag(bar.at(0.9f, UITest::rightButton()));
    bar.view().mouseUp(bar.at(0.9f, UITest::rightButton()));
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "LOW CUT");
    EXPECT_EQ(delegate.calls[0][1].name, "HIGH CUT");
    EXPECT_EQ(delegate.calls[0][1].parameter, bar.processor.parameter(1));
    EXPECT_NEAR(bar.view().lowPosition.load(), 0.3f, 1e-3f);
    EXPECT_NEAR(bar.view().highPosition.load(), 0.7f, 1e-3f);
}

TEST(DoubleSlider, AnUnattachedBarPaintsAndTakesPressesWithoutWriting)
{
    UITest::ScopedMetrics metrics;
    UITest::Processor processor(bandTable());
    DoubleSliderContainer slider(processor.parameter(0), processor.parameter(1), "Band");
    metrics.hold(slider);
    slider.setBounds(0, 0, 200, 60);
    juce::ignoreUnused(UITest::paintToImage(slider));
    slider.view->mouseDown(UITest::mouseAt(*slider.view, 50.0f, 10.0f, UITest::leftButton()));
    slider.view->mouseUp(UITest::mouseAt(*slider.view, 60.0f, 10.0f, UITest::leftButton()));
    EXPECT_EQ(processor.plain(0), 20.0f);

    DoubleSliderContainer none(nullptr, nullptr, "None");
    metrics.hold(none);
    none.attach(processor.treeState);
    none.setBounds(0, 0, 200, 60);
    none.view->mouseDown(UITest::mouseAt(*none.view, 50.0f, 10.0f, UITest::leftButton()));
    juce::ignoreUnused(UITest::paintToImage(none));
}
