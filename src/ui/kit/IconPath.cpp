/*
 * Builds each icon from fractions of the given width and height, so an icon scales with its box.
 * Because the coordinates start at 0, the caller moves the result into place.
 */
#include "ui/kit/IconPath.h"

juce::Path UndoPath::path(float, float, float w, float h)
{
    const float cx = 0.5f * w;
    const float cy = 0.5f * h;
    // Radius 0.2 h and arrowhead length 0.12 h; with h = 100 these are 20 and 12.
    const float r = 0.4f * h * 0.5f;
    const float left = cx - r;
    const float top = cy - r;
    const float s = 0.4f * h * 0.3f;

    juce::Path p;
    // The head points left: its tip sits at (left, top) and its base is s further right.
    p.addTriangle(left, top, left + s, top - 0.5f * s, left + s, top + 0.5f * s);
    p.startNewSubPath(left, top);
    p.lineTo(cx, top);
    // JUCE measures angles clockwise from 12 o'clock, so the arc runs from 0 to pi down the right
    // side, from (cx, top) to (cx, cy + r). Because this continues the current subpath, it joins
    // the line drawn to (cx, top).
    p.addCentredArc(cx, cy, r, r, 0.0f, 0.0f, juce::MathConstants<float>::pi, false);
    // The tail returns left along the bottom, stopping half an arrowhead short of the left edge.
    p.lineTo(left + 0.5f * s, cy + r);
    return p;
}

juce::Path DicePath::path(float, float, float w, float h)
{
    // Die side 0.64 h, pip offset a quarter of the side, pip radius 0.02 h; with h = 100 these are
    // 64, 16 and 2.
    const float c = 0.64f * h;
    const float cx = 0.5f * w;
    const float cy = 0.5f * h;
    const float d = 0.25f * c;
    const float pip = 0.02f * h;

    juce::Path p;
    p.addRoundedRectangle((w - c) / 2.0f, (h - c) / 2.0f, c, c, 0.1f * c);
    const float pips[5][2] = { { cx, cy }, { cx - d, cy - d }, { cx - d, cy + d }, { cx + d, cy - d }, { cx + d, cy + d } };
    for (const auto& centre : pips)
    {
        // A new subpath per pip keeps the pips unjoined to the square and to each other.
        p.startNewSubPath(centre[0], centre[1]);
        p.addCentredArc(centre[0], centre[1], pip, pip, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, false);
    }
    return p;
}

juce::Path WebUrlPath::path(float, float, float w, float h)
{
    const float e = 0.15f * w;
    const float c = 0.15f * h;

    juce::Path p;
    // The box runs from the top middle down the left side, along the bottom and up the right side
    // to mid-height, leaving the top-right corner open for the arrow.
    p.startNewSubPath(0.5f * w, c);
    p.lineTo(e, c);
    p.lineTo(e, h - c);
    p.lineTo(w - e, h - c);
    p.lineTo(w - e, 0.5f * h);

    // The shaft goes from the centre to the top-right corner. The head is a horizontal stroke out
    // and back, then a vertical stroke down to 2.5 c.
    p.startNewSubPath(0.5f * w, 0.5f * h);
    p.lineTo(w - e, c);
    p.lineTo(w - 2.5f * e, c);
    p.lineTo(w - e, c);
    p.lineTo(w - e, 2.5f * c);
    return p;
}

juce::Path StarPath::path(float, float, float, float h)
{
    juce::Path p;
    // Only h is used: outer radius 0.35 h and inner radius 0.15 h.
    p.addStar({ 0.5f * h, 0.5f * h }, 5, 0.15f * h, 0.35f * h, 0.0f);
    return p;
}

juce::Path PresetPackPath::path(float, float, float w, float h)
{
    const float c = 0.18f * w;
    const float e = 0.25f * h;

    juce::Path p;
    p.startNewSubPath(c, e);
    p.lineTo(c, h - e);
    p.lineTo(w - c, h - e);
    // The right part of the top edge sits 0.08 h lower than the left, forming the folder's tab.
    // closeSubPath then returns from (0.5 w, e) to the start.
    p.lineTo(w - c, e + 0.08f * h);
    p.lineTo(0.5f * w, e + 0.08f * h);
    p.lineTo(0.5f * w, e);
    p.closeSubPath();
    return p;
}
