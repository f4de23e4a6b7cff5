#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>

#include "ui/editor/EditableParameter.h"
#include "ui/editor/PresetButtonLookAndFeel.h"

class Parameter;

/** Told by a row of the value editor that it has written a value. */
class ControlEditorParameterDelegate
{
public:
    virtual ~ControlEditorParameterDelegate() {}
    virtual void onConfirm() = 0;
};

/**
    One row of the value editor: the parameter's name, a field with its value in the unit the
    control shows (a rate without RateInHertz as its period in milliseconds, a control's own
    displayed range), the unit, "OK" (or Return) and "Set to default value".

    Host parameters of every kind are read and written through their own range (float, int
    and bool parameters alike). Typed text is read up to the end of its leading number ("75abc"
    is 75); text without a number, and a value that turns out not finite (a period of 0, a
    displayed range without width), is refused: nothing is written and the row stays open.
    Every other value is clamped to the parameter's range and written as one undo step inside
    a change gesture, so that hosts record it as automation. [message thread]
*/
class ControlEditorParameter : public juce::Component
{
public:
    ControlEditorParameter();
    ~ControlEditorParameter() override;

    /** Fills the row from e and gives the field the keyboard focus. */
    void setControl(EditableParameter e);

    /** The unit text of parameter's unit ("" for none and for a null parameter). */
    static std::string getUnitString(Parameter* parameter);

    /** Writes the typed value, then tells the delegate; refused text writes nothing and tells
        nobody. */
    void onConfirm();
    /** Writes the default (the control's own with a displayed range, else the parameter's), in
        the parameter's units, then tells the delegate. */
    void onSetToDefault();

    /** The plain value the field's text stands for; empty when it is refused. */
    std::optional<float> typedPlainValue() const;
    /** The leading number of text (white space before it skipped); empty without one. */
    static std::optional<double> leadingNumber(const juce::String& text);

    void resized() override;

    ControlEditorParameterDelegate* delegate = nullptr;

private:
    PresetButtonLookAndFeel lookAndFeel;

public:
    juce::Label nameLabel;
    juce::TextEditor valueField;
    juce::Label unitLabel;
    juce::TextButton okButton { "OK" };
    juce::TextButton defaultButton { "Set to default value" };

private:
    /** Shown as the period of the rate, in milliseconds. */
    bool showsPeriod() const;
    /** Clamps value to the host range and writes it as its own undo step inside a gesture;
        false when nothing could be written (not finite, no host parameter). */
    bool write(float plainValue);

    juce::RangedAudioParameter* hostParameter = nullptr;
    juce::AudioProcessorValueTreeState* tree = nullptr;
    /** The control's record as the last setControl handed it over. */
    ControlParameter control;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ControlEditorParameter)
};
