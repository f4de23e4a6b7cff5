#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The kit's slider: the right button never changes its value, so that a right click on a
    knob or slider only reaches the control's container (and the value editor).

    The framework slider filters nothing: a right press would start a drag gesture and a
    right double-click would return the value to its default; a right drag or release must
    not reach the drag state an earlier left drag left behind. A press that begins with the
    right button is therefore ignored together with its drags, its release and its
    double-click. [message thread]
*/
class CustomSlider : public juce::Slider
{
public:
    CustomSlider() = default;
    explicit CustomSlider(const juce::String& name) : juce::Slider(name) {}

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

private:
    /** The press under way began with the right button. */
    bool rightButtonPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomSlider)
};

/** A slider whose value runs backwards along it: its minimum at the top of a vertical bar or
    at the right of a horizontal one. The parameter's value itself is unchanged. */
class ReverseSlider : public CustomSlider
{
public:
    using CustomSlider::CustomSlider;

    double proportionOfLengthToValue(double proportion) override;
    double valueToProportionOfLength(double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ReverseSlider)
};
