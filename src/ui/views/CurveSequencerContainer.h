#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"
#include "ui/kit/UserEdit.h"
#include "ui/views/SequencerLook.h"
#include "ui/views/XYControlView.h"

class Parameter;

/** Hears the level a step shows, so the step before it can glide towards it. */
class CurveSequencerStepDelegate
{
public:
    virtual ~CurveSequencerStepDelegate() = default;
    virtual void onValueSet(int index, float value) = 0;
};

/** The strip at the bottom of a step: the icon of its curve mode. [message thread] */
class CurveSequencerStepFooter : public juce::Component
{
public:
    enum CurveMode
    {
        Hold = 0,
        RampToNext = 1,
        RampUp = 2,
        RampDown = 3,
        EaseToNext = 4
    };

    void paint(juce::Graphics& g) override;
    void resized() override {}
    void setColor(juce::Colour newColour);
    void setIsGrey(bool grey);

    /** Written by the step on any thread, read when painting. */
    std::atomic<int> curveMode { Hold };
    juce::Colour colour = Tolven::blue;
    bool isGrey = false;
};

/**
    One step: a level (and optionally a curve mode) drawn as a filled shape.
    Threads: parameterChanged on any thread (plain values and a repaint flag); the rest on the
    message thread.
*/
class CurveSequencerStep : public juce::Component, public juce::AudioProcessorValueTreeState::Listener
{
public:
    CurveSequencerStep(int index, Parameter* level, Parameter* curve, float stepShapeRatio);
    ~CurveSequencerStep() override;

    void attach(juce::AudioProcessorValueTreeState& state);
    void update();
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    /** Level 0..1 inside the step range, written to the level parameter. */
    void setValue(float newValue);
    void setCurve(int mode);
    void setRange(float newRange);
    void setColor(juce::Colour newColour);
    void setIsGrey(bool grey);
    void blinkStep(float frames);
    /** Rescales the shown level: the stored plain value is kept, so the order of calls does
        not matter. min = max is ignored. */
    void setStepsRange(float min, float max);

    /** The level as a position in the step range. */
    float getValue() const;
    int getCurveMode() const { return curveMode.load(); }

    float stepShapeRatio = 0.88f;
    CurveSequencerStepDelegate* delegate = nullptr;
    /** The grid's, through which the step writes (not owned); null: each write on its own. */
    UserEdit* edit = nullptr;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    XYControlView::ParameterSettings* valueSettings = nullptr;
    XYControlView::ParameterSettings* curveSettings = nullptr;
    juce::RangedAudioParameter* valueParameter = nullptr;
    juce::RangedAudioParameter* curveParameter = nullptr;
    CurveSequencerStepFooter* footer = nullptr;
    float fillReference = 0.0f;
    float range = 0.0f;
    float nextValue = 0.5f;
    float rangeMin = 0.0f;
    float rangeMax = 1.0f;
    Parameter* parameters[2] = { nullptr, nullptr };
    float playheadPosition = -1.0f;
    float playheadLevel = -1.0f;
    std::atomic<bool> needsRepaint { false };
    int index = 0;
    bool isGrey = false;
    juce::Colour colour = Tolven::blue;
    SequencerLook::Blink blink;
    float shapeHeight = 0.0f;

private:
    /** The level parameter's plain value (0.5 before attach: the middle of the default range). */
    std::atomic<float> plainValue { 0.5f };
    std::atomic<int> curveMode { CurveSequencerStepFooter::Hold };

    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveSequencerStep)
};

/** The labelled reference lines and step separators over the steps; it takes the mouse. */
class CurveSequencerGrid : public juce::Component
{
public:
    struct Line
    {
        float value = 0.0f;
        juce::String text;
        bool labelBelowLine = false;
        float alpha = 0.4f;
    };

    CurveSequencerGrid();
    ~CurveSequencerGrid() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void setLength(int newLength);
    void setAmount(float newAmount);
    void setLines(std::vector<Line> newLines);
    bool isTouchingFooter(juce::Point<int> point) const;
    int getTouchIndex(int x) const;
    /** The curve parameter of the step under the event when it touches a footer, else the
        level parameter; null when there is none. */
    Parameter* getParameterForTouchEvent(const juce::MouseEvent& event) const;
    /** The level a line is drawn at: r + (L - r) / max(amount, 0.01). */
    float displayLevel(float lineValue) const;
    /** With snap, the display level of the nearest line (1 with no lines); else level. */
    float snapped(float level) const;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    /** A press on the grid up to its release: one undo step, one gesture per step written. */
    UserEdit edit;
    float stepShapeRatio = 0.88f;
    bool snap = false;
    std::vector<CurveSequencerStep*> steps;
    float referenceValue = 1.0f;
    bool isGrey = false;
    int length = 16;
    float amount = 1.0f;
    juce::Point<int> touchPoint;
    bool touchingFooter = false;
    int touchedIndex = -1;
    std::vector<Line> lines;
    bool sameAlpha = false;
    std::vector<juce::Label*> labels;
    juce::Font labelFont;

private:
    void handleDrag(juce::Point<int> point);
    void addMissingLabels();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveSequencerGrid)
};

/** Sixteen steps under a grid; kind 20 of the factory. [message thread] */
class CurveSequencerContainer : public UIContainer, public CurveSequencerStepDelegate
{
public:
    /** Levels are entries 0-15 of first + related; with exactly 32 entries 16-31 are the
        curves. Missing entries leave steps without a parameter. */
    CurveSequencerContainer(Parameter* first, std::vector<Parameter*> related, std::string title);
    ~CurveSequencerContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;
    void onValueSet(int index, float value) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics&) override {}
    void resized() override;

    /** Clamped to 1..16. */
    void setSequencerLength(int length);
    void setResolution(float newResolution);
    void setAmount(float newAmount);
    void setRandomness(float newRandomness);
    void setSnap(bool snap);
    void setLines(std::vector<CurveSequencerGrid::Line> lines);
    void setStepsRange(float min, float max);
    void setReferecenceValues(float gridReference, float fillReference);
    /** A flash of max(12 / resolution, 1) frames, at most 192 (a resolution of 1/16). */
    void blinkStep(int index);
    void reset();
    void updateColors();

    static constexpr int stepCount = 16;

    /** Not owned: play position in steps and output level; set by the owner. */
    float* livePlayhead = nullptr;
    float stepShapeRatio = 1.0f;
    int sequencerLength = stepCount;
    float resolution = 1.0f;
    float randomness = 1.0f;
    CurveSequencerGrid* grid = nullptr;
    CurveSequencerStep* lastPlayheadStep = nullptr;
    std::vector<CurveSequencerStep*> steps;

private:
    void updatePlayhead();
    CurveSequencerStep* stepBefore(int index) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveSequencerContainer)
};
