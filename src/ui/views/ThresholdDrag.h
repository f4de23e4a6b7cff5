#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

#include "ui/kit/UserEdit.h"

/**
    The vertical threshold drag of the compressor displays, on a scale of 60 dB (bottom -60 dB,
    top 0 dB): every dragged threshold moves by the same offset from where it was at mouse-down,
    clamped to the scale on its own, and the upper threshold never ends below the lower one
    (the one not dragged is pushed along). A drag is one undo step, each written threshold
    changing inside one gesture from the press to the release. [message thread]
*/
class ThresholdDrag
{
public:
    struct DraggedParameter
    {
        juce::RangedAudioParameter* parameter = nullptr;
        /** Position 0..1 on the scale at mouse-down. */
        float start = 0.0f;
    };

    /** level: 1 - y / height of the mouse-down. Null entries are skipped. tree: the undo
        history the drag is a step of (may be null). */
    void begin(juce::AudioProcessorValueTreeState* tree, float level,
               const std::vector<juce::RangedAudioParameter*>& dragged, juce::RangedAudioParameter* upper,
               juce::RangedAudioParameter* lower);
    void drag(float level);
    void end();

    static float dbRange() { return 60.0f; }
    /** clamp((d + 60) / 60, 0, 1); 0 for NaN. */
    static float normalizeDbValue(float db);
    /** clamp(60 p - 60, -60, 0). */
    static float ratioToDbValue(float position);
    static float plainValue(const juce::RangedAudioParameter* parameter);

    std::vector<DraggedParameter> draggedParameters;
    float downLevel = 0.0f;

private:
    juce::RangedAudioParameter* upperThreshold = nullptr;
    juce::RangedAudioParameter* lowerThreshold = nullptr;
    UserEdit edit;
};
