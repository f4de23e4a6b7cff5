#include "ui/views/FilterResponsePaint.h"

void paintFilterResponse(juce::Graphics& g, const juce::Path& response, const juce::Path& live, bool showLive,
                         bool dimmed, juce::Colour mainColor, float height, float lineWidth)
{
    const float h = height;
    juce::ColourGradient gradient;
    if (dimmed)
    {
        gradient = juce::ColourGradient(mainColor.withAlpha(0.4f), 0.0f, 0.5f * h, mainColor.withAlpha(0.1f), 0.0f, h,
                                        false);
    }
    else
    {
        if (showLive)
        {
            g.setColour(mainColor.darker(1.0f).withAlpha(0.4f));
            g.fillPath(live);
        }
        gradient = juce::ColourGradient(mainColor, 0.0f, 0.5f * h, mainColor.withAlpha(0.4f), 0.0f, h, false);
    }
    g.setGradientFill(gradient);
    g.fillPath(response);

    if (showLive)
    {
        g.setColour(juce::Colours::white.withAlpha(0.5f));
        g.strokePath(live, juce::PathStrokeType(lineWidth));
    }
}
