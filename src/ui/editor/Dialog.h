#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/PresetButtonLookAndFeel.h"

/**
    The base of the preset browser's small modal panels: it dims everything under it and draws
    the box that the subclass lays its children into. The subclass computes boxArea in its
    resized. [message thread]
*/
class Dialog : public juce::Component
{
public:
    Dialog();
    ~Dialog() override;

    void paint(juce::Graphics& g) override;

    juce::Rectangle<float> getBoxArea() const noexcept { return boxArea; }

protected:
    PresetButtonLookAndFeel lookAndFeel;
    /** In the dialog's own coordinates; empty until the first resized. */
    juce::Rectangle<float> boxArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Dialog)
};
