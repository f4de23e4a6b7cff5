#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

#include "ui/kit/UIContainer.h"

class ADSRShape;
class Parameter;
class SliderContainer;

/**
    The envelope editor: one slider per parameter side by side, the first four (attack, decay,
    sustain, release) under the envelope's outline, which follows them; later sliders keep a
    title row of their own. A right click names the parameter of the column under the pointer.
    [message thread]
*/
class ADSRContainer : public UIContainer
{
public:
    ADSRContainer(Parameter* first, std::vector<Parameter*> rest, std::string title);
    ~ADSRContainer() override;

    void attach(juce::AudioProcessorValueTreeState& tree) override;
    void update() override;
    void setMainColor(juce::Colour colour) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;

    /** The shape follows the first four sliders. */
    void valueDidChange();
    /** Slider i's value as a proportion of its length (0..1); 0 for no such slider. */
    float getValueForParameter(int i) const;

    std::vector<Parameter*> parameters;
    /** Owned, one per parameter. */
    std::vector<SliderContainer*> sliders;
    /** Owned. */
    ADSRShape* envelopeShape = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ADSRContainer)
};
