#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui/kit/ControlParameter.h"

/** One row of the value editor: a host parameter and the record the control handed over.
    tree, when set, is the parameter tree that owns hostParameter: the value editor opens an
    undo step in it for every write. Nothing here is owned. */
struct EditableParameter
{
    EditableParameter(juce::AudioProcessorParameter* hostParameter, ControlParameter control,
                      juce::AudioProcessorValueTreeState* tree = nullptr);

    juce::AudioProcessorParameter* hostParameter = nullptr;
    ControlParameter control;
    juce::AudioProcessorValueTreeState* tree = nullptr;
};
