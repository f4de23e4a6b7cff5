#pragma once

// Helpers for the controls' tests: metrics, snapshots and pixel checks, a delegate that
// records right clicks, and a listener that counts what a host parameter went through.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <vector>

#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/UIContainerDelegate.h"

namespace UITest
{
/** Sets the process-wide metrics for an editor of the given height (no keyboard, no page
    selector) and puts the usual 330 back when the test ends. */
struct ScopedMetrics
{
    explicit ScopedMetrics(float height = 330.0f)
    {
        CommonLookAndFeel::initValues(height, false, false);
        CommonLookAndFeel::setCurrentWindowHeight(height);
    }
    ~ScopedMetrics()
    {
        CommonLookAndFeel::initValues(330.0f, false, false);
        CommonLookAndFeel::setCurrentWindowHeight(330.0f);
    }
};

/** The component and its children painted into an ARGB image of its size. */
inline juce::Image snapshot(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

/** A pixel of roughly the given colour (each channel within tolerance, alpha above 150). */
inline bool isColour(juce::Colour pixel, juce::Colour expected, int tolerance = 40)
{
    return pixel.getAlpha() > 150 && std::abs(pixel.getRed() - expected.getRed()) <= tolerance
           && std::abs(pixel.getGreen() - expected.getGreen()) <= tolerance
           && std::abs(pixel.getBlue() - expected.getBlue()) <= tolerance;
}

/** Pixels of the area that satisfy the test. */
template <typename Test>
int countPixels(const juce::Image& image, juce::Rectangle<int> area, Test test)
{
    int count = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test(image.getPixelAt(x, y)))
                ++count;
    return count;
}

/** Bright, nearly white pixels: value texts and outlines (the palette's blue has no red). */
inline bool isWhitish(juce::Colour pixel)
{
    return pixel.getAlpha() > 120 && pixel.getRed() > 150 && pixel.getGreen() > 150;
}

struct RecordingDelegate : UIContainerDelegate
{
    void onRightClickOnControl(std::vector<ControlParameter> parameters) override { calls.push_back(parameters); }
    std::vector<std::vector<ControlParameter>> calls;
};

/** Counts the changes and gestures of one host parameter. [message thread in these tests] */
struct ParameterWatch : juce::AudioProcessorParameter::Listener
{
    explicit ParameterWatch(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~ParameterWatch() override { parameter.removeListener(this); }
    void parameterValueChanged(int, float) override { ++changes; }
    void parameterGestureChanged(int, bool starting) override { starting ? ++gesturesBegun : ++gesturesEnded; }

    juce::AudioProcessorParameter& parameter;
    int changes = 0;
    int gesturesBegun = 0;
    int gesturesEnded = 0;
};
} // namespace UITest
