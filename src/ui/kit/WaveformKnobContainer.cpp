/*
 * Builds a rotary knob that drags both horizontally and vertically and has its look-and-feel draw
 * the named picture instead of value text.
 */
#include "ui/kit/WaveformKnobContainer.h"

#include <utility>

WaveformKnobContainer::WaveformKnobContainer(Parameter* parameter_, std::string title_, bool reversed,
                                             std::string pictureName)
    : KnobContainer(parameter_, std::move(title_), reversed, {})
{
    lookAndFeel.drawPicture = true;
    lookAndFeel.pictureName = std::move(pictureName);
    slider->setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
}
