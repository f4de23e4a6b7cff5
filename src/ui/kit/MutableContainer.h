#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/MutableConfiguration.h"
#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"

class KnobContainer;
class OnOffContainer;
class Parameter;
class RadioContainer;
class SliderContainer;

/**
    A control over three parameters whose face is chosen at run time: of its eight ready-made
    sub-controls (three sliders, three knobs, a three-way radio, a switch) it shows, stacked by
    weight, those the configuration of the current mutation names, with the configured titles,
    value texts and linked greying. Without a configuration table, or without an entry for the
    mutation, it shows nothing.

    Threads: parameterChanged runs on any thread and only stores the value of its parameter
    and a flag (atomics, the latest value wins); the next tick applies it. The rest
    [message thread].
*/
class MutableContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** One shown sub-control. */
    struct Control
    {
        /** Not owned; null when the configuration names a sub-control there is none of (a
            fourth slider, a second radio): its place in the stack stays empty. */
        UIContainer* control = nullptr;
        int weight = 0;
    };

    MutableContainer(std::vector<Parameter*> parameters, std::string title);
    ~MutableContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    /** [any thread] */
    void parameterChanged(const juce::String& id, float value) override;
    void update() override;
    void setMainColor(juce::Colour colour) override;
    void resized() override;
    /** A right click names the configured parameter of the row under the pointer. */
    void mouseDown(const juce::MouseEvent& event) override;

    /** Not owned; may be null. Takes effect at the next setMutation. */
    void setConfigurations(const MutableConfiguration::Table* table);
    void setMutation(std::string name);
    /** The shown value of parameter i and the greying it rules. */
    void updateValue(int i, float value);

    const MutableConfiguration::Table* configurations = nullptr;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    std::string mutation = "Volume";
    /** Owned. */
    SliderContainer* slider1 = nullptr;
    SliderContainer* slider2 = nullptr;
    SliderContainer* slider3 = nullptr;
    KnobContainer* knob1 = nullptr;
    KnobContainer* knob2 = nullptr;
    KnobContainer* knob3 = nullptr;
    RadioContainer* radio = nullptr;
    OnOffContainer* onOffSwitch = nullptr;
    std::vector<UIContainer*> allControls;
    /** Owned records, top to bottom. */
    std::vector<Control*> activeControls;
    std::vector<Parameter*> parameters;
    /** One per parameter after attach (null where the tree has none). */
    std::vector<juce::RangedAudioParameter*> hostParameters;

private:
    /** The latest value of one parameter: written by parameterChanged (any thread, value
        before the flag), taken by update. */
    struct Pending
    {
        std::atomic<float> value { 0.0f };
        std::atomic<bool> dirty { false };
    };

    void updateControls();
    void deleteActiveControls();
    void layoutControls();
    /** The configured entries of the current mutation, or null. */
    const std::vector<MutableConfiguration::Control*>* entries() const;
    const MutableConfiguration::Settings& settingsAt(std::size_t position) const;
    float hostValue(std::size_t i) const;

    std::unique_ptr<Pending[]> pending;

    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MutableContainer)
};
