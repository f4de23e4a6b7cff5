#pragma once

// Tests with real windows: components put on the desktop (an X display, Xvfb under CTest)
// and mouse events injected through the window's peer, the road a host's events take, so
// that JUCE routes them (component under the mouse, listeners, click counts, modifiers)
// exactly as in a plug-in window.
//
// Linking this support registers a test environment that stops the run unless an X
// display is reachable and installs an X error handler: without a window manager some X
// requests fail, and Xlib's default handler would end the process.

#include <juce_gui_basics/juce_gui_basics.h>

namespace UITest
{
/** The X errors reported so far in this run (each is also printed). */
int xErrorCount();

/** Puts a component on the desktop as a borderless window at a fixed place (away from the
    X pointer's start at the screen centre, so that no real pointer event reaches it), and
    takes it off again. */
class DesktopWindow
{
public:
    DesktopWindow(juce::Component& content, juce::Point<int> topLeft = { 40, 40 });
    ~DesktopWindow();

    juce::ComponentPeer& peer() const;

    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

private:
    juce::Component& content;
};

/** The window on the desktop besides the one of content (a popup it opened), the newest when
    there are more; null when there is none. */
juce::Component* otherDesktopWindow(const juce::Component& content);

/**
    Mouse events through a window's peer, with the modifiers and event times the X peer would
    give them. Positions are in the coordinates of the component they name. Successive
    gestures are spaced beyond the double-click time unless a double-click is asked for.
*/
class PeerMouse
{
public:
    explicit PeerMouse(juce::Component& window);

    enum class Button
    {
        left,
        right
    };

    void press(juce::Component& target, juce::Point<float> position, Button button);
    void moveTo(juce::Component& target, juce::Point<float> position);
    void release(Button button);
    /** Press and release at one place. */
    void click(juce::Component& target, juce::Point<float> position, Button button);
    /** Two clicks within the double-click time. */
    void doubleClick(juce::Component& target, juce::Point<float> position, Button button);
    /** Press, move in steps to the end, release. */
    void drag(juce::Component& target, juce::Point<float> from, juce::Point<float> to, Button button);
    /** The centre of a component, in its own coordinates. */
    static juce::Point<float> centreOf(const juce::Component& target);

private:
    void send(juce::Point<float> positionInWindow);
    juce::Point<float> toWindow(juce::Component& target, juce::Point<float> position) const;
    /** Leaves the double-click time behind. */
    void pause();

    juce::Component& window;
    juce::Point<float> last;
    juce::int64 time = 0;
};
} // namespace UITest
