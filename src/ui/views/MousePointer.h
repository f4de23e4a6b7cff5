#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The system mouse pointer as a view's drag uses it: hidden while the drag runs, the view's
    own cursor back afterwards, and moved to a screen position. Views hold a pointer to one of
    these so that tests can hand in a stand-in that records instead of moving the desktop's
    pointer. [message thread]
*/
class MousePointer
{
public:
    virtual ~MousePointer() = default;

    /** Hides the pointer while it is over owner. */
    virtual void hide(juce::Component& owner) = 0;
    /** Shows cursor again while the pointer is over owner. */
    virtual void show(juce::Component& owner, juce::MouseCursor cursor) = 0;
    /** Moves the system pointer to a position in screen coordinates. */
    virtual void moveTo(juce::Point<float> screenPosition) = 0;

    /** The desktop's pointer, through the framework (X11 on Linux). */
    static MousePointer& system();
};
