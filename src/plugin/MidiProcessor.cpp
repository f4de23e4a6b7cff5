/*
 * Adds instrument-side MIDI handling on top of PluginProcessor. Incoming messages first reach the
 * kernel through the base class, then mirror onto an optional keyboard delegate and the XY axis
 * hooks. process() points the kernel at the host's output channels only when hasAudioOutput() is
 * true. checkOutMidiEvents copies the kernel's outgoing events into the host buffer and echoes
 * their notes to the keyboard.
 */
#include "plugin/MidiProcessor.h"

#include "dsp/kernel/BufferList.h"
#include "dsp/kernel/MidiKernel.h"
#include "plugin/KeyboardDisplayDelegate.h"

MidiProcessor::MidiProcessor(MidiKernel* kernelIn, std::string productIdIn, PresetManager* presetManagerIn,
                             const juce::AudioProcessor::BusesProperties& buses)
    : PluginProcessor(kernelIn, std::move(productIdIn), presetManagerIn, buses),
      midiKernel(kernelIn),
      outputBuffers(std::make_unique<BufferList>())
{
}

MidiProcessor::~MidiProcessor() = default;

void MidiProcessor::handleMidiMessages(const std::vector<juce::MidiMessage>& messages)
{
    PluginProcessor::handleMidiMessages(messages);

    // The kernel has already seen every message at this point. Without a keyboard delegate, the
    // axis hooks are skipped too, since they share this loop.
    if (!hasKeyboard() || keyboardDelegate == nullptr)
        return;

    for (const auto& message : messages)
    {
        // Maps a controller value from 0..127 to -1..1. For example, 0 gives -1, 127 gives 1 and
        // 64 gives about 0.008.
        const auto axis = [&message] { return static_cast<float>(message.getControllerValue()) / 127.0f * 2.0f - 1.0f; };

        if (message.isNoteOn())
            keyboardDelegate->noteOn(message.getNoteNumber(), false);
        else if (message.isNoteOff())
            keyboardDelegate->noteOff(message.getNoteNumber(), false);
        else if (message.isPitchWheel() && message.getChannel() == 1)
            keyboardDelegate->pitchWheelMoved(static_cast<float>(message.getPitchWheelValue()) / 16383.0f);
        else if (message.isControllerOfType(1) && message.getChannel() == 1)
            keyboardDelegate->modWheelMoved(static_cast<float>(message.getControllerValue()) / 127.0f);
        else if (message.isControllerOfType(113))
            xAxisValueChanged(axis(), 0);
        else if (message.isControllerOfType(114))
            yAxisValueChanged(axis(), 0);
        else if (message.isControllerOfType(115))
            xAxisValueChanged(axis(), 1);
        else if (message.isControllerOfType(116))
            yAxisValueChanged(axis(), 1);
    }
}

void MidiProcessor::process(juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset)
{
    if (hasAudioOutput())
    {
        const int channels = std::min(getTotalNumOutputChannels(), buffer.getNumChannels());
        // The usable count is the smaller of the declared output channels and the buffer's
        // channels, so a buffer with fewer channels is never indexed past its end. The remaining
        // slots are set to nullptr.
        for (int i = 0; i < static_cast<int>(BufferList::maxChannels); ++i)
            (*outputBuffers)[static_cast<size_t>(i)] = i < channels ? buffer.getWritePointer(i) : nullptr;
        midiKernel->setBuffers(outputBuffers.get());
    }

    // The MIDI kernel writes from offset on into buffers that start at the block's start.
    kernel->process(frames, offset, 0);
}

void MidiProcessor::midiPanic()
{
    PluginProcessor::midiPanic();

    // Releases every note from 0 to 127 on the display, whichever notes were actually on.
    if (keyboardDelegate != nullptr)
        for (int note = 0; note < 128; ++note)
            keyboardDelegate->noteOff(note, false);
}

void MidiProcessor::checkOutMidiEvents(juce::MidiBuffer& out)
{
    for (const auto& event : midiKernel->outputEvents)
    {
        const juce::uint8 bytes[3] = { event.status, event.data1, event.data2 };
        // Only messages of two or three bytes are copied, which is what the three-byte array can
        // hold; any other length is dropped.
        const int length = juce::MidiMessage::getMessageLengthFromFirstByte(event.status);
        if (length == 2 || length == 3)
            out.addEvent(bytes, length, static_cast<int>(event.samplePosition));
    }
    // clear() keeps the list's storage: nothing is freed on the audio thread.
    midiKernel->outputEvents.clear();

    if (!hasKeyboard() || keyboardDelegate == nullptr)
        return;

    // Notes are read back from out after the copy, so the display shows the notes the host
    // receives, flagged as coming from the kernel.
    for (const auto metadata : out)
    {
        const auto message = metadata.getMessage();
        if (message.isNoteOn())
            keyboardDelegate->noteOn(message.getNoteNumber(), true);
        else if (message.isNoteOff())
            keyboardDelegate->noteOff(message.getNoteNumber(), true);
    }
}

// Both hooks do nothing here, so axis values are discarded unless a subclass overrides them.
void MidiProcessor::xAxisValueChanged(float, unsigned long)
{
}

void MidiProcessor::yAxisValueChanged(float, unsigned long)
{
}
