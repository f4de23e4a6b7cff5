#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"
#include "ui/kit/UserEdit.h"
#include "ui/views/SequencerLook.h"

class Parameter;

/**
    One bar of the step sequencer: its parameter's value as a filled bar. A click toggles the
    value between the range's minimum and maximum, a vertical drag sets it freely.
    Threads: parameterChanged on any thread (it only flags a repaint); the rest on the message
    thread.
*/
class StepSequencerStep : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    StepSequencerStep(Parameter* parameter, std::string title);
    ~StepSequencerStep() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    /** Serves a pending repaint and advances the flash. */
    void update() override;
    void parameterChanged(const juce::String& parameterID, float newValue) override;

    void paint(juce::Graphics& g) override;
    void resized() override {}
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void setColor(juce::Colour newColour);
    /** A flash of 10 frames. */
    void blinkStep();

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    juce::Colour colour = Tolven::blue;
    bool dragged = false;
    bool wasOn = true;
    SequencerLook::Blink blink;
    std::atomic<bool> needsRepaint { false };

private:
    /** A press up to its release: one undo step, the step's writes in one gesture. */
    UserEdit edit;
    juce::String parameterId;
    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StepSequencerStep)
};

/** A row of steps, one per parameter (the first parameter, then the related ones), of which
    the first sequencerLength are shown side by side. [message thread] */
class StepSequencerContainer : public UIContainer
{
public:
    StepSequencerContainer(Parameter* first, std::vector<Parameter*> related, std::string title);
    ~StepSequencerContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void update() override;
    void resized() override;
    void mouseDown(const juce::MouseEvent&) override {}

    /** Clamped to 0..number of steps; below 1 every step is hidden. */
    void setSequencerLength(int length);
    void setResolution(float newResolution);
    /** Steps in groups by the resolution, alternating white and the main colour. */
    void updateColors();
    /** Out-of-range indexes are ignored. */
    void blinkStep(int index);

    std::vector<StepSequencerStep*> steps;
    int sequencerLength = 16;
    float resolution = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StepSequencerContainer)
};
