#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The attack-decay-sustain-release outline over the envelope editor's first four sliders:
    each stage takes up to a quarter of the width. Ignores the mouse. [message thread] */
class ADSRShape : public juce::Component
{
public:
    ADSRShape();

    /** The closed outline for the four values (each 0..1) over w x h. */
    static juce::Path shapePath(float attack, float decay, float sustain, float release, float w, float h);

    void paint(juce::Graphics& g) override;

    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ADSRShape)
};
