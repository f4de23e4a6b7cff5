/*
 * Draws the envelope outline as a closed path, filled with translucent white and stroked with
 * round joins, and lets mouse clicks pass through to the controls beneath.
 */
#include "ui/views/ADSRShape.h"

#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/Tolven.h"

ADSRShape::ADSRShape()
{
    setInterceptsMouseClicks(false, false);
}

juce::Path ADSRShape::shapePath(float attack, float decay, float sustain, float release, float w, float h)
{
    // Attack and decay each take up to a quarter of the width and sustain a fixed quarter; release
    // spans what is left. With w 400, attack 0.5 and decay 0.25, x1 is 50, x2 is 75 and x3 is 175.
    const float q = w / 4.0f;
    const float x1 = attack * q;
    const float x2 = x1 + decay * q;
    const float sustainY = (1.0f - sustain) * h;
    const float x3 = x2 + q;
    juce::Path path;
    path.startNewSubPath(0.0f, h);
    path.lineTo(x1, 0.0f);
    path.lineTo(x2, sustainY);
    path.lineTo(x3, sustainY);
    path.lineTo(x3 + (w - x3) * release, h);
    path.closeSubPath();
    return path;
}

void ADSRShape::paint(juce::Graphics& g)
{
    const auto path = shapePath(attack, decay, sustain, release, static_cast<float>(getWidth()),
                                static_cast<float>(getHeight()));
    g.setColour(Tolven::white.withAlpha(0.2f));
    g.fillPath(path);
    g.setColour(Tolven::white.darker(0.3f));
    g.strokePath(path, juce::PathStrokeType(CommonLookAndFeel::getLineWidth(*this), juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
}
