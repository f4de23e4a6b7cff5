#pragma once

// Helpers for the controls' tests: metrics, snapshots and pixel checks, a delegate that
// records right clicks, and a listener that counts what a host parameter went through.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <vector>

#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/LayoutMetricsOwner.h"
#include "ui/kit/UIContainerDelegate.h"

namespace UITest
{
/** A stand-in for the editor window: owns the metrics of an editor of the given height (no
    keyboard, no page selector) and lends them to the components held in it, as the editor
    does to everything inside it. A component outside has the defaults (every value 1). */
struct ScopedMetrics : juce::Component, LayoutMetricsOwner
{
    explicit ScopedMetrics(float height = 330.0f)
    {
        metrics.initValues(height, false, false);
        metrics.setCurrentWindowHeight(height);
    }

    const LayoutMetrics& getLayoutMetrics() const override { return metrics; }
    const LayoutMetrics& get() const { return metrics; }
    /** As the editor does before it lays out at a new size. */
    void setCurrentWindowHeight(float height) { metrics.setCurrentWindowHeight(height); }

    /** Places each component inside, keeping its bounds and visibility (painting, snapshots
        and built mouse events reach it as before). */
    template <typename... Components>
    void hold(Components&... components)
    {
        (addChildComponent(components), ...);
    }

private:
    LayoutMetrics metrics;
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
