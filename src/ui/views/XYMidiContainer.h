#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <string>

#include "ui/views/XYControlContainer.h"
#include "ui/views/XYMidiView.h"

class OnOffContainer;
class PluginProcessor;

/**
    The MIDI pad's control frame, optionally with a HOLD switch in the bottom-right corner of
    the pad. With the switch off, every release returns the pad to its centre.

    Threads: a change of the hold parameter may arrive on the audio thread (automation); it is
    only recorded there and applied at the next editor tick, where releasing the hold writes the
    centre to both parameters. Opening an editor writes nothing: attach takes the hold state as
    it is without moving the parameters. Neither does an undo or redo that releases the hold:
    it gives back the pad's values as they were recorded.
*/
class XYMidiContainer : public XYControlContainer<XYMidiView>
{
public:
    XYMidiContainer(Parameter* x, Parameter* y, std::string title);
    XYMidiContainer(Parameter* x, Parameter* y, Parameter* hold, std::string title);
    ~XYMidiContainer() override;

    void attach(juce::AudioProcessorValueTreeState& tree) override;
    /** [any thread] */
    void parameterChanged(const juce::String& id, float value) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    /** Applies a hold change recorded since the last tick, then the pad's and the switch's updates. */
    void update() override;
    void resized() override;

    /** Owned; null without a hold parameter. */
    OnOffContainer* holdButton = nullptr;

private:
    static constexpr int noHoldChange = -1;
    /** The hold released by an undo or redo: the pad stays where the history puts it. */
    static constexpr int holdReleasedByHistory = 2;

    Parameter* holdParameter = nullptr;
    /** Written by parameterChanged (any thread), taken by update: -1 none, else 0, 1 or
        holdReleasedByHistory. */
    std::atomic<int> pendingHold { noHoldChange };
    /** The tree's processor when it is the library's; null otherwise. Not owned. */
    PluginProcessor* processor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYMidiContainer)
};
