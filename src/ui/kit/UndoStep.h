#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Holds the processor's undo lock, when the tree belongs to the library's processor, for as
    long as a control works on the tree's undo history: a host may be replacing the processor's
    state on its own thread meanwhile. A tree of another processor (or none) takes no lock.
    [message thread] */
class UndoLock
{
public:
    explicit UndoLock(juce::AudioProcessorValueTreeState* tree);
    ~UndoLock();

private:
    juce::CriticalSection* lock = nullptr;

    JUCE_DECLARE_NON_COPYABLE(UndoLock)
};

/** Opens a new step in the tree's undo history, under the UndoLock, before a control writes a
    value. Values the tree has not taken yet (it takes them on a timer) are recorded first, in
    the step they belong to. [message thread] */
void beginUndoStep(juce::AudioProcessorValueTreeState& tree);

/** Records the values the tree has not taken yet in the undo step that is open, at once and
    under the UndoLock: at the end of an action, so that one that follows soon does not take
    them into its own step, and before an action whose step the framework opens (a slider's
    gesture), so that they stay in the step before. [message thread] */
void recordPendingValues(juce::AudioProcessorValueTreeState& tree);
