#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"
#include "ui/views/SimpleCurveView.h"

class Parameter;
class ParameterUI;
class RadioContainer;

/**
    The curve editor's control frame: the title row above the curve, optional dots fed by a
    display entry's live values, and an optional polarity switch in the curve's bottom-right
    corner that shows the curve over -1..1. A polarity given from outside (setUseNegativeCurve)
    is kept whatever the polarity parameter does afterwards.

    Threads: parameterChanged on whichever thread changed the parameter (it only reaches the
    view's atomics); everything else on the message thread.
*/
class SimpleCurveContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    SimpleCurveContainer(Parameter* curve, std::string title, ParameterUI* feedback, Parameter* polarity);
    ~SimpleCurveContainer() override;

    void attach(juce::AudioProcessorValueTreeState& tree) override;
    /** [any thread] */
    void parameterChanged(const juce::String& id, float value) override;
    void update() override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void resized() override;

    /** The polarity from outside; the polarity parameter no longer changes it. */
    void setUseNegativeCurve(bool negative);
    void setFeedbackValuesCount(std::size_t count);

    /** Owned. */
    SimpleCurveView* view = nullptr;
    /** Owned; null without a polarity parameter. */
    RadioContainer* polaritySwitch = nullptr;
    ParameterUI* feedbackParameter = nullptr;
    /** Set on the message thread, read by parameter callbacks on any thread. */
    std::atomic<bool> polarityForced { false };

private:
    Parameter* curveParameter = nullptr;
    Parameter* polarityParameter = nullptr;

    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleCurveContainer)
};
