/*
 * Maps between frequency, level and pixels for the filter views, and paints the shared fill of a
 * response and its live counterpart.
 */
#include "ui/views/FilterResponsePaint.h"

#include <algorithm>
#include <cmath>

float FilterAxis::frequencyAt(float px, float width, float minFrequency, std::size_t octaves)
{
    // Each octave takes width / octaves pixels: at 440 px and 11 octaves that is 40 px, so px 120
    // from 12 Hz is 12 × 2³ = 96 Hz.
    return minFrequency * std::exp2(px / (width / static_cast<float>(octaves)));
}

float FilterAxis::locationOf(float frequency, float width, float minFrequency, std::size_t octaves)
{
    return width * std::log2(frequency / minFrequency) / static_cast<float>(octaves);
}

float FilterAxis::locationOfDb(float db, float height, float dbRange)
{
    // +dbRange maps to the top, −dbRange to the bottom, and 0 dB to mid-height.
    return height - (db + dbRange) * height / (2.0f * dbRange);
}

float FilterAxis::columnFrequency(int column, float width, float minFrequency, std::size_t octaves)
{
    // Columns past the top end draw at maxFrequency rather than beyond Nyquist.
    return std::clamp(frequencyAt(static_cast<float>(column), width, minFrequency, octaves), minFrequency,
                      maxFrequency);
}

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
