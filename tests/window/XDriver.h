#pragma once

// Real X input and X-level pictures for the window tests: the pointer and the keyboard move
// through the X server (Debian's xdotool, XTEST), so events reach the plug-in's own X window
// exactly as a user's would; screenshots read the screen's pixels from the X server, since a
// hosted editor draws into a window the host's components cannot paint.
//
// Everything here runs on the message thread. Input returns once the X server has the events;
// the plug-in handles them when the message loop runs (EditorHost::waitUntil, settle).

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace WindowTest
{
/** The screen bounds of the deepest mapped window below the top-level window of the given
    native handle (a hosted plug-in's own window lies inside the host's embedding window), or
    nothing when there is no such window. */
std::optional<juce::Rectangle<int>> deepestChildWindow(void* topLevelHandle);

/** The X pointer and keyboard, through xdotool. Failures of the tool fail the current test. */
class XInput
{
public:
    enum class Button
    {
        left = 1,
        right = 3
    };

    void moveTo(juce::Point<int> screen);
    void click(juce::Point<int> screen, Button button = Button::left);
    /** Press, move in steps to the end, release. */
    void drag(juce::Point<int> from, juce::Point<int> to, Button button = Button::left);
    /** Press at from and move in steps to to, holding the button (release() lets go). */
    void press(juce::Point<int> from, juce::Point<int> to, Button button = Button::left);
    void release(Button button = Button::left);
    /** Two clicks at one place within the double-click time. */
    void doubleClick(juce::Point<int> screen, Button button = Button::left);
    /** Key names as xdotool knows them ("Return", "ctrl+a", "BackSpace"). */
    void key(const juce::String& keys);
    void type(const juce::String& text);

private:
    /** Presses that would make a double-click with the previous one wait until they cannot. */
    void spaceFromLastPress(juce::Point<int> screen);
    /** Moves to from, presses, and moves in steps to to. */
    juce::StringArray pressArguments(juce::Point<int> from, juce::Point<int> to, Button button);
    void run(const juce::StringArray& arguments);

    juce::Point<int> lastPress { -1000, -1000 };
    juce::uint32 lastPressTime = 0;
};

/** The screen's pixels in an area (all windows that lie there, pop-ups included), read from the
    X server; an invalid image when the area is not wholly on the screen. */
juce::Image grabScreenArea(juce::Rectangle<int> area);
/** The same, written as a PNG; false on failure. */
bool saveScreenArea(juce::Rectangle<int> area, const juce::File& png);

/** The number of distinct colours in a picture (a blank or flat one has one or two). */
int countColours(const juce::Image& image);
} // namespace WindowTest
