#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/kit/Tolven.h"

/** The base of the drawing components inside a control: it carries the grey state and main
    colour that its container copies in. [message thread] */
class UIView : public juce::Component
{
public:
    UIView() = default;

    void paint(juce::Graphics&) override {}
    void resized() override {}

    bool isGrey = false;
    juce::Colour mainColor = Tolven::blue;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UIView)
};
