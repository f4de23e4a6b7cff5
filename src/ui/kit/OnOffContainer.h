#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <string>
#include <vector>

#include "ui/kit/ButtonLookAndFeel.h"
#include "ui/kit/CustomButton.h"
#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"

class Parameter;

/**
    One toggle bound to a two-state parameter. A click writes the host parameter (1 or 0) as
    one undo step inside one gesture (UserEdit); the value comes back through the tree's
    listener and is shown at the next editor tick.

    Threads: parameterChanged runs on whichever thread changed the parameter (the audio
    thread for automation) and only stores the state and a pending flag (atomics); update,
    on the message thread, shows them. Everything else: [message thread].
*/
class OnOffContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** One text: both states show it; two: the on and the off text; else "ON" and "OFF". */
    OnOffContainer(Parameter* parameter, std::string title, std::vector<std::string> texts = {});
    ~OnOffContainer() override;

    /** Listens to the parameter, shows its current value at the next tick. */
    void attach(juce::AudioProcessorValueTreeState& state) override;
    /** [any thread] On when the value rounded half away from zero is not 0. */
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    /** The click: writes the state the button now shows. */
    virtual void updateState();
    /** Shows a value that arrived since the last tick. */
    void update() override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void resized() override;

    void setStringValues(std::vector<std::string> texts);
    /** The box becomes a square of a third of the control's width. */
    void setForceSmall(bool small);
    void setForceSquare(bool square);
    /** A power symbol without title (a section's power switch). */
    void setIsStateButton();
    /** A record symbol. */
    void setIsRecordButton();

    /** Owned. */
    juce::ToggleButton* button = nullptr;
    /** Null until attach. */
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    /** Found by name at attach; null when the tree has no such parameter. */
    juce::RangedAudioParameter* hostParameter = nullptr;
    /** Written by parameterChanged (any thread, after state), taken by update. */
    std::atomic<bool> pending { false };
    bool forceSmall = false;
    /** The last known state: written by parameterChanged (any thread) and by a click. */
    std::atomic<bool> state { false };
    ButtonLookAndFeel lookAndFeel;

private:
    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnOffContainer)
};
