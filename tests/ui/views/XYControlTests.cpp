// The pad base: drags and releases written to both host parameters, host changes moving the
// position with the same mapping as attach, right clicks handed over as two records, the face.
#include <gtest/gtest.h>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/XYControlContainer.h"

namespace
{
using Pad = XYControlContainer<XYControlView>;

using UITest::RecordingDelegate;

/** A pad over DryWet (0..100, X) and Gain (-24..24 dB, Y), attached, its view 100 x 100. */
class XYPad : public testing::Test
{
protected:
    XYPad()
    {
        metrics.hold(pad);
        pad.setBounds(0, 0, 170, 180);
        pad.attach(processor.treeState);
        pad.view->setBounds(0, 0, 100, 100);
    }

    Parameter* parameter(unsigned long id) { return processor.parameter(id); }
    float mix() { return processor.plain(UITest::Mix); }
    float gain() { return processor.plain(UITest::Gain); }

    UITest::ScopedMetrics metrics;
    UITest::Processor processor;
    Pad pad { parameter(UITest::Mix), parameter(UITest::Gain), "Pad" };
    XYControlView& view = *pad.view;
};
} // namespace

TEST_F(XYPad, PressAndDragWriteBothParametersPinnedToTheEdges)
{
    struct Case
    {
        float px, py, mix, gain;
    };
    const Case cases[] = {
        { 50, 50, 50, 0 },    { 25, 75, 25, -12 },  { 0, 0, 0, 24 },     { 100, 100, 100, -24 },
        { -30, 40, 0, 4.8f }, { 140, 40, 100, 4.8f }, { 60, -20, 60, 24 }, { 60, 160, 60, -24 },
    };
    view.setHold(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "press at " << c.px << ", " << c.py);
        view.mouseDown(UITest::mouseAt(view, c.px, c.py, UITest::leftButton()));
        EXPECT_TRUE(view.isDragging);
        EXPECT_NEAR(mix(), c.mix, 1e-3);
        EXPECT_NEAR(gain(), c.gain, 1e-3);
        view.mouseUp(UITest::mouseAt(view, c.px, c.py, UITest::leftButton()));

        // The same point reached by a drag from the centre.
        view.mouseDown(UITest::mouseAt(view, 50, 50, UITest::leftButton()));
        view.mouseDrag(UITest::mouseAt(view, c.px, c.py, UITest::leftButton()));
        EXPECT_NEAR(mix(), c.mix, 1e-3);
        EXPECT_NEAR(gain(), c.gain, 1e-3);
        EXPECT_NEAR(view.x.load(), c.mix / 100.0f, 1e-6);
        view.mouseUp(UITest::mouseAt(view, c.px, c.py, UITest::leftButton()));
    }

    // Held past an edge, the drag repeats its value: the host hears it once.
    UITest::ParameterWatch watch(*processor.host(UITest::Mix));
    view.mouseDown(UITest::mouseAt(view, 140, 40, UITest::leftButton()));
    view.mouseDrag(UITest::mouseAt(view, 160, 40, UITest::leftButton()));
    view.mouseDrag(UITest::mouseAt(view, 200, 45, UITest::leftButton()));
    EXPECT_EQ(watch.changes, 1);
    view.mouseUp(UITest::mouseAt(view, 200, 45, UITest::leftButton()));
}

TEST_F(XYPad, RightButtonWritesNothingAndReleaseReturnsOnlyWithoutHold)
{
    const float mixBefore = mix();
    const float gainBefore = gain();
    view.mouseDown(UITest::mouseAt(view, 80, 10, UITest::rightButton()));
    view.mouseDrag(UITest::mouseAt(view, 90, 20, UITest::rightButton()));
    EXPECT_FALSE(view.isDragging);
    view.mouseUp(UITest::mouseAt(view, 90, 20, UITest::rightButton()));
    EXPECT_EQ(mix(), mixBefore);
    EXPECT_EQ(gain(), gainBefore);

    // Without hold a release returns to the rest position (0, 0): both minima.
    view.mouseDown(UITest::mouseAt(view, 80, 10, UITest::leftButton()));
    EXPECT_NEAR(mix(), 80.0f, 1e-3);
    view.mouseUp(UITest::mouseAt(view, 80, 10, UITest::leftButton()));
    EXPECT_FALSE(view.isDragging);
    EXPECT_EQ(mix(), 0.0f);
    EXPECT_EQ(gain(), -24.0f);

    // A right release during a left drag ends the drag where it is.
    view.mouseDown(UITest::mouseAt(view, 30, 50, UITest::leftButton()));
    view.mouseUp(UITest::mouseAt(view, 30, 50, UITest::rightButton()));
    EXPECT_FALSE(view.isDragging);
    EXPECT_NEAR(mix(), 30.0f, 1e-3);

    // With hold the release keeps the drag's values; setHold(true) writes nothing,
    // setHold(false) writes the rest position at once.
    view.setHold(true);
    view.mouseDown(UITest::mouseAt(view, 70, 25, UITest::leftButton()));
    view.mouseUp(UITest::mouseAt(view, 70, 25, UITest::leftButton()));
    EXPECT_NEAR(mix(), 70.0f, 1e-3);
    EXPECT_NEAR(gain(), 12.0f, 1e-3);
    view.setHold(true);
    EXPECT_NEAR(mix(), 70.0f, 1e-3);
    view.setHold(false);
    EXPECT_EQ(mix(), 0.0f);
    EXPECT_EQ(gain(), -24.0f);
    EXPECT_EQ(view.x.load(), 0.0f);
}

