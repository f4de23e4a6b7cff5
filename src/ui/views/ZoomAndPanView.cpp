/*
 * Turns a left drag into zoom and pan: mouseDown reads the zoom and pan back from the content's
 * bounds, each drag stores the pointer in currentPoint, and updateView turns its distance from
 * lastPoint into a new visibleArea, lays out the content and reports the visible range. resized
 * and resetBounds call updateView with no movement pending.
 */
#include "ui/views/ZoomAndPanView.h"

#include <algorithm>

#include "ui/views/MousePointer.h"

ZoomAndPanView::ZoomAndPanView() : pointer(&MousePointer::system())
{
}

void ZoomAndPanView::initContentView(juce::Component* newContent)
{
    content = newContent;
    if (content != nullptr)
        addAndMakeVisible(content);
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void ZoomAndPanView::resetBounds()
{
    visibleArea = { 0.0f, 0.0f, 1.0f, 1.0f };
    updateView();
}

void ZoomAndPanView::resized()
{
    updateView();
}

void ZoomAndPanView::updateView()
{
    const float x = visibleArea.getX();
    const float z = visibleArea.getWidth();
    // Upward movement shrinks the zoom, scaled by the current zoom; the bounds keep the result
    // within 1..maxZoom. At zoom 2, a drag of 0.1 of the height downward gives a step of -0.6, so
    // zoom 2.6.
    const float zoomStep = std::min(z - 1.0f, std::max(z - maxZoom, (lastPoint.y - currentPoint.y) * z * zoomSensitivity));
    const float newZoom = z - zoomStep;
    const float anchor = (lastPoint.x - x) / z;
    // Moving the content by anchor × zoomStep keeps the content point under the pointer where it
    // was.
    const float shift = (currentPoint.x - lastPoint.x) + anchor * zoomStep;
    // Keeps newX within 1 - newZoom..0, so the content always covers the view.
    const float newX = x + std::max(zoomStep + 1.0f - z - x, std::min(-x, shift));
    visibleArea = { newX, 0.0f, newZoom, 1.0f };
    lastPoint = currentPoint;

    const float w = static_cast<float>(getWidth());
    if (content != nullptr)
        content->setBounds(static_cast<int>(newX * w), 0, static_cast<int>(newZoom * w), getHeight());
    // With newX = -0.5 and zoom 2, the reported range is 0.25..0.75.
    onZoomAndPanChanged(-newX / newZoom, (1.0f - newX) / newZoom, anchor);
}

void ZoomAndPanView::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || getWidth() <= 0 || getHeight() <= 0)
        return;
    dragging = true;
    onInteractionStarted();
    pointer->hide(*this);
    pressScreenPosition = event.getScreenPosition().toFloat();
    const auto local = event.getEventRelativeTo(this).position;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Both points equal, so the update below applies no movement.
    lastPoint = currentPoint = { local.x / w, local.y / h };
    if (content != nullptr && content->getWidth() > 0)
        visibleArea = { static_cast<float>(content->getX()) / w, 0.0f, static_cast<float>(content->getWidth()) / w,
                        1.0f };
    updateView();
}

void ZoomAndPanView::mouseDrag(const juce::MouseEvent& event)
{
    if (!dragging || !event.mods.isLeftButtonDown() || getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto local = event.getEventRelativeTo(this).position;
    currentPoint = { local.x / static_cast<float>(getWidth()), local.y / static_cast<float>(getHeight()) };
    updateView();
}

void ZoomAndPanView::mouseUp(const juce::MouseEvent& event)
{
    if (!dragging || event.mods.isRightButtonDown() || event.mods.isMiddleButtonDown())
        return;
    dragging = false;
    onInteractionEnded();
    pointer->moveTo({ event.getScreenPosition().toFloat().x, pressScreenPosition.y });
    pointer->show(*this, juce::MouseCursor::DraggingHandCursor);
}
