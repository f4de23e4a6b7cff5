#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <string>
#include <vector>

#include "ui/kit/UIContainer.h"

class ParameterUI;

/** One grain as a granular engine describes it: ten 4-byte fields in this order. */
struct GranulizerGrain
{
    float depth = 0.0f;
    float length = 0.0f;
    float lateral = 0.0f;
    int colourIndex = 0;
    float height = 0.0f;
    float thickness = 0.0f;
    float progress = 0.0f;
    /** Non-zero in the source record. */
    bool reverse = false;
    float fadeShape = 0.0f;
    float spare = 0.0f;

    /** The grain of a 40-byte source record. */
    static GranulizerGrain fromRecord(const float* record);
};

/** The grains as glowing strokes in perspective, redrawn 30 times a second. [message thread] */
class GrainsComponent : public juce::AnimatedAppComponent
{
public:
    GrainsComponent();

    /** Copies count records; null records are skipped. */
    void setGrains(int count, float** grains);
    void update() override {}
    void resized() override {}
    void paint(juce::Graphics& g) override;

    /** (x, y, z) to the view: ((x / z + 1) / 2 x width, (1 - (y / z + 1) / 2) x height); (-1, -1)
        for z = 0 or a coordinate that is not a number. */
    static juce::Point<float> spaceToScreen(float width, float height, const float* point);
    /** The stroke of a grain: lineWidth x thickness x (fade + 1) x 3, where the fade runs from
        -1 at the grain's birth and death to 1 in between. */
    static float strokeThickness(const GranulizerGrain& grain, float lineWidth);

    std::vector<GranulizerGrain> grainList;
    std::vector<juce::Colour> colours;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GrainsComponent)
};

/** The receding floor grid under the grains, built once per size. [message thread] */
class GranulizerViewBackground : public juce::Component
{
public:
    GranulizerViewBackground() = default;

    void paint(juce::Graphics& g) override;
    void resized() override { gridPath.clear(); }

    juce::Path gridPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GranulizerViewBackground)
};

/**
    The display of a granular engine's grains over a floor grid. It binds no parameter: the
    owner hands the grains in with setGrains. [message thread]
*/
class GranulizerViewContainer : public UIContainer
{
public:
    GranulizerViewContainer(ParameterUI* parameter, std::string title);
    ~GranulizerViewContainer() override;

    void setGrains(int count, float** grains);
    void attach(juce::AudioProcessorValueTreeState&) override {}
    void paint(juce::Graphics&) override {}
    void resized() override;

    /** Owned. */
    GranulizerViewBackground* background = nullptr;
    GrainsComponent* grains = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GranulizerViewContainer)
};
