/*
 * Sets the base pad's drawing flags, hold and rest point for the MIDI pad.
 */
#include "ui/views/XYMidiView.h"

XYMidiView::XYMidiView()
{
    drawOnlyWhileDragging = false;
    fillBackground = false;
    hold = true;
    restX = 0.5f;
    restY = 0.5f;
}
