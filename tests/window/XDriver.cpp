/*
 * X-level helpers for the window tests. The deepest-window search walks the X window tree below a
 * native top-level handle on a display connection of its own, keeping one viewable window and its
 * root coordinates. XInput turns pointer and key actions into xdotool command lines, runs each as
 * a child process and records any failure in the running test. It remembers the last press's place
 * and time, so that nearby presses wait out the double-click time. The screen grab copies
 * root-window pixels into a JUCE image through the channel masks.
 */
#include "window/XDriver.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>

#include "support/JuceTestHelpers.h"

namespace WindowTest
{
namespace
{
struct Deepest
{
    // Starts below every real depth, so the first viewable window visited is always recorded.
    int depth = -1;
    int area = 0;
    juce::Rectangle<int> bounds;
};

void visit(Display* display, Window window, int depth, Deepest& deepest)
{
    XWindowAttributes attributes {};
    // An unviewable window is skipped together with its whole subtree, since the recursion below
    // is never reached.
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return;
    const int area = attributes.width * attributes.height;
    // The deeper window wins; at equal depth the larger one wins, so of two depth-2 windows of
    // 400x300 and 20x20 the 400x300 one is kept.
    if (depth > deepest.depth || (depth == deepest.depth && area > deepest.area))
    {
        int x = 0, y = 0;
        Window unused {};
        // Maps the window's origin into root coordinates, so the bounds are screen positions.
        XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &unused);
        deepest = { depth, area, { x, y, attributes.width, attributes.height } };
    }

    Window root {}, parent {};
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
        visit(display, children[i], depth + 1, deepest);
    // The child list from XQueryTree is allocated by Xlib and must go back through XFree.
    if (children != nullptr)
        XFree(children);
}
} // namespace

std::optional<juce::Rectangle<int>> deepestChildWindow(void* topLevelHandle)
{
    // A connection of its own: the framework's is not ours to use, and a fresh one sees the
    // server's present state.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    Deepest deepest;
    // The native handle carries the X window ID as a pointer-sized integer.
    visit(display, static_cast<Window>(reinterpret_cast<juce::pointer_sized_uint>(topLevelHandle)), 0, deepest);
    XCloseDisplay(display);
    // Depth 0 is the top-level window itself, and -1 means nothing was viewable; only a child
    // counts.
    if (deepest.depth < 1)
        return std::nullopt;
    return deepest.bounds;
}

