#pragma once

// The fixture of the controls' real-window tests: a panel of controls bound to a test processor,
// put on the desktop (DesktopTestSupport.h), a mouse through the window's peer, and watches on the
// host parameters the panel's controls may write.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/support/ControlTestSupport.h"
#include "ui/support/DesktopTestSupport.h"
#include "ui/support/UITestProcessor.h"

namespace UITest
{
/**
    Panel: a juce::Component built from a Processor& and the ScopedMetrics that stands in for the
    editor (it holds itself there before it lays out its controls), with a RecordingDelegate
    member `delegate` that its controls report to, and `tick()`, the editor's tick over its
    controls. The metrics' component, holding the panel at its origin, is the window.
*/
template <typename Panel>
class ControlWindowTest : public ::testing::Test
{
protected:
    using Button = PeerMouse::Button;

    /** watched: the ids of the host parameters whose changes and gestures changes() counts;
        settleMs: how long settle() lets the message loop run. */
    ControlWindowTest(const std::vector<Entry>& table, std::vector<unsigned long> watched, int settleMs)
        : processor(table), watchedIds(std::move(watched)), settleMilliseconds(settleMs)
    {
    }

    void SetUp() override
    {
        panel = std::make_unique<Panel>(processor, metrics);
        panel->setVisible(true);
        metrics.setSize(panel->getRight(), panel->getBottom());
        window = std::make_unique<DesktopWindow>(metrics);
        mouse = std::make_unique<PeerMouse>(metrics);
        for (unsigned long id : watchedIds)
            watches.push_back(std::make_unique<ParameterWatch>(*processor.host(id)));
    }

    void TearDown() override
    {
        // A popup left open by a test goes before the window it belongs to.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages(30);
        watches.clear();
        mouse.reset();
        window.reset();
        panel.reset();
    }

    /** Lets queued messages run, the tree take written values, and the controls show them. */
    void settle()
    {
        pumpMessages(settleMilliseconds);
        processor.treeState.copyState();
        panel->tick();
    }

    /** Changes and gestures of the watched host parameters so far. */
    int changes() const
    {
        int total = 0;
        for (const auto& watch : watches)
            total += watch->changes + watch->gesturesBegun + watch->gesturesEnded;
        return total;
    }

    int undoSteps() const { return processor.undoManager.getUndoDescriptions().size(); }

    /** A right click at a place of target that must land there and reach the panel's delegate
        exactly once, with the records named. Use inside ASSERT_NO_FATAL_FAILURE. */
    void rightClickReachesDelegateOnce(juce::Component& target, juce::Point<float> at,
                                       const std::vector<juce::String>& names)
    {
        const auto callsBefore = panel->delegate.calls.size();
        mouse->click(target, at, Button::right);
        ASSERT_EQ(juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), &target)
            << "the click landed where meant";
        settle();
        ASSERT_EQ(panel->delegate.calls.size(), callsBefore + 1) << "exactly once";
        ASSERT_EQ(panel->delegate.calls.back().size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(panel->delegate.calls.back()[i].name, names[i]);
    }

    // Margins and title rows of a few pixels, so that the places the tests click are unambiguous.
    ScopedMetrics metrics { 495.0f };
    Processor processor;
    std::unique_ptr<Panel> panel;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<PeerMouse> mouse;

private:
    std::vector<unsigned long> watchedIds;
    int settleMilliseconds;
    std::vector<std::unique_ptr<ParameterWatch>> watches;
};
} // namespace UITest
