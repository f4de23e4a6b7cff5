/*
 * Groups one action's writes: begin opens an undo step, each parameter's first write starts its
 * gesture, and end closes the gestures and flushes the values. click wraps one write in a complete
 * edit.
 */
#include "ui/kit/UserEdit.h"

#include <algorithm>

#include "ui/kit/UndoStep.h"

UserEdit::~UserEdit()
{
    end();
}

void UserEdit::begin(juce::AudioProcessorValueTreeState* newTree)
{
    // An edit left open, for example a drag whose release never came, is closed before the new one
    // replaces it.
    end();
    tree = newTree;
    open = true;
    if (tree != nullptr)
        beginUndoStep(*tree);
}

void UserEdit::write(juce::RangedAudioParameter* parameter, float normalised)
{
    if (parameter == nullptr)
        return;
    // Outside an edit, each write is a complete gesture of its own and opens no undo step.
    if (!open)
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost(normalised);
        parameter->endChangeGesture();
        return;
    }
    // A linear search of touched; only a parameter's first write begins its gesture, so repeated
    // drag writes share one gesture.
    if (std::find(touched.begin(), touched.end(), parameter) == touched.end())
    {
        touched.push_back(parameter);
        parameter->beginChangeGesture();
    }
    parameter->setValueNotifyingHost(normalised);
}

void UserEdit::writePlain(juce::RangedAudioParameter* parameter, float plain)
{
    if (parameter != nullptr)
        write(parameter, parameter->convertTo0to1(plain));
}

void UserEdit::end()
{
    if (!open)
        return;
    open = false;
    for (auto* parameter : touched)
        parameter->endChangeGesture();
    // Values are flushed only when something was written.
    if (!touched.empty() && tree != nullptr)
        recordPendingValues(*tree);
    touched.clear();
    tree = nullptr;
}

void UserEdit::click(juce::AudioProcessorValueTreeState* tree, juce::RangedAudioParameter* parameter, float normalised)
{
    if (parameter == nullptr)
        return;
    // The local edit's destructor calls end, which closes the gesture and records the value.
    UserEdit edit;
    edit.begin(tree);
    edit.write(parameter, normalised);
}

void UserEdit::clickPlain(juce::AudioProcessorValueTreeState* tree, juce::RangedAudioParameter* parameter, float plain)
{
    if (parameter != nullptr)
        click(tree, parameter, parameter->convertTo0to1(plain));
}
