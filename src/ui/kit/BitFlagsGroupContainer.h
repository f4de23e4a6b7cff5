#pragma once

#include <string>
#include <vector>

#include "ui/kit/OnOffContainer.h"
#include "ui/kit/OnOffGroupContainer.h"
#include "ui/kit/SimpleButtonContainerDelegate.h"

class Parameter;

/**
    The toggle of one bit of an integer mask parameter. A click opens a new undo step and
    writes the mask with only its bit changed.
    Threads: parameterChanged on any thread (stores atomics); the rest [message thread].
*/
class BitFlagsContainer : public OnOffContainer
{
public:
    BitFlagsContainer(Parameter* parameter, std::string title, std::vector<std::string> texts, int flag);

    /** [any thread] On when the bit is set in the value rounded half away from zero. */
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void updateState() override;

    int flag = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BitFlagsContainer)
};

/**
    One toggle per bit of a mask parameter (a range of 0 to 2^n - 1 gives n toggles), with an
    optional "ALL" button that sets every bit, or clears them all when all are set.
    [message thread]
*/
class BitFlagsGroupContainer : public OnOffGroupContainerBase, public SimpleButtonContainerDelegate
{
public:
    BitFlagsGroupContainer(Parameter* parameter, std::string title, std::vector<std::string> names = {});

    /** Every toggle listens to the mask; the host parameter is kept for the "ALL" button. */
    void attach(juce::AudioProcessorValueTreeState& state) override;
    /** Adds the "ALL" button after the toggles (once). */
    void setUseSelectAllButton();
    /** The "ALL" button: 0 when every bit is set, else every bit; one undo step. */
    void onButtonClicked(UIContainer* container) override;

    /** Null until attach, and when the tree has no such parameter. */
    juce::RangedAudioParameter* hostParameter = nullptr;
    /** Null until attach. */
    juce::AudioProcessorValueTreeState* treeState = nullptr;

    /** The number of toggles of a mask whose maximum is max. */
    static int bitCount(float max);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BitFlagsGroupContainer)
};
