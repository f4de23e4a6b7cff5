#pragma once

#include <string>

#include "ui/kit/KnobContainer.h"

/** A knob that shows a named picture (SliderLookAndFeel::pictureName) in place of its value
    text. [message thread] */
class WaveformKnobContainer : public KnobContainer
{
public:
    WaveformKnobContainer(Parameter* parameter, std::string title, bool reversed, std::string pictureName);
    ~WaveformKnobContainer() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveformKnobContainer)
};
