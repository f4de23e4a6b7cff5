/*
 * Shows and edits one parameter's value as text. setControl reads the host parameter's plain
 * value, turns it into the shown unit (a period in milliseconds, or the control's own displayed
 * range) and fills the field. Confirming goes the other way: typedPlainValue reads the leading
 * number and reverses the same conversions, then write clamps the result to the host range and
 * sets it inside a gesture and an undo step. A successful write, whether typed or the default,
 * tells the delegate so the overlay can close.
 */
#include "ui/editor/ControlEditorParameter.h"

#include <cmath>

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterFlags.h"
#include "ui/kit/Tolven.h"
#include "ui/kit/UndoStep.h"

ControlEditorParameter::ControlEditorParameter()
{
    nameLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    nameLabel.setJustificationType(juce::Justification::centred);

    // The field and both buttons point at the row's own look-and-feel, which the destructor
    // detaches from them before the members are destroyed.
    valueField.setLookAndFeel(&lookAndFeel);
    valueField.setColour(juce::TextEditor::backgroundColourId, Tolven::background.brighter(0.04f));
    valueField.setColour(juce::TextEditor::outlineColourId, juce::Colours::white);
    valueField.setColour(juce::TextEditor::focusedOutlineColourId, Tolven::blue);
    // Selecting all on focus lets typing replace the shown value outright.
    valueField.setSelectAllWhenFocused(true);
    valueField.onReturnKey = [this] { onConfirm(); };

    unitLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    unitLabel.setJustificationType(juce::Justification::centredLeft);
    // A single row is narrow: a unit such as "ms" is squeezed rather than cut to "...".
    unitLabel.setMinimumHorizontalScale(0.4f);

    for (auto* button : { &okButton, &defaultButton })
    {
        button->setLookAndFeel(&lookAndFeel);
        button->setColour(juce::TextButton::buttonColourId, Tolven::background.brighter(0.04f));
        button->setColour(juce::TextButton::buttonOnColourId, Tolven::background);
    }
    okButton.setColour(juce::TextButton::textColourOnId, Tolven::blue);
    defaultButton.setColour(juce::TextButton::textColourOnId, juce::Colours::grey);
    okButton.onClick = [this] { onConfirm(); };
    defaultButton.onClick = [this] { onSetToDefault(); };

    valueField.setComponentID("value-field");
    okButton.setComponentID("value-ok");
    defaultButton.setComponentID("value-default");

    for (juce::Component* child : std::initializer_list<juce::Component*> { &nameLabel, &valueField, &okButton,
                                                                            &defaultButton, &unitLabel })
        addAndMakeVisible(child);
}

ControlEditorParameter::~ControlEditorParameter()
{
    valueField.setLookAndFeel(nullptr);
    okButton.setLookAndFeel(nullptr);
    defaultButton.setLookAndFeel(nullptr);
}

std::string ControlEditorParameter::getUnitString(Parameter* p)
{
    if (p == nullptr)
        return {};
    switch (p->unit)
    {
        case ParameterUnit::Percent:
            return "%";
        case ParameterUnit::Seconds:
            return "s";
        case ParameterUnit::Milliseconds:
            return "ms";
        case ParameterUnit::Degrees:
        case ParameterUnit::Angle:
            return "\xc2\xb0"; // the degree sign, in UTF-8
        case ParameterUnit::Rate:
            // Matches showsPeriod: without RateInHertz the field holds the period, so its unit is
            // milliseconds.
            return p->hasFlag(ParameterFlags::RateInHertz) ? "Hz" : "ms";
        case ParameterUnit::Frequency:
            return "Hz";
        case ParameterUnit::Semitones:
            return "st";
        case ParameterUnit::Decibels:
            return "dB";
        default:
            return {};
    }
}

bool ControlEditorParameter::showsPeriod() const
{
    return control.parameter != nullptr && control.parameter->unit == ParameterUnit::Rate
           && !control.parameter->hasFlag(ParameterFlags::RateInHertz);
}

void ControlEditorParameter::setControl(EditableParameter e)
{
    // Null when the host parameter is not a ranged one; the field then stays empty and every write
    // is refused.
    hostParameter = dynamic_cast<juce::RangedAudioParameter*>(e.hostParameter);
    tree = e.tree;
    control = e.control;

    juce::String text;
    if (hostParameter != nullptr)
    {
        float p = hostParameter->convertFrom0to1(hostParameter->getValue());
        // A rate shown as a period: a plain value of 4 reads as 1000 / 4 = 250 ms.
        if (showsPeriod())
            p = 1000.0f / p;
        // Without a denormalize function of its own, the host's plain value is taken as a fraction
        // of the displayed range: 0.5 in a range of 20 to 200 shows as 20 + 0.5 * 180 = 110.
        if (control.customRange)
        {
            if (control.denormalize != nullptr)
                control.denormalize(control.min, control.max, &p, 1);
            else
                p = control.min + p * (control.max - control.min);
        }
        // A rate of 0 has no period: the field stays empty rather than showing "inf".
        if (std::isfinite(p))
            text = juce::String(p);
    }
    valueField.setText(text, juce::sendNotification);

    nameLabel.setText(e.control.name, juce::dontSendNotification);
    // A displayed range with its own unit text shows that text; otherwise the unit comes from the
    // described parameter.
    unitLabel.setText(control.customRange && control.unit.isNotEmpty()
                          ? control.unit
                          : juce::String::fromUTF8(getUnitString(control.parameter).c_str()),
                      juce::dontSendNotification);

    // A row that is not yet on screen cannot take the focus, so the grab is skipped then.
    if (valueField.isShowing())
        valueField.grabKeyboardFocus();
}

