#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/kit/CustomButton.h"

/** A filled triangle with a soft shadow that nudges while pressed; the right button never
    clicks it. Direction in turns: 0 points right, 0.5 left. [message thread] */
class CustomArrowButton : public CustomButton<juce::ArrowButton>
{
public:
    CustomArrowButton(const juce::String& name, float direction, juce::Colour colour);

    void setColor(juce::Colour newColour);
    void paintButton(juce::Graphics& g, bool over, bool down) override;

    juce::Colour colour;
    juce::Path arrowPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomArrowButton)
};
