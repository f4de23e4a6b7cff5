#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <string>
#include <vector>

#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"
#include "ui/kit/UIView.h"
#include "ui/kit/UserEdit.h"
#include "ui/views/XYControlView.h"

class Parameter;

/**
    A two-handle range bar over a low and a high frequency parameter: three coloured bands, two
    handles and the two frequencies in its corners. Handles sit on the pitch (note-number)
    scale of their own parameter's range. A press grabs the nearer handle, or, well inside the
    range, the whole range, which then moves with both edges stopping at the ends. A press
    and its drag are one undo step, each written parameter in one gesture up to the release.

    Threads: parameterChanged on any thread stores the handle position and a repaint request
    (atomics); the rest [message thread].
*/
class DoubleSliderView : public UIView
{
public:
    DoubleSliderView();
    ~DoubleSliderView() override;

    /** [any thread] Moves the handle of the parameter named id. */
    void parameterChanged(const juce::String& id, float value);
    /** Repaints when a repaint is due. */
    void update();

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    /** Where value lies on the pitch scale of the range (0 at min, 1 at max). */
    static float location(float value, const XYControlView::ParameterSettings& settings);
    /** The value at position on the pitch scale of the range. */
    static float valueAt(float position, const XYControlView::ParameterSettings& settings);

    /** Owned. */
    XYControlView::ParameterSettings* lowSettings = nullptr;
    XYControlView::ParameterSettings* highSettings = nullptr;
    /** Null until attach. */
    juce::RangedAudioParameter* lowHostParameter = nullptr;
    juce::RangedAudioParameter* highHostParameter = nullptr;
    /** Written by drags and by parameter callbacks on any thread. */
    std::atomic<float> lowPosition { 0.0f };
    std::atomic<float> highPosition { 0.0f };
    float mouseDownPosition = 0.0f;
    float savedLow = 0.0f;
    float savedHigh = 0.0f;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    Parameter* lowParameter = nullptr;
    Parameter* highParameter = nullptr;
    /** 0 low handle, 1 high handle, 2 both, 3 none. */
    int dragMode = 3;
    /** Set on any thread, taken by update(). */
    std::atomic<bool> needsRepaint { false };
    std::vector<bool> greyBands { false, false, false };
    std::vector<juce::Colour> colours { Tolven::green, Tolven::blue, Tolven::red };
    /** Owned. */
    juce::Label* lowLabel = nullptr;
    juce::Label* highLabel = nullptr;

private:
    void processEvent(const juce::MouseEvent& event);
    void write(juce::RangedAudioParameter* host, float position, const XYControlView::ParameterSettings& settings);

    /** A press up to its release: one undo step, one gesture per written parameter. */
    UserEdit edit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleSliderView)
};

class DoubleSliderContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    DoubleSliderContainer(Parameter* low, Parameter* high, std::string title, std::vector<juce::Colour> colours = {});
    ~DoubleSliderContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    /** [any thread] */
    void parameterChanged(const juce::String& id, float value) override;
    void update() override;
    void setIsGrey(bool grey) override;
    /** Dims the bands whose flag is set (below, between, above the handles). */
    void setIsGrey(std::vector<bool> flags);
    void resized() override;
    /** A right click names both parameters, low then high. */
    void mouseDown(const juce::MouseEvent& event) override;

    /** Owned. */
    DoubleSliderView* view = nullptr;

private:
    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DoubleSliderContainer)
};
