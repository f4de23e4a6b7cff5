#pragma once

#include <string>

#include "ui/kit/UIContainer.h"
#include "ui/kit/UIView.h"
#include "ui/kit/UserEdit.h"
#include "ui/views/ThresholdDrag.h"

class Parameter;
class ParameterUI;

/**
    The transfer curve of a compressor on a 60 dB scale, fed by five live values of the kernel
    (threshold dB, slope, knee dB, level, make-up gain dB); a drag moves threshold and ratio.
    Without the live values it keeps its plain diagonal. [message thread]
*/
class CompressorWindow : public UIView
{
public:
    /** Polls the live values; repaints when one changed. */
    void update();
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /** The curve (open, before it is closed along the bottom) for the shown values. */
    juce::Path curvePath() const;
    /** Share of the width the level bar fills; 0 draws none. */
    float levelBarExtent() const;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    float* liveThreshold = nullptr;
    float* liveSlope = nullptr;
    float* liveKnee = nullptr;
    float* liveLevel = nullptr;
    float* liveGain = nullptr;
    juce::RangedAudioParameter* thresholdParameter = nullptr;
    juce::RangedAudioParameter* ratioParameter = nullptr;
    float threshold = 0.0f;
    float slope = 0.0f;
    float knee = 0.0f;
    float level = 0.0f;
    float gain = 0.0f;
    juce::Point<int> downPoint;
    float downThreshold = 0.0f;
    float downRatio = 1.0f;
    /** A press and its drag: one undo step, one gesture per parameter. */
    UserEdit edit;
};

/** Upper (compression) and lower (expansion) thresholds with two soft knees, a peak bar and
    a vertical drag of both thresholds. [message thread] */
class DoubleCompressorWindow : public UIView
{
public:
    void update();
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    juce::Path curvePath() const;
    /** Share of the width the peak bar fills; 0 without a peak buffer or with the view off. */
    float peakBarExtent() const;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::RangedAudioParameter* aboveThresholdParameter = nullptr;
    juce::RangedAudioParameter* belowThresholdParameter = nullptr;
    float* peakBuffer = nullptr;
    float aboveSlope = 0.5f;
    float belowSlope = 2.0f;
    float shownAboveThreshold = 0.0f;
    float shownAboveSlope = 0.5f;
    float shownBelowThreshold = 0.0f;
    float shownBelowSlope = 2.0f;
    bool changed = false;
    bool* peakViewState = nullptr;
    float shownKnee = 4.0f;
    float knee = 4.0f;
    bool shownBelowVisible = true;
    bool belowVisible = true;
    float shownPeak = 0.0f;
    float dbRange = 60.0f;
    ThresholdDrag drag;
};

/** Kind 29: the single compressor display. */
class CompressorViewContainer : public UIContainer
{
public:
    CompressorViewContainer(ParameterUI* live, Parameter* threshold, Parameter* ratio, std::string title);
    ~CompressorViewContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void setMainColor(juce::Colour colour) override;
    void update() override;
    void resized() override;

    CompressorWindow* window = nullptr;
    Parameter* thresholdParameter = nullptr;
    Parameter* ratioParameter = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CompressorViewContainer)
};

/** Kind 31: the double compressor display. */
class DoubleCompressorViewContainer : public UIContainer
{
public:
    DoubleCompressorViewContainer(ParameterUI* live, Parameter* upper, Parameter* lower, std::string title);
    ~DoubleCompressorViewContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void update() override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;

    /** Ratios at or below 0 (or not numbers) are ignored: the slope is 1 / ratio. */
    void setAboveRatio(float ratio);
    void setBelowRatio(float ratio);
    void setKneeValue(float kneeDb);
    void setPeakBuffer(float* buffer);
    void setBelowCompressorVisibility(bool visible);
    void setCompressorViewState(bool state);
    void setCompressorViewMute(bool mute);
    void computePeakViewState();
    void computeGreyState();

    float* peakLevel = nullptr;
    DoubleCompressorWindow* window = nullptr;
    bool compressorState = true;
    bool compressorMute = false;
    bool peakView = true;
    Parameter* aboveThreshold = nullptr;
    Parameter* belowThreshold = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleCompressorViewContainer)
};

inline float clipHigh(float a, float b)
{
    return a > b ? a : b;
}

inline float clipLow(float a, float b)
{
    return a < b ? a : b;
}
