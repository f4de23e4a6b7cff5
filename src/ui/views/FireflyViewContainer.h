#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "ui/kit/UIContainer.h"

class ParameterUI;

/** One of the insect's four wings (0 upper left, 1 upper right, 2 lower left, 3 lower right),
    darker as its voice's amount rises. [message thread] */
class FireflyWing : public juce::Component
{
public:
    explicit FireflyWing(int index);

    void paint(juce::Graphics& g) override;

    int index = 0;
    /** 0..1. */
    float amount = 0.0f;
    bool highlighted = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FireflyWing)
};

/**
    A two-voice effect pictured as an insect: each voice's amount closes and darkens a pair of
    wings, and a label in each lower corner names the voice's frequency as a note, its
    deviation in semitones and its value in hertz.

    Everything comes from the kernel's four-float live-value buffer of a display-only entry
    (amount 1, amount 2, frequency 1, frequency 2), written on the audio thread and read here
    with atomic loads at each editor tick. [message thread]
*/
class FireflyViewContainer : public UIContainer
{
public:
    FireflyViewContainer(ParameterUI* parameter, std::string title);
    ~FireflyViewContainer() override;

    /** Finds the kernel's buffer; without one of at least four floats nothing is read. */
    void attach(juce::AudioProcessorValueTreeState& state) override;
    void update() override;
    void resized() override;
    void paint(juce::Graphics& g) override;

    /** The label text of a frequency: note name, deviation and hertz on three lines. */
    static juce::String frequencyText(float hertz);

    /** The upper wings are green instead of blue. */
    bool highlighted = false;
    /** In the kernel's buffer, or null. */
    float* frequencies = nullptr;
    float* amounts = nullptr;
    /** Owned. */
    juce::Label* leftLabel = nullptr;
    juce::Label* rightLabel = nullptr;
    std::vector<juce::Label*> labels;
    juce::Font font;
    float shownAmounts[2] { 0.0f, 0.0f };
    float shownFrequencies[2] { 0.0f, 0.0f };
    /** Owned. */
    std::vector<FireflyWing*> wings;
    bool lastHighlighted = false;

private:
    void layoutWings();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FireflyViewContainer)
};
