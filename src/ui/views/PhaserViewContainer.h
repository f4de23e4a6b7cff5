#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

#include "ui/kit/UIContainer.h"
#include "ui/kit/UserEdit.h"

class Parameter;

/**
    The notches of a two-voice phaser as coloured bars on a logarithmic frequency axis inside
    a pinched frame. The notch positions are the owner's: two arrays handed in with setValues
    and read at paint time. A horizontal drag moves the frequency parameter by 127 semitones
    per width. [message thread]
*/
class PhaserViewContainer : public UIContainer
{
public:
    PhaserViewContainer(Parameter* main, Parameter* frequency, std::string title);

    void setNotchesCount(int count);
    /** Percent: the bars widen with |feedback|. */
    void setFeedback(float feedback);
    /** Percent: the bars' opacity. */
    void setDepth(float depthPercent);
    /** Not owned: two note numbers and two spreads (voice 1, voice 2), read at paint time. */
    void setValues(float* centres, float* spreads);

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /** The x of a frequency's grid line as a fraction of the width (0..1). */
    static float gridPosition(float hertz);
    /** The notch positions of one voice as fractions of the width, in notch order; positions
        off the axis included (the paint skips them). */
    std::vector<float> notchPositions(int voice) const;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    int notchesCount = 1;
    float barWidthFactor = 3.0f;
    float depth = 1.0f;
    float* centres = nullptr;
    float* spreads = nullptr;
    juce::Path borderPath;
    juce::Point<int> pressPosition;
    float pressNote = 0.0f;
    Parameter* frequencyParameter = nullptr;
    /** Found by name at attach; null before, or when the tree has no such parameter. */
    juce::RangedAudioParameter* hostFrequency = nullptr;
    int lowestNote = 13;
    int highestNote = 138;
    std::vector<int> majorLines { 100, 1000, 10000 };
    std::vector<int> minorLines { 20,  30,  40,  50,   60,   80,   90,   200,  300,  400,  500,
                                  600, 800, 900, 2000, 3000, 4000, 5000, 6000, 8000, 9000, 20000 };

private:
    /** A press up to its release: one undo step, the frequency's writes in one gesture. */
    UserEdit edit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PhaserViewContainer)
};
