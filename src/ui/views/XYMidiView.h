#pragma once

#include "ui/views/XYControlView.h"

/** The MIDI pad: always shows its crosshair and dot over an unfilled face, holds by default
    and rests at the centre when the hold is released. */
class XYMidiView : public XYControlView
{
public:
    XYMidiView();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYMidiView)
};
