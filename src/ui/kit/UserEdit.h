#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/**
    The writes of one user action on host parameters, as a host and the undo history expect
    them: the action is one undo step of its own, and each parameter it writes changes inside
    one change gesture, begun at its first write and ended with the action. A click is an edit
    begun and ended at once (click); a drag begins at the press and ends at the release. An
    edit still open when its owner begins the next one or is destroyed (a release that never
    came) is ended then.

    Every control and view writes through one of these, so that no write reaches the host
    outside a gesture and no action is undone together with the one before it. Nothing here
    is shared between editors: each owner holds its own. [message thread]
*/
class UserEdit
{
public:
    UserEdit() = default;
    ~UserEdit();

    /** Opens the edit after ending one still open: the values the tree has not yet taken
        (it takes them on a timer) are recorded in the step before, then a new step is opened
        in the tree's undo history (none without a tree or an undo manager). */
    void begin(juce::AudioProcessorValueTreeState* tree);
    /** Writes a normalised value, notifying the host. Inside an open edit the first write of
        each parameter begins its gesture; outside one the write is a gesture of its own in
        whatever undo step is open. A null parameter is ignored. */
    void write(juce::RangedAudioParameter* parameter, float normalised);
    /** write with a plain value of the parameter's range. */
    void writePlain(juce::RangedAudioParameter* parameter, float plain);
    /** Ends the gestures begun and records the written values in this edit's undo step.
        Nothing happens when no edit is open. */
    void end();
    bool isOpen() const noexcept { return open; }

    /** A click's write: one undo step, the write inside one gesture. */
    static void click(juce::AudioProcessorValueTreeState* tree, juce::RangedAudioParameter* parameter,
                      float normalised);
    /** click with a plain value of the parameter's range. */
    static void clickPlain(juce::AudioProcessorValueTreeState* tree, juce::RangedAudioParameter* parameter,
                           float plain);

private:
    juce::AudioProcessorValueTreeState* tree = nullptr;
    /** The parameters whose gesture this edit has begun, in order. */
    std::vector<juce::RangedAudioParameter*> touched;
    bool open = false;

    JUCE_DECLARE_NON_COPYABLE(UserEdit)
};
