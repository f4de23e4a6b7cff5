#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Opens a new step in the tree's undo history before a control writes a value. A host may be
    replacing the processor's state on its own thread meanwhile, so the step is opened under the
    processor's undo lock when the tree belongs to the library's processor. [message thread] */
void beginUndoStep(juce::AudioProcessorValueTreeState& tree);
