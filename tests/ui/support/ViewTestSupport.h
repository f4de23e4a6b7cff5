#pragma once

// Helpers for the views' tests: built mouse events, the points of a path read back, and
// components painted into images (saved as PNG when TOLVEN_UI_SCREENSHOTS names a folder,
// for looking at them; nothing is written otherwise).

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <vector>

#include "support/JuceTestHelpers.h"

namespace UITest
{
/** A mouse event at (x, y) of target with the given buttons, stamped time. */
inline juce::MouseEvent mouseAt(juce::Component& target, float x, float y, juce::ModifierKeys mods,
                                juce::Time time = juce::Time::getCurrentTime(), juce::Component* original = nullptr)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    juce::Component* from = original != nullptr ? original : &target;
    return juce::MouseEvent(source, { x, y }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, from, time, { x, y }, time,
                            1, false);
}

inline juce::ModifierKeys leftButton()
{
    return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
}

inline juce::ModifierKeys rightButton()
{
    return juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
}

/** One sub-path of a path: its points in order (the start point first) and whether it closes. */
struct SubPath
{
    std::vector<juce::Point<float>> points;
    bool closed = false;
};

inline std::vector<SubPath> subPaths(const juce::Path& path)
{
    std::vector<SubPath> result;
    juce::Path::Iterator it(path);
    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                result.push_back({ { { it.x1, it.y1 } }, false });
                break;
            case juce::Path::Iterator::lineTo:
                if (!result.empty())
                    result.back().points.push_back({ it.x1, it.y1 });
                break;
            case juce::Path::Iterator::closePath:
                if (!result.empty())
                    result.back().closed = true;
                break;
            default:
                if (!result.empty())
                    result.back().points.push_back({ it.x3, it.y3 });
                break;
        }
    }
    return result;
}

/** The component (with its children) painted into an image of its size. */
inline juce::Image paintToImage(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, std::max(1, component.getWidth()), std::max(1, component.getHeight()), true);
    juce::Graphics g(image);
    component.paintEntireComponent(g, true);
    return image;
}

/** Writes image as <folder>/<name>.png when TOLVEN_UI_SCREENSHOTS names a folder. */
inline void saveScreenshot(const juce::Image& image, const juce::String& name)
{
    const char* folder = std::getenv("TOLVEN_UI_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0')
        return;
    const juce::File file = juce::File(juce::String(folder)).getChildFile(name + ".png");
    file.getParentDirectory().createDirectory();
    TestSupport::writePng(image, file);
}
} // namespace UITest
