/*
 * Converts thresholds between dB and a 0..1 position on a 60 dB scale, and applies a vertical drag
 * as an offset relative to the press. Call begin once: it opens the edit and stores each dragged
 * parameter's starting position along with the press level. Then call drag for each move, and end
 * closes the edit.
 */
#include "ui/views/ThresholdDrag.h"

#include <algorithm>
#include <cmath>

float ThresholdDrag::normalizeDbValue(float db)
{
    const float p = (db + dbRange()) / dbRange();
    // For example, -30 dB gives 0.5, and -90 dB clamps to 0.
    return std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
}

float ThresholdDrag::ratioToDbValue(float position)
{
    const float db = position * dbRange() - dbRange();
    return std::isnan(db) ? -dbRange() : std::clamp(db, -dbRange(), 0.0f);
}

float ThresholdDrag::plainValue(const juce::RangedAudioParameter* parameter)
{
    return parameter->convertFrom0to1(parameter->getValue());
}

void ThresholdDrag::begin(juce::AudioProcessorValueTreeState* tree, float level,
                          const std::vector<juce::RangedAudioParameter*>& dragged, juce::RangedAudioParameter* upper,
                          juce::RangedAudioParameter* lower)
{
    edit.begin(tree);
    downLevel = level;
    upperThreshold = upper;
    lowerThreshold = lower;
    draggedParameters.clear();
    for (auto* parameter : dragged)
        if (parameter != nullptr)
            draggedParameters.push_back({ parameter, normalizeDbValue(plainValue(parameter)) });
}

void ThresholdDrag::drag(float level)
{
    for (const auto& entry : draggedParameters)
    {
        // For example, a threshold that started at 0.5 (-30 dB), with the pointer moved from level
        // 0.4 to 0.6, is written at 0.7, which is -18 dB.
        edit.writePlain(entry.parameter, ratioToDbValue(level - downLevel + entry.start));
        if (upperThreshold == nullptr || lowerThreshold == nullptr)
            continue;
        // Both values are read after the write above, so the comparison sees the new position.
        const float upper = plainValue(upperThreshold);
        const float lower = plainValue(lowerThreshold);
        if (entry.parameter == upperThreshold && upper < lower)
            edit.writePlain(lowerThreshold, upper);
        else if (entry.parameter == lowerThreshold && lower > upper)
            edit.writePlain(upperThreshold, lower);
    }
}

void ThresholdDrag::end()
{
    draggedParameters.clear();
    edit.end();
}
