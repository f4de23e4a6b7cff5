#include "ui/kit/CustomSlider.h"

#include <cmath>

#include "ui/kit/UndoStep.h"

CustomSlider::CustomSlider()
{
    getValueObject().addListener(this);
}

CustomSlider::CustomSlider(const juce::String& name) : juce::Slider(name)
{
    getValueObject().addListener(this);
}

CustomSlider::~CustomSlider()
{
    getValueObject().removeListener(this);
}

void CustomSlider::valueChanged()
{
    keepFinite();
}

void CustomSlider::startedDragging()
{
    // Before the attachment's listener opens the drag's step.
    if (undoTree != nullptr)
        recordPendingValues(*undoTree);
}

void CustomSlider::stoppedDragging()
{
    // The drag's last value was written before its end.
    if (undoTree != nullptr)
        recordPendingValues(*undoTree);
}

void CustomSlider::valueChanged(juce::Value&)
{
    keepFinite();
}

void CustomSlider::keepFinite()
{
    const double value = getValue();
    if (std::isfinite(value))
    {
        lastFiniteValue = value;
        return;
    }
    double shown = lastFiniteValue;
    if (!std::isfinite(shown))
        shown = isDoubleClickReturnEnabled() && std::isfinite(getDoubleClickReturnValue()) ? getDoubleClickReturnValue()
                                                                                             : getMinimum();
    // Without notification: the parameter is not written back, the value only shown.
    setValue(shown, juce::dontSendNotification);
}

void CustomSlider::mouseDown(const juce::MouseEvent& event)
{
    rightButtonPress = event.mods.isRightButtonDown();
    if (rightButtonPress)
        return;
    juce::Slider::mouseDown(event);
}

void CustomSlider::mouseDrag(const juce::MouseEvent& event)
{
    if (rightButtonPress)
        return;
    juce::Slider::mouseDrag(event);
}

void CustomSlider::mouseUp(const juce::MouseEvent& event)
{
    // A left drag that the right button joined still ends here (its press began left).
    if (rightButtonPress)
        return;
    juce::Slider::mouseUp(event);
}

void CustomSlider::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (rightButtonPress || event.mods.isRightButtonDown())
        return;
    juce::Slider::mouseDoubleClick(event);
}

double ReverseSlider::proportionOfLengthToValue(double proportion)
{
    return CustomSlider::proportionOfLengthToValue(1.0 - proportion);
}

double ReverseSlider::valueToProportionOfLength(double value)
{
    return 1.0 - CustomSlider::valueToProportionOfLength(value);
}
