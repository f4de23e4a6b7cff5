// The MIDI pad (centre rest, optional hold switch whose changes apply at the editor's tick,
// nothing written when an editor opens) and the time-stop pad (trigger raised while pressed,
// X and Y keeping the drag's values, the time text).
#include <gtest/gtest.h>

#include <thread>

#include "dsp/parameters/Parameter.h"
#include "presets/PresetManager.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/PeripheryTestTable.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/TimeStopXYControlContainer.h"
#include "ui/views/XYMidiContainer.h"

namespace
{
using namespace UITest;

class PadVariants : public testing::Test
{
protected:
    Parameter* parameter(unsigned long id) { return processor.parameter(id); }
    void set(unsigned long id, float plainValue) { processor.setPlain(id, plainValue); }
    template <typename Container>
    void attach(Container& container)
    {
        metrics.hold(container);
        container.setBounds(0, 0, 170, 180);
        container.attach(processor.treeState);
        container.view->setBounds(0, 0, 100, 100);
    }
    void press(juce::Component& view, float x, float y)
    {
        view.mouseDown(mouseAt(view, x, y, leftButton()));
    }
    void release(juce::Component& view, float x, float y)
    {
        view.mouseUp(mouseAt(view, x, y, leftButton()));
    }

    UITest::ScopedMetrics metrics;
    Processor processor { peripheryTable() };
};
} // namespace

TEST_F(PadVariants, MidiPadWithoutHoldParameterKeepsEveryPosition)
{
    XYMidiContainer pad(parameter(PadX), parameter(PadY), "Midi");
    attach(pad);
    EXPECT_EQ(pad.holdButton, nullptr);
    EXPECT_TRUE(pad.view->hold);
    press(*pad.view, 80, 25);
    pad.view->mouseDrag(mouseAt(*pad.view, 90, 75, leftButton()));
    release(*pad.view, 90, 75);
    pad.update();
    EXPECT_NEAR(processor.plain(PadX), 90.0f, 1e-3);
    EXPECT_NEAR(processor.plain(PadY), -12.0f, 1e-3);
    EXPECT_NEAR(pad.view->x.load(), 0.9f, 1e-6);
    saveScreenshot(paintToImage(pad), "xy-midi-pad");
}

TEST_F(PadVariants, MidiPadOpensWithoutWritingAndReleasesTheHoldAtTheTick)
{
    set(Hold, 0.0f);
    set(PadX, 10.0f);
    set(PadY, 6.0f);
    processor.presetManager->presetModified = false;

    XYMidiContainer pad(parameter(PadX), parameter(PadY), parameter(Hold), "Midi");
    attach(pad);
    pad.update();
    // Opening the editor with the hold off moves nothing and changes no preset.
    EXPECT_FALSE(pad.view->hold);
    EXPECT_NEAR(processor.plain(PadX), 10.0f, 1e-3);
    EXPECT_NEAR(processor.plain(PadY), 6.0f, 1e-3);
    EXPECT_FALSE(processor.presetManager->presetModified.load());

    // With the hold off a release returns to the centre: the middle of both ranges.
    press(*pad.view, 20, 20);
    release(*pad.view, 20, 20);
    EXPECT_NEAR(processor.plain(PadX), 50.0f, 1e-3);
    EXPECT_NEAR(processor.plain(PadY), 0.0f, 1e-3);

    // The hold turned on, then off, by automation on another thread: the callback writes
    // nothing there; the editor's tick snaps the pad to the centre.
    std::thread([this] { set(Hold, 1.0f); }).join();
    pad.update();
    EXPECT_TRUE(pad.view->hold);
    press(*pad.view, 70, 30);
    release(*pad.view, 70, 30);
    EXPECT_NEAR(processor.plain(PadX), 70.0f, 1e-3);

    std::thread([this] { set(Hold, 0.0f); }).join();
    EXPECT_NEAR(processor.plain(PadX), 70.0f, 1e-3);
    pad.update();
    EXPECT_FALSE(pad.view->hold);
    EXPECT_NEAR(processor.plain(PadX), 50.0f, 1e-3);
    EXPECT_NEAR(processor.plain(PadY), 0.0f, 1e-3);
    EXPECT_EQ(pad.view->x.load(), 0.5f);

    // The switch sits in the pad's bottom-right corner.
    pad.resized();
    const auto area = pad.view->getBounds();
    EXPECT_NEAR(pad.holdButton->getRight(), area.getRight(), 1);
    EXPECT_NEAR(pad.holdButton->getBottom(), area.getBottom(), 1);
    saveScreenshot(paintToImage(pad), "xy-midi-pad-hold");
}

TEST_F(PadVariants, TimeStopPadRaisesItsTriggerWhilePressedAndKeepsTheDragValues)
{
    TimeStopXYControlContainer pad(parameter(PadX), parameter(PadY), parameter(Trigger), "Stop");
    attach(pad);
    auto& view = *pad.view;
    ASSERT_NE(view.triggerHostParameter, nullptr);

    press(view, 30, 25);
    EXPECT_EQ(processor.plain(Trigger), 1.0f);
    view.mouseDrag(mouseAt(view, 70, 50, leftButton()));
    juce::ignoreUnused(paintToImage(view));
    EXPECT_EQ(view.timeLabel->getText(), "1025ms");
    saveScreenshot(paintToImage(pad), "time-stop-pad-pressed");

    release(view, 70, 50);
    EXPECT_EQ(processor.plain(Trigger), 0.0f);
    EXPECT_NEAR(processor.plain(PadX), 70.0f, 1e-3);
    EXPECT_NEAR(processor.plain(PadY), 0.0f, 1e-3);
    // Only the display returns.
    EXPECT_EQ(view.x.load(), 0.0f);
    EXPECT_EQ(view.y.load(), 0.0f);
    juce::ignoreUnused(paintToImage(view));
    EXPECT_EQ(view.timeLabel->getText(), "");

    // The right button raises nothing.
    view.mouseDown(mouseAt(view, 50, 50, rightButton()));
    EXPECT_EQ(processor.plain(Trigger), 0.0f);
    view.mouseUp(mouseAt(view, 50, 50, rightButton()));

    EXPECT_EQ(TimeStopXYControlView::timeText(0.0f), "50ms");
    EXPECT_EQ(TimeStopXYControlView::timeText(1.0f), "2000ms");

    // Holding repaints at every tick for the pulse.
    view.setIsTriggerHolding(true);
    EXPECT_EQ(view.holdingLabel->getText(), "HOLDING...");
    pad.update();
    pad.update();
    EXPECT_EQ(view.pulseCount, 2);
    view.setSpeed(0.25f);
    saveScreenshot(paintToImage(pad), "time-stop-pad-holding");
}
