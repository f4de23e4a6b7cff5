#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <atomic>
#include <functional>
#include <vector>

/**
    An animated picture of the chorus modulation: one scrolling sine wave per delay line and
    channel, whose amplitude, phase spread, stereo offset, thickness and speed follow the chorus
    parameters, over a background tinted by the delay time. A click pauses and resumes the
    scrolling.

    The scroll position advances each frame by the current rate, so a rate change changes the
    speed from that frame on and never moves the waves; it is kept within one period.

    Threads: the setters and initCurves may run on any thread (the editor forwards parameter
    callbacks, the audio thread's under automation): every value is an atomic, read by the
    message thread at the next frame. Everything else runs on the message thread.
*/
class MultiCurvesComponent : public juce::AnimatedAppComponent
{
public:
    /** Milliseconds since the previous frame. */
    using FrameStep = std::function<double()>;

    MultiCurvesComponent();
    ~MultiCurvesComponent() override = default;

    /** [message thread] Each frame: advances the scroll unless paused. */
    void update() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    /** Any button toggles the pause. */
    void mouseDown(const juce::MouseEvent& event) override;

    /** [any thread] Stores all eight values. */
    void initCurves(int delayLines, float newOffset, float newWidth, float newRightDepth, float newLeftDepth,
                    bool newEqualDepth, float newFeedback, float newRate);
    /** [any thread] Each stores a value that differs from the stored one. */
    void setWidth(float value);
    void setOffset(float value);
    void setFeedback(float value);
    void setLeftDepth(float value);
    void setEqualDepth(bool value);
    void setRightDepth(float value);
    void setRate(float value);
    void setDelayLinesCount(int value);

    /** [message thread] Where each frame's time step comes from; the default (null) is the
        wall-clock time since the previous frame. */
    void setFrameStep(FrameStep step);
    /** [message thread] Advances the scroll by milliseconds of animation time, unless paused. */
    void advance(double milliseconds);

    /** The scroll position T in points (0 up to one period). */
    float getScroll() const { return scroll; }
    /** The waves in drawing order (right channel first, within it the last line first), each
        open, from the left edge's middle to the right edge's. [message thread] */
    std::vector<juce::Path> wavePaths() const;
    /** The background fill for the current delay time. */
    juce::Colour backgroundColour() const;
    /** The waves' stroke width for the current feedback. */
    float strokeWidth() const;
    /** Points per period of the scroll (two periods span the width). */
    float period() const { return 0.5f * segments; }

    /** Milliseconds; tints the background. */
    std::atomic<float> delayTime { 1.0f };
    bool paused = false;
    /** Segments per wave (segments + 1 points). */
    const float segments = 70.0f;
    /** 1 = right, 0 = left. */
    const int channels = 2;
    std::atomic<int> delayLinesCount { 4 };
    std::atomic<float> offset { 0.4f };
    std::atomic<float> width { 0.6f };
    std::atomic<float> rightDepth { 1.0f };
    std::atomic<float> leftDepth { 0.4f };
    std::atomic<bool> equalDepth { false };
    std::atomic<float> feedback { 0.5f };
    std::atomic<float> rate { 5.0f };
    /** Per line {left, right}; four lines. */
    std::vector<std::vector<juce::Colour>> colours;
    float halfHeight = 0.0f;
    float xStep = 0.0f;
    float phaseStep = 0.0f;
    const float pi = 3.1415927f;

private:
    /** The lines drawn: the count limited to the four that have colours (none at 0 or less). */
    int linesDrawn() const;
    juce::Path wavePath(int channel, int line, int lines, float depth) const;

    /** T: the scroll in points, 0 up to one period. Message thread. */
    float scroll = 0.0f;
    FrameStep frameStep;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultiCurvesComponent)
};
