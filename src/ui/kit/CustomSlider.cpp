#include "ui/kit/CustomSlider.h"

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
