/*
 * Sets up the X desktop for the real-window tests and drives a window's peer with synthetic mouse
 * events. A global test environment checks once that an X display can be opened, ends the run if
 * not, and installs a process-wide X error handler that counts errors, which xErrorCount reports.
 * DesktopWindow keeps a component on the desktop for its own lifetime. PeerMouse turns presses,
 * moves and releases on a component inside that window into events sent through the window's peer,
 * advancing its own clock so clicks, double clicks and drags are told apart.
 */
#include "ui/support/DesktopTestSupport.h"

#include <gtest/gtest.h>

#include "support/JuceTestHelpers.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace UITest
{
namespace
{
// Every X error of the run, printed or not; read by xErrorCount and at teardown.
std::atomic<int> xErrors { 0 };

// Installing any handler replaces the Xlib default, which would end the process on the first
// error.
int recordXError(Display* display, XErrorEvent* event)
{
    // Without a window manager JUCE asks for atoms that do not exist: expected, so only the
    // first few are printed.
    if (++xErrors <= 3)
    {
        char text[128] = {};
        XGetErrorText(display, event->error_code, text, sizeof(text));
        std::fprintf(stderr, "X error (request %d): %s\n", static_cast<int>(event->request_code), text);
    }
    return 0;
}

class DesktopEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const char* name = std::getenv("DISPLAY");
        // This connection is opened only to check that the display is reachable, then closed
        // again.
        Display* display = name != nullptr ? XOpenDisplay(name) : nullptr;
        if (display == nullptr)
        {
            std::fprintf(stderr, "No X display (DISPLAY=%s): run these tests through ctest, which starts Xvfb.\n",
                         name != nullptr ? name : "");
            std::exit(1);
        }
        XCloseDisplay(display);
        // Process-wide, so it also covers the display connection JUCE opens later (JUCE
        // installs handlers of its own only in stand-alone applications).
        XSetErrorHandler(recordXError);
    }

    void TearDown() override
    {
        if (xErrors.load() > 0)
            std::fprintf(stderr, "%d X errors in this run (handled).\n", xErrors.load());
    }
};

// Registered before the JUCE environment of the test main, so that it is set up first.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new DesktopEnvironment());
} // namespace

int xErrorCount()
{
    return xErrors.load();
}

DesktopWindow::DesktopWindow(juce::Component& content_, juce::Point<int> topLeft) : content(content_)
{
    content.setTopLeftPosition(topLeft);
    content.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    content.setVisible(true);
    // Lets the window appear and take its first paint.
    TestSupport::pumpMessages(100);
}

DesktopWindow::~DesktopWindow()
{
    content.removeFromDesktop();
}

juce::ComponentPeer& DesktopWindow::peer() const
{
    // Aborts instead of returning null, so a test never goes on with a window that was never
    // shown.
    auto* peer = content.getPeer();
    if (peer == nullptr)
        std::abort();
    return *peer;
}

juce::Component* otherDesktopWindow(const juce::Component& content)
{
    juce::Component* other = nullptr;
    auto& desktop = juce::Desktop::getInstance();
    // Keeps the last desktop component other than content. For example, with the window and one
    // open popup menu it returns the menu, and with the window alone it returns null.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent(i) != &content)
            other = desktop.getComponent(i);
    return other;
}

PeerMouse::PeerMouse(juce::Component& window_) : window(window_), time(juce::Time::currentTimeMillis())
{
}

juce::Point<float> PeerMouse::centreOf(const juce::Component& target)
{
    return target.getLocalBounds().toFloat().getCentre();
}

juce::Point<float> PeerMouse::toWindow(juce::Component& target, juce::Point<float> position) const
{
    return window.getLocalPoint(&target, position);
}

void PeerMouse::send(juce::Point<float> positionInWindow)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        std::abort();
    // Each event is 20 ms after the previous one, so timestamps strictly increase. In doubleClick
    // the second button-down comes 60 ms after the first (release, move, down).
    time += 20;
    last = positionInWindow;
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, positionInWindow,
                           juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, time);
}

void PeerMouse::pause()
{
    // Twice the timeout, so the next press starts a new click count instead of joining the
    // previous click.
    time += 2 * juce::MouseEvent::getDoubleClickTimeout();
}

void PeerMouse::press(juce::Component& target, juce::Point<float> position, Button button)
{
    const auto inWindow = toWindow(target, position);
    // The pointer arrives first, as a real one would.
    send(inWindow);
    // The button-down is a second event at the same spot, this time with the flag set, so JUCE
    // sees a move followed by a press.
    const int flag = button == Button::left ? juce::ModifierKeys::leftButtonModifier
                                            : juce::ModifierKeys::rightButtonModifier;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags(flag);
    send(inWindow);
}

void PeerMouse::moveTo(juce::Component& target, juce::Point<float> position)
{
    send(toWindow(target, position));
}

void PeerMouse::release(Button button)
{
    const int flag = button == Button::left ? juce::ModifierKeys::leftButtonModifier
                                            : juce::ModifierKeys::rightButtonModifier;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutFlags(flag);
    // Releases where the pointer was last sent, so a drag ends at its final position.
    send(last);
}

void PeerMouse::click(juce::Component& target, juce::Point<float> position, Button button)
{
    pause();
    press(target, position, button);
    release(button);
}

void PeerMouse::doubleClick(juce::Component& target, juce::Point<float> position, Button button)
{
    pause();
    press(target, position, button);
    release(button);
    press(target, position, button);
    release(button);
}

void PeerMouse::drag(juce::Component& target, juce::Point<float> from, juce::Point<float> to, Button button)
{
    pause();
    press(target, from, button);
    constexpr int steps = 8;
    // Eight equal steps. For example, from (0,0) to (80,0) the pointer moves to x = 10, 20, ...,
    // 80, and the last step lands exactly on to.
    for (int i = 1; i <= steps; ++i)
        moveTo(target, from + (to - from) * (static_cast<float>(i) / steps));
    release(button);
}
} // namespace UITest
