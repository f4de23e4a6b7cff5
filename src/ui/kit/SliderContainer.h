#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

#include "ui/kit/CustomSlider.h"
#include "ui/kit/SliderLookAndFeel.h"
#include "ui/kit/UIContainer.h"

class Parameter;
class PluginProcessor;

/**
    A linear slider (and the base of the knob) bound to its host parameter through the
    parameter tree's slider attachment, which writes every change inside a gesture. When the
    kernel publishes a live value for the parameter, each editor tick compares it with the
    last one shown and draws the modulation from the value to it.

    [message thread]. The kernel's live value and flag are written on the audio thread and
    read here atomically (LiveValues).
*/
class SliderContainer : public UIContainer
{
public:
    SliderContainer(Parameter* parameter, std::string title, bool reversed = false,
                    std::vector<std::string> valueStrings = {});
    explicit SliderContainer(std::string title);
    ~SliderContainer() override;

    void setParameter(ParameterBase* newParameter) override;
    /** Creates the slider attachment and, when the tree belongs to a PluginProcessor whose
        kernel publishes a live value for the parameter, starts the per-tick modulation
        polling. A tree of any other processor gets the attachment alone. */
    void attach(juce::AudioProcessorValueTreeState& state) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    /** Polls the kernel's live value; repaints when it changed. */
    void update() override;
    void resized() override;

    /** Narrows a linear slider by (title height - 6). */
    void setForceAdapt(bool adapt);
    void setIsHorizontal(bool horizontal, bool centredBar);
    /** Shown instead of the value text; empty gives the value text back. */
    void setValueText(juce::String text);

    /** Owned; a ReverseSlider when the control is reversed. */
    CustomSlider* slider = nullptr;
    SliderLookAndFeel lookAndFeel;
    bool forceAdapt = false;
    /** Not owned; null until attach, and when the tree's processor is not a PluginProcessor. */
    PluginProcessor* processor = nullptr;
    /** The kernel's live value and flag of the parameter (re-read at each update), or null. */
    float* feedbackValue = nullptr;
    bool* feedbackFlag = nullptr;
    /** The last live value handed to the look-and-feel. */
    float lastValue = 0.0f;

protected:
    /** The kernel's live-value buffer of table entry id, or null. */
    float* liveBuffer(int id) const;
    bool* liveFlag(int id) const;

private:
    void initialise(bool reversed, std::vector<std::string> valueStrings);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SliderContainer)
};
