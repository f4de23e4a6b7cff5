#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

/**
    The kit's slider: the right button never changes its value, so that a right click on a
    knob or slider only reaches the control's container (and the value editor).

    The framework slider filters nothing: a right press would start a drag gesture and a
    right double-click would return the value to its default; a right drag or release must
    not reach the drag state an earlier left drag left behind. A press that begins with the
    right button is therefore ignored together with its drags, its release and its
    double-click.

    It never keeps a value that is not finite: a host may set a parameter to NaN (the
    framework's VST3 wrapper passes it through), and the framework slider, to which a NaN
    never equals itself, would post it to itself again for ever and never give the message
    thread back. Such a value is replaced at once by the last finite one (before any, the
    double-click value, else the minimum), which the slider shows until a finite value or a
    drag takes over as usual.

    Its drags (a wheel turn included) are one undo step of their own: the parameter tree's
    slider attachment opens the step and the gesture, but records nothing that is pending, so
    the values the tree has not taken yet are recorded in the step before when a drag starts,
    and the drag's own when it ends.

    A double-click's return to the default is one undo step back to the value before its first
    press: that press (which on a linear slider jumps the value to the place clicked) opened
    the step, and the return joins it, inside a gesture of its own; the second press does not
    drag. A first press that changed nothing leaves the return a step of its own.

    A drag still under way when the slider goes (the host closed the editor, the control was
    deleted) is ended first, by its owner calling endDrag before the attachment goes: the
    host sees the gesture end and the drag's step is closed. [message thread]
*/
class CustomSlider : public juce::Slider, private juce::Value::Listener
{
public:
    CustomSlider();
    explicit CustomSlider(const juce::String& name);
    ~CustomSlider() override;

    void valueChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    /** Ends a drag under way as its release would (the attachment ends its gesture, the
        drag's step is closed); nothing without one. For an owner about to take the slider or
        its attachment away. */
    void endDrag();

    /** The tree whose undo history the drags are steps of and the host parameter the slider
        is attached to (both set by the control's attach); null for none. */
    juce::AudioProcessorValueTreeState* undoTree = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;

private:
    /** Every change of the value object, also those made without notification. */
    void valueChanged(juce::Value& value) override;
    void keepFinite();
    /** Whether a double-click returns the value to its default (the framework's test). */
    bool returnsOnDoubleClick() const;
    /** The actions of the undo step now open (none when no step is open). */
    juce::Array<const juce::UndoableAction*> actionsOfOpenStep() const;
    void returnToDefault();

    /** The press under way began with the right button. */
    bool rightButtonPress = false;
    /** The press under way is the second of a double-click that returns to the default: it
        does not drag. */
    bool returnPress = false;
    /** Between the framework's drag start and end notifications. */
    bool dragging = false;
    /** The press under way is a first click. */
    bool firstClickPress = false;
    double valueAtPress = 0.0;
    /** The last action recorded by the step of the last first click that changed the value
        (null when it changed nothing): the step a double-click's return joins. */
    const juce::UndoableAction* firstClickAction = nullptr;
    double lastFiniteValue = std::numeric_limits<double>::quiet_NaN();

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
