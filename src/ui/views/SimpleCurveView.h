#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstddef>

#include "ui/kit/UIView.h"
#include "ui/kit/UserEdit.h"

/**
    A curve-shape parameter drawn as a tunable sigmoid through the view's square (over 0..1,
    or over -1..1 in negative mode), with the modulated curve and dots at the values the kernel
    reports when it reports them. A diagonal drag changes the shape, a double click restores
    the default.

    The shape k is kept inside the open range (-1, 1): at +-1 the sigmoid is 0/0.

    Threads: setValue and setUseNegativeCurve may run on any thread (parameter callbacks) and
    only store atomics; polling, drawing and the mouse run on the message thread.
*/
class SimpleCurveView : public UIView
{
public:
    static constexpr std::size_t maxFeedbackValues = 16;
    /** The largest |k| drawn. */
    static constexpr float maxShape = 0.999f;

    SimpleCurveView() = default;

    /** (x - x k) / (1 + k - 2 k |x|), k kept inside (-1, 1). */
    static float sigmoid(float x, float k);
    /** (k + 1) y / (2 k |y| + 1 - k), k kept inside (-1, 1). */
    static float invertSigmoid(float y, float k);
    /** The stroked curve of shape k over a w x h area: from the bottom-left corner through 100
        samples to the top-right corner. */
    static juce::Path curvePath(float k, bool negative, float w, float h);

    /** [any thread] A host change of the curve: drawn at the next tick. */
    void setValue(float value);
    /** [any thread] */
    void setUseNegativeCurve(bool negative);
    bool getUseNegativeCurve() const { return useNegativeCurve.load(std::memory_order_relaxed); }
    /** At most min(16, the feedback buffer's size) values are read. */
    void setFeedbackValuesCount(std::size_t count);
    /** Each editor tick: polls the dots and the live value; repaints when due. */
    void update();
    /** The curve parameter's current plain value; 0 without one. */
    float currentValue() const;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::RangedAudioParameter* curveHostParameter = nullptr;
    float defaultValue = 0.0f;
    float* liveValue = nullptr;
    float* feedbackValues = nullptr;
    /** Floats in the buffer behind feedbackValues (set with it). */
    std::size_t feedbackBufferSize = 0;
    std::size_t feedbackValuesCount = 1;
    std::atomic<bool> needsRepaint { true };
    std::atomic<bool> useNegativeCurve { false };
    float lastLiveValue = 0.0f;
    float modulatedValue = 0.0f;
    std::array<float, maxFeedbackValues> lastFeedbackValues {};
    juce::Point<int> mouseDownPosition;
    float valueAtMouseDown = 0.0f;
    bool isMouseOver = false;

private:
    void paintCurve(juce::Graphics& g, float k, float alpha, bool main);
    void write(float value);

    /** A press up to its release (a double-click's second press included): one undo step,
        the curve's writes in one gesture. */
    UserEdit edit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleCurveView)
};
