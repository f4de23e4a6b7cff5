#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

#include "ui/kit/UIContainer.h"
#include "ui/views/WaveshaperWindow.h"

/** The waveshaper display's control frame: the window fills the area inside the margins. It
    never polls; a product sets the algorithm and the values. [message thread] */
class WaveshaperViewContainer : public UIContainer
{
public:
    /** Display only. */
    WaveshaperViewContainer(Parameter* parameter, std::string title);
    /** With the parameters a drag moves vertically and horizontally. */
    WaveshaperViewContainer(Parameter* parameter, Parameter* vertical, Parameter* horizontal, std::string title);
    ~WaveshaperViewContainer() override;

    void resized() override;
    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void setIsGrey(bool grey) override;
    void setMainColor(juce::Colour colour) override;

    /** Repaints only for a new algorithm. */
    void setAlgorithm(WaveshaperWindow::Algorithm algorithm);
    /** Repaints when any value changed. */
    void setValues(float offset, float rippleAmount, float rippleFrequency, float shapeAmount);

    /** Owned. */
    WaveshaperWindow* window = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveshaperViewContainer)
};
