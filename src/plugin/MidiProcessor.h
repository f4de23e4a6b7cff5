#pragma once

#include "plugin/PluginProcessor.h"

#include <memory>

class KeyboardDisplayDelegate;
class MidiKernel;
struct BufferList;

/**
    The processor layer for instruments: feeds an optional on-screen keyboard, turns the
    controllers 113 to 116 into the two axes of an XY control, points the kernel at the
    host's output channels and converts the kernel's outgoing MIDI into host MIDI.
    Everything here runs on the audio thread except construction, destruction and
    midiPanic (which nothing in the chorus calls).
*/
class MidiProcessor : public PluginProcessor
{
public:
    /** Takes ownership of kernel and presetManager. [message thread] */
    MidiProcessor(MidiKernel* kernel, std::string productId, PresetManager* presetManager,
                  const juce::AudioProcessor::BusesProperties& buses);
    ~MidiProcessor() override;

    bool supportsMPE() const override { return true; }
    bool hasKeyboard() override { return true; }

    void handleMidiMessages(const std::vector<juce::MidiMessage>& messages) override;
    void process(juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset) override;
    void midiPanic() override;
    /** [audio thread] Appends the kernel's outgoing events of 2 or 3 bytes to out and
        empties the kernel's list without freeing it. */
    void checkOutMidiEvents(juce::MidiBuffer& out) override;

    /** Hooks for a product with an XY control; value from -1 to 1. [audio thread] */
    virtual void xAxisValueChanged(float value, unsigned long index);
    virtual void yAxisValueChanged(float value, unsigned long index);
    virtual bool hasAudioOutput() { return false; }

    /** Not owned; null unless an instrument product shows a keyboard. Set on the message
        thread before audio runs. */
    KeyboardDisplayDelegate* keyboardDelegate = nullptr;

protected:
    MidiKernel* midiKernel = nullptr;
    /** The output channel pointers handed to the kernel. Created with the processor (not
        on the audio thread); written by process() on the audio thread only. */
    std::unique_ptr<BufferList> outputBuffers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiProcessor)
};