TEST_F(XYPad, PressOpensANewUndoStep)
{
    view.setHold(true);
    // The tree takes the host values on its timer; the flushes stand for its ticks.
    view.mouseDown(UITest::mouseAt(view, 20, 50, UITest::leftButton()));
    view.mouseUp(UITest::mouseAt(view, 20, 50, UITest::leftButton()));
    processor.getCurrentTreeState();
    view.mouseDown(UITest::mouseAt(view, 60, 50, UITest::leftButton()));
    view.mouseDrag(UITest::mouseAt(view, 70, 50, UITest::leftButton()));
    view.mouseUp(UITest::mouseAt(view, 70, 50, UITest::leftButton()));
    processor.getCurrentTreeState();
    ASSERT_TRUE(processor.undo());
    EXPECT_NEAR(mix(), 20.0f, 1e-3);
}

TEST_F(XYPad, ADragWithoutItsReleaseEndsItsGesturesAtTheNextPressOrWhenThePadGoes)
{
    view.setHold(true);
    const auto down = [this](float px) { view.mouseDown(UITest::mouseAt(view, px, 50, UITest::leftButton())); };
    const auto drag = [this](float px) { view.mouseDrag(UITest::mouseAt(view, px, 50, UITest::leftButton())); };
    {
        UITest::ParameterWatch watch(*processor.host(UITest::Mix));
        down(20);
        drag(30);
        EXPECT_EQ(watch.gesturesBegun, 1);
        EXPECT_EQ(watch.gesturesEnded, 0);
        // The release never came (the pointer was lost): the next press ends the drag first.
        down(60);
        EXPECT_EQ(watch.gesturesBegun, 2);
        EXPECT_EQ(watch.gesturesEnded, 1);
        view.mouseUp(UITest::mouseAt(view, 60, 50, UITest::leftButton()));
        EXPECT_EQ(watch.gesturesEnded, 2);
        EXPECT_EQ(watch.changes, 3);
    }

    // A pad taken away in the middle of a drag ends its gestures.
    UITest::ParameterWatch watch(*processor.host(UITest::Gain));
    {
        Pad gone(parameter(UITest::Mix), parameter(UITest::Gain), "Gone");
        gone.setBounds(0, 0, 170, 180);
        gone.attach(processor.treeState);
        gone.view->setBounds(0, 0, 100, 100);
        gone.view->mouseDown(UITest::mouseAt(*gone.view, 10, 90, UITest::leftButton()));
        EXPECT_EQ(watch.gesturesBegun, 1);
        EXPECT_EQ(watch.gesturesEnded, 0);
    }
    EXPECT_EQ(watch.gesturesEnded, 1);
}

TEST_F(XYPad, HostChangesMoveThePositionWithTheMappingOfAttach)
{
    // A skewed axis: the filter frequency, 20..20000 Hz on a pitch curve for the host (which
    // also rounds its normalised values to a grid).
    Pad skewed(parameter(UITest::Cutoff), parameter(UITest::Gain), "");
    skewed.attach(processor.treeState);
    auto& v = *skewed.view;
    auto* cutoff = dynamic_cast<juce::AudioParameterFloat*>(processor.host(UITest::Cutoff));
    const auto linear = [cutoff] { return (cutoff->get() - 20.0f) / 19980.0f; };
    const float atAttach = v.x.load();
    EXPECT_NEAR(atAttach, (1000.0f - 20.0f) / 19980.0f, 1e-6);

    // The first host change, to about the same frequency, leaves the dot about where it was
    // (the host's pitch normalisation would have put it at 0.57).
    v.needsRepaint = false;
    cutoff->setValueNotifyingHost(cutoff->convertTo0to1(1000.0f));
    EXPECT_NEAR(v.x.load(), linear(), 1e-6);
    EXPECT_NEAR(v.x.load(), atAttach, 1e-3);
    cutoff->setValueNotifyingHost(cutoff->convertTo0to1(5000.0f));
    EXPECT_NEAR(v.x.load(), linear(), 1e-6);
    EXPECT_TRUE(v.needsRepaint.load());

    // The repaint waits for the editor's tick.
    skewed.update();
    EXPECT_FALSE(v.needsRepaint.load());

    auto* gainHost = processor.host(UITest::Gain);
    gainHost->setValueNotifyingHost(gainHost->convertTo0to1(12.0f));
    EXPECT_NEAR(v.y.load(), 0.75f, 1e-6);
    EXPECT_NEAR(view.y.load(), 0.75f, 1e-6);
}

