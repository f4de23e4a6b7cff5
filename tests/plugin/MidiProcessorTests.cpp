// The MIDI layer for instruments, with a small MIDI kernel and a keyboard display.
#include "plugin/MidiProcessor.h"

#include "dsp/kernel/MidiKernel.h"
#include "dsp/parameters/ParameterList.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "plugin/KeyboardDisplayDelegate.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A MIDI kernel with one percent parameter, Level, defaulting to 50, that does nothing but record
// each MIDI event it is handed.
class OneParameterKernel final : public MidiKernel
{
public:
    class List final : public ParameterList
    {
    public:
        List() : ParameterList(1) { addTemplate(0, "Level", ParameterTemplates().percent, 50); }
        std::vector<unsigned long> getFavourites() override { return {}; }
    };

    OneParameterKernel()
    {
        allocParameters(new List());
        initParameters();
    }

    void clear() override {}
    void updateParameter(unsigned long, float) override {}
    // Keeps only bytes[0], the status byte, with the sample position, so a test can check which
    // kinds of message arrived and when.
    void handleMIDIEvent(unsigned char* bytes, long long, long long samplePosition) override
    {
        received.push_back({ bytes[0], samplePosition });
    }

    std::vector<std::pair<unsigned char, long long>> received;
};

// Keyboard display that logs each call as text; calls from the kernel get a trailing k, so host
// notes and kernel notes can be told apart.
class Keyboard final : public KeyboardDisplayDelegate
{
public:
    void noteOn(int note, bool fromKernel) override { log.push_back("on " + std::to_string(note) + (fromKernel ? " k" : "")); }
    void noteOff(int note, bool fromKernel) override { log.push_back("off " + std::to_string(note) + (fromKernel ? " k" : "")); }
    void pitchWheelMoved(float value) override { log.push_back("pitch " + std::to_string(value)); }
    void modWheelMoved(float value) override { log.push_back("mod " + std::to_string(value)); }
    std::vector<std::string> log;
};

// A MidiProcessor with stereo output around the test kernel. It records x and y axis changes and
// keeps a typed pointer to the kernel, so tests can read what it received and set its outgoing
// events.
class Instrument final : public MidiProcessor
{
public:
    explicit Instrument(OneParameterKernel* kernelIn)
        : MidiProcessor(kernelIn, "test", new PresetManager(),
                        BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
          oneKernel(kernelIn)
    {
    }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    void xAxisValueChanged(float value, unsigned long index) override { axes.push_back({ 'x', index, value }); }
    void yAxisValueChanged(float value, unsigned long index) override { axes.push_back({ 'y', index, value }); }

    struct Axis
    {
        char axis;
        unsigned long index;
        float value;
    };
    std::vector<Axis> axes;
    OneParameterKernel* oneKernel;
};
} // namespace

// Without a keyboard delegate, controllers 113 to 116 only reach the kernel; with one, they also
// become axis changes. A value v maps to v / 127 * 2 - 1, so 0 gives -1, 127 gives 1 and 64 gives
// about 0.008. Controllers 113 and 114 drive x and y of axis 0, and 115 and 116 drive axis 1, on
// any channel, as the channel 3 message shows.
TEST(MidiProcessorLayer, ControllersBecomeAxesOnlyWithAKeyboard)
{
    Instrument instrument(new OneParameterKernel());
    const std::vector<juce::MidiMessage> messages {
        juce::MidiMessage::controllerEvent(1, 113, 0),  juce::MidiMessage::controllerEvent(3, 113, 127),
        juce::MidiMessage::controllerEvent(1, 114, 64), juce::MidiMessage::controllerEvent(1, 115, 127),
        juce::MidiMessage::controllerEvent(1, 116, 0),
    };

    instrument.handleMidiMessages(messages);
    EXPECT_TRUE(instrument.axes.empty()) << "no keyboard: forwarded to the kernel only";
    // Every message, controllers included, reaches the kernel.
    EXPECT_EQ(instrument.oneKernel->received.size(), messages.size());

    Keyboard keyboard;
    instrument.keyboardDelegate = &keyboard;
    instrument.handleMidiMessages(messages);
    ASSERT_EQ(instrument.axes.size(), 5u);
    const struct
    {
        char axis;
        unsigned long index;
        float value;
    } expected[] = { { 'x', 0, -1.0f }, { 'x', 0, 1.0f }, { 'y', 0, 64.0f / 127.0f * 2.0f - 1.0f }, { 'x', 1, 1.0f }, { 'y', 1, -1.0f } };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(instrument.axes[i].axis, expected[i].axis) << i;
        EXPECT_EQ(instrument.axes[i].index, expected[i].index) << i;
        EXPECT_FLOAT_EQ(instrument.axes[i].value, expected[i].value) << i;
    }

    // A note-on with velocity 0 is logged as a note off, pitch wheel 16383 as 1.0, and controller
    // 1 at 127 as mod 1.0; the channel 2 pitch wheel leaves no entry.
    instrument.handleMidiMessages({ juce::MidiMessage::noteOn(1, 60, 0.5f),
                                    juce::MidiMessage::noteOn(1, 61, static_cast<juce::uint8>(0)),
                                    juce::MidiMessage::pitchWheel(1, 16383), juce::MidiMessage::pitchWheel(2, 0),
                                    juce::MidiMessage::controllerEvent(1, 1, 127) });
    const std::vector<std::string> log { "on 60", "off 61", "pitch 1.000000", "mod 1.000000" };
    EXPECT_EQ(keyboard.log, log);
}

// checkOutMidiEvents hands the 0x90 note-on, the 0xC0 program change and the 0x80 note-off to the
// host buffer, and only the notes to the keyboard. It drops the 0xF8 message and empties the
// kernel's queue.
TEST(MidiProcessorLayer, OutgoingEventsOfTwoOrThreeBytesReachTheHost)
{
    Instrument instrument(new OneParameterKernel());
    Keyboard keyboard;
    instrument.keyboardDelegate = &keyboard;
    instrument.oneKernel->outputEvents = { { 0x90, 60, 100, 5 }, { 0xC0, 7, 0, 6 }, { 0xF8, 0, 0, 7 }, { 0x80, 60, 0, 9 } };

    juce::MidiBuffer out;
    instrument.checkOutMidiEvents(out);
    EXPECT_EQ(out.getNumEvents(), 3) << "the one-byte real-time message is dropped";
    EXPECT_TRUE(instrument.oneKernel->outputEvents.empty());
    const std::vector<std::string> log { "on 60 k", "off 60 k" };
    EXPECT_EQ(keyboard.log, log);

    // The whole block: the host's buffer ends up with exactly what the kernel emitted.
    instrument.prepareToPlay(48000.0, 64);
    instrument.oneKernel->outputEvents = { { 0xB0, 1, 2, 3 } };
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 50, 0.5f), 10);
    instrument.processBlock(buffer, midi);
    ASSERT_EQ(midi.getNumEvents(), 1);
    EXPECT_TRUE((*midi.begin()).getMessage().isController());
    EXPECT_EQ(instrument.oneKernel->received.back().second, 10) << "the sample position reaches the kernel";
}
