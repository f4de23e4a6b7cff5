// The system mouse pointer on a real X display (Xvfb under CTest): a zoom drag on a view on
// the desktop hides the pointer, and the release puts it back at the height of the press.
#include <gtest/gtest.h>

#include "support/JuceTestHelpers.h"
#include "ui/support/DesktopTestSupport.h"
#include "ui/views/MousePointer.h"
#include "ui/views/ZoomAndPanView.h"

TEST(SystemMousePointer, MovesThePointerOnTheDisplay)
{
    MousePointer::system().moveTo({ 321.0f, 234.0f });
    TestSupport::pumpMessages(50);
    EXPECT_EQ(juce::Desktop::getMousePosition(), juce::Point<int>(321, 234));
}

TEST(SystemMousePointer, AZoomDragEndsWithThePointerAtThePressHeight)
{
    ZoomAndPanView view;
    juce::Component content;
    content.setInterceptsMouseClicks(false, false);
    view.initContentView(&content);
    view.setSize(300, 200);
    UITest::DesktopWindow window(view);
    UITest::PeerMouse mouse(view);

    mouse.press(view, { 150.0f, 40.0f }, UITest::PeerMouse::Button::left);
    EXPECT_EQ(view.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor));
    mouse.moveTo(view, { 180.0f, 120.0f });
    mouse.release(UITest::PeerMouse::Button::left);
    TestSupport::pumpMessages(50);
    EXPECT_GT(view.visibleArea.getWidth(), 1.0f);
    EXPECT_EQ(view.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
    const auto pressOnScreen = view.localPointToGlobal(juce::Point<int>(180, 40));
    EXPECT_EQ(juce::Desktop::getMousePosition(), pressOnScreen);
}
