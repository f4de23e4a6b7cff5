/*
 * Paints a dim layer over the whole dialog and a box grown by a tenth of boxArea on each side: a
 * boxArea 100 by 50 at (200, 100) gives a box 120 by 60 at (190, 95).
 */
#include "ui/editor/Dialog.h"

#include <algorithm>

#include "ui/kit/Tolven.h"

Dialog::Dialog() = default;

Dialog::~Dialog() = default;

void Dialog::paint(juce::Graphics& g)
{
    const float corner = 0.015f * static_cast<float>(getHeight());

    g.setColour(Tolven::background.withAlpha(0.5f));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), corner);

    const float w = boxArea.getWidth();
    const float h = boxArea.getHeight();
    const juce::Rectangle<float> box(boxArea.getX() - 0.1f * w, boxArea.getY() - 0.1f * h,
                                     std::max(0.0f, 1.2f * w), std::max(0.0f, 1.2f * h));
    g.setColour(Tolven::blue.darker(2.0f));
    g.fillRoundedRectangle(box, corner);
}
