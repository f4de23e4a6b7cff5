#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A framework button that the right mouse button never clicks: a right click on a switch,
    a radio button or a push button only reaches the control's container (and the value
    editor). The framework's buttons click with whichever button was pressed, so a press
    that begins with the right button is ignored together with its drags and release.
    [message thread]
*/
template <class ButtonType>
class CustomButton : public ButtonType
{
public:
    using ButtonType::ButtonType;

    void mouseDown(const juce::MouseEvent& event) override
    {
        rightButtonPress = event.mods.isRightButtonDown();
        if (!rightButtonPress)
            ButtonType::mouseDown(event);
    }

    void mouseDrag(const juce::MouseEvent& event) override
    {
        if (!rightButtonPress)
            ButtonType::mouseDrag(event);
    }

    void mouseUp(const juce::MouseEvent& event) override
    {
        if (!rightButtonPress)
            ButtonType::mouseUp(event);
    }

private:
    /** The press under way began with the right button. */
    bool rightButtonPress = false;
};

using CustomToggleButton = CustomButton<juce::ToggleButton>;
using CustomTextButton = CustomButton<juce::TextButton>;