TEST_F(XYPad, SteppedAndSwitchAxesAreReadAndWrittenLikeAnyOther)
{
    // Host parameters of other kinds than float: an integer count 1..4 (X) and an on/off (Y).
    Pad stepped(parameter(UITest::Voices), parameter(UITest::Enabled), "");
    metrics.hold(stepped);
    stepped.attach(processor.treeState);
    auto& v = *stepped.view;
    v.setBounds(0, 0, 90, 90);
    v.setHold(true);
    EXPECT_NEAR(v.x.load(), 1.0f / 3.0f, 1e-6) << "the default 2 of 1..4";
    EXPECT_EQ(v.y.load(), 0.0f);

    v.mouseDown(UITest::mouseAt(v, 90, 0, UITest::leftButton()));
    EXPECT_EQ(processor.plain(UITest::Voices), 4.0f);
    EXPECT_EQ(processor.plain(UITest::Enabled), 1.0f);
    v.mouseDrag(UITest::mouseAt(v, 30, 90, UITest::leftButton()));
    EXPECT_EQ(processor.plain(UITest::Voices), 2.0f);
    EXPECT_EQ(processor.plain(UITest::Enabled), 0.0f);
    v.mouseUp(UITest::mouseAt(v, 30, 90, UITest::leftButton()));
}

TEST_F(XYPad, RightClickHandsBothAxesOnceEach)
{
    RecordingDelegate delegate;
    pad.delegate = &delegate;
    const auto time = juce::Time::getCurrentTime();
    // On the view the container hears the press as listener; on its own area twice.
    pad.mouseDown(UITest::mouseAt(view, 10, 10, UITest::rightButton(), time, &view));
    pad.mouseDown(UITest::mouseAt(pad, 2, 2, UITest::rightButton(), time + juce::RelativeTime::milliseconds(300)));
    pad.mouseDown(UITest::mouseAt(pad, 2, 2, UITest::rightButton(), time + juce::RelativeTime::milliseconds(300)));
    pad.mouseDown(UITest::mouseAt(pad, 2, 2, UITest::leftButton(), time + juce::RelativeTime::milliseconds(600)));
    ASSERT_EQ(delegate.calls.size(), 2u);
    for (const auto& call : delegate.calls)
    {
        ASSERT_EQ(call.size(), 2u);
        EXPECT_EQ(call[0].name, "DRY WET");
        EXPECT_EQ(call[0].parameter, parameter(UITest::Mix));
        EXPECT_EQ(call[1].name, "GAIN");
        EXPECT_EQ(call[1].parameter, parameter(UITest::Gain));
    }
}

TEST_F(XYPad, ViewSitsBelowTheTitleInsideTheMargins)
{
    pad.resized();
    const float m = metrics.get().getHorizontalMargin();
    const float vm = metrics.get().getVerticalMargin();
    const float label = pad.getLabelHeight();
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(static_cast<int>(m), static_cast<int>(vm + label),
                                                     static_cast<int>(170.0f - 2.0f * m),
                                                     static_cast<int>(180.0f - 2.0f * vm - label)));
    EXPECT_EQ(view.xLiveValue, nullptr);
    EXPECT_EQ(view.xHostParameter, processor.host(UITest::Mix));
}

TEST_F(XYPad, ShowsOnlyItsOutlineUntilADragAndKeepsTheDotInside)
{
    const auto centre = [](const juce::Image& image) { return image.getPixelAt(50, 50); };
    EXPECT_EQ(centre(UITest::paintToImage(view)).getAlpha(), 0);

    view.setHold(true);
    view.mouseDown(UITest::mouseAt(view, 50, 50, UITest::leftButton()));
    const auto dragging = UITest::paintToImage(view);
    UITest::saveScreenshot(dragging, "xy-pad-dragging");
    // The dot's inner disc in the main colour at the pointer.
    EXPECT_EQ(centre(dragging).getRed(), view.mainColor.getRed());
    EXPECT_EQ(centre(dragging).getBlue(), view.mainColor.getBlue());

    // Pressed in a corner, the dot stays whole inside the view.
    view.mouseDrag(UITest::mouseAt(view, 100, 0, UITest::leftButton()));
    const float d = 12.0f * metrics.get().getLineWidth();
    const auto corner = UITest::paintToImage(view);
    const auto inner = corner.getPixelAt(static_cast<int>(100.0f - 0.5f * d), static_cast<int>(0.5f * d));
    EXPECT_EQ(inner.getBlue(), view.mainColor.getBlue());
    EXPECT_EQ(inner.getAlpha(), 255);

    // A view narrower than the dot centres it.
    view.setBounds(0, 0, 8, 100);
    view.mouseDrag(UITest::mouseAt(view, 0, 50, UITest::leftButton()));
    const auto narrow = UITest::paintToImage(view);
    for (int offset = 1; offset < 4; ++offset)
        EXPECT_EQ(narrow.getPixelAt(4 - offset, 50), narrow.getPixelAt(3 + offset, 50)) << offset;
    EXPECT_EQ(narrow.getPixelAt(4, 50).getBlue(), view.mainColor.getBlue());
}
