#pragma once

#include <string>
#include <vector>

#include "ui/kit/SliderContainer.h"

class ParameterUI;

/**
    A rotary knob: the slider control with the framework's default rotary range and drag.
    It can show an activity dot fed by a display-only entry of the kernel: each event the
    kernel writes into that entry's live value lights the dot at once, the knob takes the
    event (writes 0 back) and the dot dims over the following ticks.

    [message thread]. The kernel writes the activity value on the audio thread; the knob
    reads it and writes 0 back atomically (LiveValues), never losing an event written in
    between.
*/
class KnobContainer : public SliderContainer
{
public:
    KnobContainer(Parameter* parameter, std::string title, bool reversed = false,
                  std::vector<std::string> valueStrings = {});
    KnobContainer(Parameter* parameter, ParameterUI* activity, std::string title, bool reversed = false,
                  std::vector<std::string> valueStrings = {});
    explicit KnobContainer(std::string title);

    /** The slider's attach, then the activity value; a knob with one is refreshed at every
        tick, so that the dot lights and dims also when its own parameter has no live value. */
    void attach(juce::AudioProcessorValueTreeState& state) override;
    void update() override;
    void paint(juce::Graphics& g) override;

    /** Not owned; null unless given. */
    ParameterUI* activityParameter = nullptr;
    /** The kernel's live value of the activity entry, or null. */
    float* activityValue = nullptr;
    /** The dot's brightness: the event's value (1 for a full one), then decaying to rest at 0. */
    float activityLevel = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KnobContainer)
};
