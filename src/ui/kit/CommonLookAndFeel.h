#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

#include "ui/kit/LayoutMetrics.h"
#include "ui/kit/Tolven.h"

class Parameter;

/**
    The base of the kit's look-and-feels and the way in to the editor's layout metrics.

    Each editor owns the metrics it lays out and paints with (LayoutMetrics, scaled from its own
    height); every control, view and overlay reads line widths, margins and font heights here
    for the component it serves, which finds them through its parents, so the whole interface
    of one editor scales with that editor's window and with no other. A component outside any
    editor gets the defaults (every value 1). [message thread]
*/
class CommonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CommonLookAndFeel() = default;

    /** The metrics of the nearest of component and its parents that owns metrics (a
        LayoutMetricsOwner: the editor); LayoutMetrics::defaults() when there is none. */
    static const LayoutMetrics& getMetrics(const juce::Component& component);

    // The metrics of component's editor (see LayoutMetrics).
    static juce::Font getValueFont(const juce::Component& component);
    static juce::Font getTitleFont(const juce::Component& component);
    static float getLineWidth(const juce::Component& component);
    static float getRectLineWidth(const juce::Component& component);
    static float getHorizontalMargin(const juce::Component& component);
    static float getVerticalMargin(const juce::Component& component);

    /** The parameter's value text for value; empty without a parameter. */
    std::string updateValueText(float value);

    juce::Colour mainColor = Tolven::blue;
    /** Not owned; the parameter whose value texts this look shows. */
    Parameter* parameter = nullptr;
    bool isGrey = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CommonLookAndFeel)
};
