#include "ui/editor/Overlay.h"

#include "ui/kit/Tolven.h"

Overlay::Overlay() = default;

Overlay::~Overlay() = default;

void Overlay::mouseDown(const juce::MouseEvent& event)
{
    // A derived overlay that listens to its children's mouse events handles those itself.
    if (event.eventComponent != this)
        return;
    if (!panelBounds.contains(event.getPosition()))
        setVisible(false);
}

void Overlay::paint(juce::Graphics& g)
{
    g.setColour(Tolven::background.withAlpha(backgroundAlpha));
    g.fillRoundedRectangle(panelBounds.toFloat(), 0.015f * static_cast<float>(panelBounds.getHeight()));
}

void Overlay::resized()
{
    panelBounds = getLocalBounds();
}
