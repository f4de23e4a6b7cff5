#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <optional>

class ParameterList;

/** What the preset library needs from its processor. The processor implements it
    and hands itself to PresetManager::init. Every operation is called on the
    message thread.
*/
class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;

    /** Makes state the parameter state (the processor clears the kernel and lets
        every changed parameter reach it). */
    virtual void replaceTreeState(juce::ValueTree state) = 0;

    /** Re-reads the settings file from disk and hands its favourites text back
        through PresetManager::retrieveFavoritePresets. Call back whenever the file
        could be read, also with an empty text (which means "no favourites", as
        another instance may have removed the last one); do not call back when the
        file could not be read, so that the flags stay as they are. */
    virtual void retrieveFavoritePresets() = 0;

    /** Changes the favourites text in the settings file in one step that no other
        instance, in this process or another, can come between: change is given the text
        stored now (nothing when the file is missing, or cannot be read but may be
        replaced) and returns the text to store. False when the text could not be stored;
        the file then stays as it was. */
    virtual bool changeFavoritePresets(
        const std::function<juce::String(const std::optional<juce::String>& stored)>& change) = 0;

    /** The kernel's parameter table. */
    virtual ParameterList* getParameters() = 0;

    /** A copy of the current parameter state. */
    virtual juce::ValueTree getCurrentTreeState() = 0;
};
