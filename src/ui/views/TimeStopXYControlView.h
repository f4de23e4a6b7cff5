#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/views/XYControlView.h"

/**
    The time-stop pad: while it is pressed a trigger parameter is raised to 1 and the pad
    shows a time of 50 to 2000 ms read from its height; a pulse shows that the effect holds,
    and a gauge of the speed icon shows how far a cycle has run. Releasing it lowers the trigger
    and leaves the X and Y parameters where the drag put them.

    [message thread], but for the base's parameter callback.
*/
class TimeStopXYControlView : public XYControlView
{
public:
    TimeStopXYControlView();
    ~TimeStopXYControlView() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    /** Each editor tick; repaints on every tick while holding, for the pulse. */
    void update() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /** A fraction of a full turn: the share of the icon the gauge shows. */
    void setSpeed(float newSpeed);
    void setIsTriggerHolding(bool holding);

    /** The time text for height y (0..1): "50ms" to "2000ms". */
    static juce::String timeText(float y);
    /** The trigger's current plain value; 0 without a trigger parameter. */
    float triggerValue() const;
    /** The speed icon in its 100 x 100 design square. */
    static juce::Path speedIcon();

    /** Not owned (the container's). */
    ParameterSettings* triggerSettings = nullptr;
    /** Any host parameter type: the trigger is often a switch. */
    juce::RangedAudioParameter* triggerHostParameter = nullptr;
    Parameter* triggerParameter = nullptr;
    float speed = -1.0f;
    bool triggerHolding = false;
    int pulseCount = 0;
    /** Owned. */
    juce::Label* timeLabel = nullptr;
    juce::Label* holdingLabel = nullptr;
    juce::Path iconPath;
    float boxHeight = 0.0f;
    float boxWidth = 0.0f;
    float margin = 0.0f;

private:
    void setTrigger(float value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimeStopXYControlView)
};
