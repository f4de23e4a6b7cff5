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
    dragging = true;
    // Before the attachment's listener opens the drag's step.
    if (undoTree != nullptr)
        recordPendingValues(*undoTree);
}

void CustomSlider::stoppedDragging()
{
    dragging = false;
    if (undoTree == nullptr)
        return;
    // The drag's last value was written before its end.
    recordPendingValues(*undoTree);
    if (firstClickPress)
        firstClickAction = getValue() != valueAtPress ? actionsOfOpenStep().getLast() : nullptr;
}

void CustomSlider::endDrag()
{
    if (!dragging)
        return;
    // The framework slider ends its drag (and tells its listeners) on any release; the event
    // itself is not read.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent release(source, {}, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation,
                                   juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                   juce::MouseInputSource::defaultTiltY, this, this, now, {}, now, 1, false);
    juce::Slider::mouseUp(release);
    // Should the framework have kept it (a disabled slider), the notification ends here.
    if (dragging)
        stoppedDragging();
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
    returnPress = !rightButtonPress && event.getNumberOfClicks() >= 2 && returnsOnDoubleClick();
    firstClickPress = !rightButtonPress && event.getNumberOfClicks() == 1;
    if (firstClickPress)
        firstClickAction = nullptr;
    if (rightButtonPress || returnPress)
        return;
    valueAtPress = getValue();
    juce::Slider::mouseDown(event);
}

void CustomSlider::mouseDrag(const juce::MouseEvent& event)
{
    if (rightButtonPress || returnPress)
        return;
    juce::Slider::mouseDrag(event);
}

void CustomSlider::mouseUp(const juce::MouseEvent& event)
{
    // A left drag that the right button joined still ends here (its press began left).
    if (rightButtonPress || returnPress)
        return;
    juce::Slider::mouseUp(event);
}

void CustomSlider::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (rightButtonPress || event.mods.isRightButtonDown())
        return;
    if (!returnPress || undoTree == nullptr || hostParameter == nullptr)
    {
        juce::Slider::mouseDoubleClick(event);
        return;
    }
    returnPress = false;
    if (isEnabled())
        returnToDefault();
}

bool CustomSlider::returnsOnDoubleClick() const
{
    const double target = getDoubleClickReturnValue();
    return isEnabled() && isDoubleClickReturnEnabled() && getSliderStyle() != IncDecButtons && getMinimum() <= target
           && target <= getMaximum();
}

juce::Array<const juce::UndoableAction*> CustomSlider::actionsOfOpenStep() const
{
    juce::Array<const juce::UndoableAction*> actions;
    if (undoTree != nullptr && undoTree->undoManager != nullptr)
    {
        const UndoLock lock(undoTree);
        undoTree->undoManager->getActionsInCurrentTransaction(actions);
    }
    return actions;
}

void CustomSlider::returnToDefault()
{
    const float target = hostParameter->convertTo0to1(static_cast<float>(getDoubleClickReturnValue()));
    if (hostParameter->getValue() == target)
        return;
    // The first press's step is still the one open: the return joins it. Otherwise (the
    // first press changed nothing, or another edit came between) it is a step of its own.
    if (firstClickAction == nullptr || !actionsOfOpenStep().contains(firstClickAction))
        beginUndoStep(*undoTree);
    firstClickAction = nullptr;

    // Written to the parameter inside a gesture of its own; the attachment shows it.
    hostParameter->beginChangeGesture();
    hostParameter->setValueNotifyingHost(target);
    hostParameter->endChangeGesture();
    recordPendingValues(*undoTree);
}

double ReverseSlider::proportionOfLengthToValue(double proportion)
{
    return CustomSlider::proportionOfLengthToValue(1.0 - proportion);
}

double ReverseSlider::valueToProportionOfLength(double value)
{
    return 1.0 - CustomSlider::valueToProportionOfLength(value);
}
