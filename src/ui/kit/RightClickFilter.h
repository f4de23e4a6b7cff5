#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    For a control that sends its own right-click records: the same press reaches a container
    twice when it lands on the container itself (directly and as listener of its own nested
    children), so only the first report of one press is let through. [message thread]
*/
class RightClickFilter
{
public:
    /** True for a right press not seen before. */
    bool isNewRightClick(const juce::MouseEvent& event)
    {
        if (!event.mods.isRightButtonDown())
            return false;
        if (event.eventTime == lastTime && event.originalComponent == lastComponent)
            return false;
        lastTime = event.eventTime;
        lastComponent = event.originalComponent;
        return true;
    }

private:
    juce::Time lastTime;
    juce::Component* lastComponent = nullptr;
};
