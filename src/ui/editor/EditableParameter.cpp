/*
 * Stores the host parameter and tree pointers as given and moves the control record in.
 */
#include "ui/editor/EditableParameter.h"

#include <utility>

EditableParameter::EditableParameter(juce::AudioProcessorParameter* hostParameterIn, ControlParameter controlIn,
                                     juce::AudioProcessorValueTreeState* treeIn)
    : hostParameter(hostParameterIn), control(std::move(controlIn)), tree(treeIn)
{
}