void XInput::run(const juce::StringArray& arguments)
{
    juce::ChildProcess tool;
    juce::StringArray command { "xdotool" };
    command.addArray(arguments);
    // A fatal assertion returns from run only, so the calling test records the failure and carries
    // on.
    ASSERT_TRUE(tool.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        << "xdotool is missing (scripts/deps.sh test installs it)";
    // readAllProcessOutput reads until the tool closes its output, so the wait that follows mostly
    // checks that the tool ended within 10 s.
    const auto output = tool.readAllProcessOutput();
    ASSERT_TRUE(tool.waitForProcessToFinish(10000)) << command.joinIntoString(" ");
    EXPECT_EQ(tool.getExitCode(), 0u) << command.joinIntoString(" ") << "\n" << output;
}

void XInput::spaceFromLastPress(juce::Point<int> screen)
{
    // The framework counts a press within its double-click time near the previous one as a
    // second click (a slider resets to its default on a double-click).
    const auto since = juce::Time::getMillisecondCounter() - lastPressTime;
    const auto limit = static_cast<juce::uint32>(juce::MouseEvent::getDoubleClickTimeout() + 100);
    // The limit adds 100 ms to the double-click timeout. If that timeout were 400 ms, a press 10
    // px from the last one 200 ms later would wait 300 ms (500 - 200). A press 16 px or more away
    // never waits.
    if (screen.getDistanceFrom(lastPress) < 16 && since < limit)
        TestSupport::pumpMessages(static_cast<int>(limit - since));
    lastPress = screen;
    lastPressTime = juce::Time::getMillisecondCounter();
}

void XInput::moveTo(juce::Point<int> screen)
{
    run({ "mousemove", juce::String(screen.x), juce::String(screen.y) });
}

void XInput::click(juce::Point<int> screen, Button button)
{
    spaceFromLastPress(screen);
    // The enum values are the X button numbers that xdotool takes.
    const auto b = juce::String(static_cast<int>(button));
    // The pointer arrives and rests a moment before the press, as a hand's does.
    run({ "mousemove", juce::String(screen.x), juce::String(screen.y), "sleep", "0.05", "mousedown", b, "sleep",
          "0.03", "mouseup", b });
}

void XInput::drag(juce::Point<int> from, juce::Point<int> to, Button button)
{
    auto arguments = pressArguments(from, to, button);
    // A drag is the same press-and-move, followed by the release after 30 ms.
    arguments.addArray({ "sleep", "0.03", "mouseup", juce::String(static_cast<int>(button)) });
    run(arguments);
}

juce::StringArray XInput::pressArguments(juce::Point<int> from, juce::Point<int> to, Button button)
{
    spaceFromLastPress(from);
    juce::StringArray arguments { "mousemove", juce::String(from.x), juce::String(from.y), "sleep", "0.05",
                                  "mousedown", juce::String(static_cast<int>(button)) };
    constexpr int steps = 10;
    // When from equals to, no moves are added at all.
    for (int i = 1; i <= steps && to != from; ++i)
    {
        // Multiplying before dividing makes the last step land exactly on to. From (0,0) to
        // (100,50), step 3 is (30,15) and step 10 is (100,50).
        const auto p = from + (to - from) * i / steps;
        arguments.addArray({ "sleep", "0.015", "mousemove", juce::String(p.x), juce::String(p.y) });
    }
    return arguments;
}

void XInput::press(juce::Point<int> from, juce::Point<int> to, Button button)
{
    run(pressArguments(from, to, button));
}

void XInput::release(Button button)
{
    run({ "mouseup", juce::String(static_cast<int>(button)) });
}

void XInput::doubleClick(juce::Point<int> screen, Button button)
{
    spaceFromLastPress(screen);
    const auto b = juce::String(static_cast<int>(button));
    run({ "mousemove", juce::String(screen.x), juce::String(screen.y), "sleep", "0.05", "mousedown", b, "sleep",
          "0.03", "mouseup", b, "sleep", "0.08", "mousedown", b, "sleep", "0.03", "mouseup", b });
    // The next press here must not make a third click.
    lastPressTime = juce::Time::getMillisecondCounter();
}

void XInput::key(const juce::String& keys)
{
    // The delay puts 30 ms between keystrokes.
    run({ "key", "--delay", "30", keys });
}

void XInput::type(const juce::String& text)
{
    run({ "type", "--delay", "30", text });
}

juce::Image grabScreenArea(juce::Rectangle<int> area)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return {};
    const auto root = DefaultRootWindow(display);
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, root, &attributes);
    const auto visible = area.getIntersection({ 0, 0, attributes.width, attributes.height });
    juce::Image picture;
    XImage* pixels = nullptr;
    // Only an area lying wholly on the root window is read; a partly off-screen one gives an
    // invalid image, not a cropped one.
    if (!visible.isEmpty() && visible == area)
        pixels = XGetImage(display, root, area.getX(), area.getY(), static_cast<unsigned int>(area.getWidth()),
                           static_cast<unsigned int>(area.getHeight()), AllPlanes, ZPixmap);
    if (pixels != nullptr)
    {
        // The masks say where each channel lies (a 24-bit true-colour screen under Xvfb).
        const auto channel = [](unsigned long pixel, unsigned long mask) {
            int shift = 0;
            // The shift counts the mask's trailing zero bits, and the value is then scaled to
            // 0..255. A 5-bit mask of 0x1f maps 31 to 255 and 16 to 131 (16 * 255 / 31).
            while (mask != 0 && (mask & 1) == 0)
            {
                mask >>= 1;
                ++shift;
            }
            const auto value = (pixel >> shift) & mask;
            return static_cast<juce::uint8>(mask != 0 ? value * 255 / mask : 0);
        };
        // The image is not cleared, since every pixel is written below.
        picture = juce::Image(juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        juce::Image::BitmapData out(picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel(pixels, x, y);
                out.setPixelColour(x, y, juce::Colour(channel(pixel, pixels->red_mask),
                                                      channel(pixel, pixels->green_mask),
                                                      channel(pixel, pixels->blue_mask)));
            }
        // XDestroyImage frees the pixel data that XGetImage allocated.
        XDestroyImage(pixels);
    }
    XCloseDisplay(display);
    return picture;
}

bool saveScreenArea(juce::Rectangle<int> area, const juce::File& png)
{
    return TestSupport::writePng(grabScreenArea(area), png);
}

int countColours(const juce::Image& image)
{
    // Colours are compared as packed ARGB, so two pixels count as one colour only when all four
    // channels match.
    std::set<juce::uint32> colours;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            colours.insert(pixels.getPixelColour(x, y).getARGB());
    return static_cast<int>(colours.size());
}
} // namespace WindowTest
