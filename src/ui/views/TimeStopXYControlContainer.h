#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

#include "ui/views/TimeStopXYControlView.h"
#include "ui/views/XYControlContainer.h"

/** The time-stop pad's control frame: X, Y and the trigger raised while the pad is pressed. */
class TimeStopXYControlContainer : public XYControlContainer<TimeStopXYControlView>
{
public:
    TimeStopXYControlContainer(Parameter* x, Parameter* y, Parameter* trigger, std::string title);
    ~TimeStopXYControlContainer() override;

    void attach(juce::AudioProcessorValueTreeState& tree) override;

    /** [message thread] */
    void setSpeed(float speed) { view->setSpeed(speed); }
    /** [message thread] */
    void setIsTriggerHolding(bool holding) { view->setIsTriggerHolding(holding); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimeStopXYControlContainer)
};
