#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/kit/UIView.h"

class MousePointer;

/**
    A view around one content component wider than itself: dragging down zooms in and up
    zooms out (horizontally, around the content point under the pointer), dragging sideways
    pans, and the visible part of the content is reported as a range of 0..1.

    The pointer is hidden during a drag and put back at the height where the drag began, so a
    vertical zoom gesture can run as long as the user likes. [message thread]
*/
class ZoomAndPanView : public UIView
{
public:
    ZoomAndPanView();

    /** Not owned; added as a visible child. */
    void initContentView(juce::Component* content);
    /** Zoom 1, no pan. */
    void resetBounds();
    /** Applies the pointer's movement since the last step; with none it re-applies the stored
        zoom and pan to the current size. */
    void updateView();

    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    virtual void onInteractionStarted() {}
    virtual void onInteractionEnded() {}
    /** The visible part of the content (start and end fractions) and the content fraction the
        zoom is anchored at. */
    virtual void onZoomAndPanChanged(float start, float end, float anchor) { juce::ignoreUnused(start, end, anchor); }

    /** Largest zoom (content width in view widths). */
    float maxZoom = 10.0f;
    float zoomSensitivity = 3.0f;
    juce::Component* content = nullptr;
    /** Pointer positions in view fractions (x / width, y / height). */
    juce::Point<float> lastPoint;
    juce::Point<float> currentPoint;
    /** x: the content's left edge in view widths (0 or less); width: the zoom (1 or more). */
    juce::Rectangle<float> visibleArea { 0.0f, 0.0f, 1.0f, 1.0f };
    juce::Point<float> pressScreenPosition;
    /** Not owned; the system's pointer unless a test hands in its own. */
    MousePointer* pointer = nullptr;

private:
    /** A left-button press started the current drag (others are ignored throughout). */
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZoomAndPanView)
};