std::optional<double> ControlEditorParameter::leadingNumber(const juce::String& text)
{
    const auto trimmed = text.trimStart();
    auto p = trimmed.getCharPointer();
    const auto start = p;
    // One sign is allowed, and digits may come before the point, after it or both (".5" is 0.5).
    // At least one digit is needed, so "+." is refused.
    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0;
    while (p.isDigit())
    {
        ++p;
        ++digits;
    }
    if (*p == '.')
    {
        ++p;
        while (p.isDigit())
        {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;

    // An exponent counts only when digits follow it ("2e" is 2, "2e3" is 2000).
    if (*p == 'e' || *p == 'E')
    {
        auto q = p;
        ++q;
        if (*q == '+' || *q == '-')
            ++q;
        if (q.isDigit())
        {
            while (q.isDigit())
                ++q;
            p = q;
        }
    }

    // Only the matched prefix is converted, and any result that is not finite is refused.
    const auto number = juce::String(start, p).getDoubleValue();
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<float> ControlEditorParameter::typedPlainValue() const
{
    const auto number = leadingNumber(valueField.getText());
    if (!number.has_value())
        return std::nullopt;

    auto v = static_cast<float>(*number);
    // The same conversions as setControl, in reverse: 250 typed as a period becomes 1000 / 250 =
    // 4, and 110 in a range of 20 to 200 becomes (110 - 20) / 180 = 0.5.
    if (showsPeriod())
        v = 1000.0f / v;
    if (control.customRange)
    {
        if (control.normalize != nullptr)
            control.normalize(control.min, control.max, &v, 1);
        else
            v = (v - control.min) / (control.max - control.min);
    }
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

bool ControlEditorParameter::write(float plainValue)
{
    if (hostParameter == nullptr || !std::isfinite(plainValue))
        return false;

    const auto& range = hostParameter->getNormalisableRange();
    // Integer and on/off parameters take a whole value of their range.
    const float clamped = range.snapToLegalValue(juce::jlimit(range.start, range.end, plainValue));
    const float normalised = hostParameter->convertTo0to1(clamped);
    if (!std::isfinite(normalised))
        return false;
    // A value the parameter already holds counts as written: no gesture and no undo step are made,
    // and the caller still goes on to tell the delegate.
    if (hostParameter->getValue() == normalised)
        return true;

    // The lock is constructed before, and lives through, both state copies and the write between
    // them.
    const UndoLock lock(tree);
    if (tree != nullptr && tree->undoManager != nullptr)
    {
        // Edits the tree has not taken yet (it takes them on a timer) belong to the step
        // before; this write is a step of its own.
        tree->copyState();
        tree->undoManager->beginNewTransaction();
    }
    hostParameter->beginChangeGesture();
    hostParameter->setValueNotifyingHost(normalised);
    hostParameter->endChangeGesture();
    // Copied again after the write, so that the new value lands in the step just begun rather than
    // waiting for the tree's timer.
    if (tree != nullptr && tree->undoManager != nullptr)
        tree->copyState();
    return true;
}

void ControlEditorParameter::onConfirm()
{
    const auto value = typedPlainValue();
    if (!value.has_value() || !write(*value))
    {
        // Refused: the row stays open with the text selected for another try.
        valueField.selectAll();
        return;
    }
    if (delegate != nullptr)
        delegate->onConfirm();
}

void ControlEditorParameter::onSetToDefault()
{
    // A control with a displayed range gives its own default. Otherwise the described parameter's
    // default is used, and without one the host's default is turned back into a plain value.
    float value = control.defaultValue;
    if (!control.customRange)
    {
        if (control.parameter != nullptr)
            value = control.parameter->defaultValue;
        else if (hostParameter != nullptr)
            value = hostParameter->convertFrom0to1(hostParameter->getDefaultValue());
    }
    // A refused default leaves the row open, as a refused typed value does.
    if (!write(value))
        return;
    if (delegate != nullptr)
        delegate->onConfirm();
}

void ControlEditorParameter::resized()
{
    const int x = 0;
    const int y = 0;
    const int W = getWidth();
    const int H = getHeight();
    // The row is split into three bands of H / 3: the name; then the field (half the width), the
    // unit (a sixth) and OK (a third); then the default button across the whole width. At H = 90
    // the middle controls sit at y 34 with a height of 22.
    const int t = H / 3;

    nameLabel.setBounds(x, y, W, t);
    valueField.setBounds(x + 4, y + t + 4, W / 2 - 4, t - 8);
    unitLabel.setBounds(x + W / 2 + 4, y + t + 4, W / 6 - 4, t - 8);
    okButton.setBounds(x + 4 * W / 6 + 4, y + t + 4, W / 3 - 8, t - 8);
    defaultButton.setBounds(x + 4, y + 2 * H / 3 + 4, W - 8, t - 8);

    const auto fh = static_cast<float>(H);
    nameLabel.setFont(Tolven::getFontLight().withHeight(0.25f * fh));
    unitLabel.setFont(Tolven::getFontLight().withHeight(0.2f * fh));
    valueField.setFont(Tolven::getFontLight().withHeight(0.2f * fh));
    // setFont applies only to text added later, so the text already in the field is restyled as
    // well.
    valueField.applyFontToAllText(Tolven::getFontLight().withHeight(0.2f * fh));
}
