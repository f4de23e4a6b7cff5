#pragma once

#include <string>
#include <vector>

#include "ui/kit/UIContainer.h"
#include "ui/kit/UIView.h"

class ParameterUI;

/**
    A column of round LEDs fed by the kernel's live-value buffer of a display-only entry, one
    float per LED. In direct mode an LED shows its value; in trigger mode a positive value
    lights it at once, the view takes the trigger (writes 0 back) and the LED fades over the
    following ticks.

    [message thread]. The audio thread writes the buffer; reads are atomic, and a trigger is
    taken only when no newer one arrived since it was read (LiveValues::replace), so every
    trigger lights its LED once. LEDs beyond the buffer's floats stay dark.
*/
class LEDView : public UIView
{
public:
    LEDView();

    /** Each editor tick. */
    void update();
    void paint(juce::Graphics& g) override;
    /** Negative counts give no LED. */
    void setLEDCount(int count);

    /** The kernel's buffer; null until attach (and when the entry has none). */
    float* values = nullptr;
    /** The floats the buffer holds. */
    int valueCount = 0;
    bool trigMode = false;
    std::vector<float> brightness;
    int ledCount = 1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LEDView)
};

class LEDContainer : public UIContainer
{
public:
    LEDContainer(ParameterUI* source, std::string title);
    ~LEDContainer() override;

    /** Takes the kernel's buffer of the source entry. */
    void attach(juce::AudioProcessorValueTreeState& state) override;
    void update() override;
    void resized() override;
    void setMainColor(juce::Colour colour) override;

    void setLEDCount(int count);
    void setTrigMode(bool trigger);

    /** Owned. */
    LEDView* view = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LEDContainer)
};
