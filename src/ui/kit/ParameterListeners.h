#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

/**
    The parameter listeners one object has added to a tree, kept so that all of them can be taken
    away in one call. Callbacks arrive on whatever thread changed a value, so an owner calls
    removeAll first thing in its destructor, before anything a callback touches is taken apart;
    the destructor here only catches an owner that did not. [message thread]
*/
class ParameterListeners
{
public:
    /** The listener is not owned and must outlive the registrations (normally it is the owner). */
    explicit ParameterListeners(juce::AudioProcessorValueTreeState::Listener& listener);
    ~ParameterListeners();

    /** Listens to one parameter of the tree; a name without a parameter in the tree is ignored
        by the tree. */
    void add(juce::AudioProcessorValueTreeState& tree, const juce::String& name);
    /** For a control bound to one parameter: listens to it and hands the listener its present
        plain value at once, as a change would. Returns the host parameter, or null (and listens
        to nothing) when the tree has no parameter of that name. */
    juce::RangedAudioParameter* addAndReport(juce::AudioProcessorValueTreeState& tree, const juce::String& name);
    /** Removes every listener added; a second call does nothing. Once it returns, no callback
        is running (the tree locks its listener lists). */
    void removeAll();

private:
    juce::AudioProcessorValueTreeState::Listener& listener;
    std::vector<std::pair<juce::AudioProcessorValueTreeState*, juce::String>> added;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParameterListeners)
};
