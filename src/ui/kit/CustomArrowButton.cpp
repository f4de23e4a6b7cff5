/*
 * Draws an arrow from a unit triangle, built once and rotated by the direction, then scaled on
 * each paint into a square inset 5 px from the left and centred vertically.
 */
#include "ui/kit/CustomArrowButton.h"

CustomArrowButton::CustomArrowButton(const juce::String& name, float direction, juce::Colour colour_)
    : CustomButton<juce::ArrowButton>(name, direction, colour_), colour(colour_)
{
    // The triangle points right at direction 0; rotating it 0.5 turn about its centre points it
    // left.
    arrowPath.addTriangle(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrowPath.applyTransform(
        juce::AffineTransform::rotation(juce::MathConstants<float>::twoPi * direction, 0.5f, 0.5f));
}

void CustomArrowButton::setColor(juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void CustomArrowButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const float d = down ? 1.0f : 0.0f;
    const float s = static_cast<float>(getWidth()) - 10.0f;
    if (s <= 0.0f)
        return;
    juce::Path path(arrowPath);
    // A press shifts the arrow 1 px right and down and shrinks the shadow radius from 4 to 2.
    // Width 30 and height 40 give a 20 px square at (5, 10), or (6, 11) when pressed; widths of 10
    // or less draw nothing.
    path.scaleToFit(5.0f + d, (static_cast<float>(getHeight()) - s) / 2.0f + d, s, s, false);
    juce::DropShadow(juce::Colours::black.withAlpha(0.3f), down ? 2 : 4, {}).drawForPath(g, path);
    g.setColour(colour);
    g.fillPath(path);
}
