/*
 * Drives a MidiKernel through raw MIDI byte messages and checks the note list, the per-channel
 * controller arrays and the hook calls it leaves behind, then checks NotesState on its own.
 * InstrumentKernel appends the name of each overridden hook to hooks as it runs, so a test can
 * assert which hooks ran and in what order. send copies the bytes into a vector and passes them to
 * handleMIDIEvent. Status bytes carry the channel in their low nibble (0x91 is a note-on on
 * channel 1), and the tests read the arrays at that channel index.
 */
#include <gtest/gtest.h>

#include "dsp/kernel/TestKernel.h"

#include "dsp/kernel/MidiKernel.h"
#include "dsp/kernel/NotesState.h"
#include "dsp/parameters/ParameterList.h"
#include "dsp/parameters/ParameterTemplates.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
class InstrumentKernel : public MidiKernel
{
public:
    InstrumentKernel()
    {
        // One percent parameter is enough for allocParameters and initParameters to build a table;
        // updateParameter ignores every change to it.
        auto* list = new PlainParameterList(1);
        list->addTemplate(0, "Volume", ParameterTemplates().percent, 50);
        allocParameters(list);
        initParameters();
    }

    void clear() override { hooks.push_back("clear"); }
    void updateParameter(unsigned long, float) override {}
    void didAddNote(long long) override { hooks.push_back("add"); }
    void didRemoveNote(long long) override { hooks.push_back("remove"); }
    void updateChannelExtraModulationState() override { hooks.push_back("extra"); }
    void updatePitchBendState() override { hooks.push_back("bend"); }
    void checkNotesStateUpdate() override { hooks.push_back("notes"); }

    void send(std::initializer_list<unsigned char> message)
    {
        std::vector<unsigned char> bytes(message);
        handleMIDIEvent(bytes.data(), 0, 0);
    }

    std::vector<std::string> hooks;
};
} // namespace

TEST(MidiKernel, NoteOnAndOff)
{
    InstrumentKernel kernel;
    kernel.send({ 0x91, 64, 100 });
    ASSERT_EQ(kernel.notes.notes.size(), 1u);
    EXPECT_EQ(kernel.notes.notes[0].velocity, 100u);
    EXPECT_EQ(kernel.notes.notes[0].channel, 1u);
    // The test expects key tracking of (64 − 60) / 60 for note 64, and note 120 tracks (120 − 60)
    // / 60 = 1 further down.
    EXPECT_FLOAT_EQ(kernel.notes.notes[0].keyTrack, 4.0f / 60.0f);
    EXPECT_TRUE(kernel.notes.heldNotes.count(64));
    EXPECT_TRUE(kernel.notesChanged);

    kernel.send({ 0x81, 64, 127 });
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_EQ(kernel.notes.lastNote, 64);
    EXPECT_EQ(kernel.notes.lastChannel, 1);
    // Release velocity 127 becomes 1.0 in the slot of the note-off's channel.
    EXPECT_FLOAT_EQ(kernel.noteOffVelocity[1], 1.0f);

    // process must clear notesChanged and end with the checkNotesStateUpdate hook.
    kernel.process(8, 0, 0);
    EXPECT_FALSE(kernel.notesChanged);
    EXPECT_EQ(kernel.hooks.back(), "notes");
}

TEST(MidiKernel, NoteOnWithVelocityZeroIsNoteOff)
{
    InstrumentKernel kernel;
    // Timbre controller 74 is sent before and after the note to set the channel's base; the direct
    // writes to extraModulation and noteOffVelocity give the zero-velocity note-on something to
    // reset.
    kernel.send({ 0xB2, 74, 50 });
    kernel.send({ 0x92, 60, 100 });
    kernel.extraModulation[2] = 0.7f;
    kernel.noteOffVelocity[2] = 0.3f;
    kernel.send({ 0xB2, 74, 90 });
    // After clearing, only the hooks of the zero-velocity note-on remain, and the extra-modulation
    // update must come before the removal.
    kernel.hooks.clear();

    kernel.send({ 0x92, 60, 0 });
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_EQ(kernel.extraModulation[2], 0.0f);
    EXPECT_EQ(kernel.noteOffVelocity[2], 0.0f);
    // The base keeps the last controller value, 90/127, after the note ends.
    EXPECT_FLOAT_EQ(kernel.timbreBase[2], 90.0f / 127.0f);
    EXPECT_EQ(kernel.hooks, (std::vector<std::string> { "extra", "remove" }));
}

TEST(MidiKernel, SustainPedalHoldsReleasedNotes)
{
    InstrumentKernel kernel;
    kernel.send({ 0x90, 60, 100 });
    kernel.send({ 0x90, 67, 100 });
    // Controller 64 at 127 holds the sustain pedal, so the following note-off only marks note 60
    // released and leaves it in the list.
    kernel.send({ 0xB0, 64, 127 });
    kernel.send({ 0x80, 60, 0 });
    ASSERT_EQ(kernel.notes.notes.size(), 2u);
    EXPECT_TRUE(kernel.notes.notes[0].released);

    kernel.send({ 0x80, 67, 0 });
    // Lifting the pedal drops every released note and empties heldNotes; lastNote is the last note
    // let go, 67.
    kernel.send({ 0xB0, 64, 0 });
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_TRUE(kernel.notes.heldNotes.empty());
    EXPECT_EQ(kernel.notes.lastNote, 67);
}

TEST(MidiKernel, PitchBendAndControllers)
{
    InstrumentKernel kernel;
    // Global bend with LSB 0: MSB 127 and 0 must reach exactly +1 and −1, and 64 is the centre.
    const struct
    {
        unsigned char msb;
        float bend;
    } global[] = { { 127, 1.0f }, { 0, -1.0f }, { 64, 0.0f } };
    for (const auto& c : global)
    {
        kernel.send({ 0xE0, 0, c.msb });
        EXPECT_FLOAT_EQ(kernel.pitchBend, c.bend);
    }
    kernel.send({ 0xE3, 0, 64 });
    EXPECT_FLOAT_EQ(kernel.channelPitchBend[3], 0.0f);
    // The full 14-bit value on a channel must bend to just under 48, which matches 8191 steps
    // above the 8192 centre scaled as 8191 / 8192 × 48 ≈ 47.994.
    kernel.send({ 0xE3, 127, 127 });
    EXPECT_GT(kernel.channelPitchBend[3], 47.99f);
    EXPECT_LT(kernel.channelPitchBend[3], 48.0f);

    kernel.send({ 0xB0, 1, 127 });
    EXPECT_FLOAT_EQ(kernel.modWheel, 1.0f);
    // Controllers 113 and 114 are bipolar: 0 gives −1 and 127 gives +1.
    kernel.send({ 0xB0, 113, 0 });
    EXPECT_FLOAT_EQ(kernel.xAxis, -1.0f);
    kernel.send({ 0xB0, 114, 127 });
    EXPECT_FLOAT_EQ(kernel.yAxis, 1.0f);
    // Channel pressure is a two-byte message; 127 maps to 1.0 on channel 4.
    kernel.send({ 0xD4, 127 });
    EXPECT_FLOAT_EQ(kernel.channelPressure[4], 1.0f);

    // Controller 75 changes extra modulation only while a note is held on that channel.
    kernel.send({ 0xB5, 75, 127 });
    EXPECT_EQ(kernel.extraModulation[5], 0.0f) << "no note held on the channel";
    kernel.send({ 0x95, 50, 100 });
    kernel.send({ 0xB5, 75, 127 });
    EXPECT_FLOAT_EQ(kernel.extraModulation[5], 1.0f);
}

TEST(MidiKernel, RelativeTimbre)
{
    InstrumentKernel kernel;
    kernel.relativeTimbre = true;
    // With relativeTimbre, timbre counts from the CC 74 value at note-on, so 64 gives 0 and a
    // later 96 gives 2 × (96 − 64) / 127 ≈ 0.504.
    kernel.send({ 0xB1, 74, 64 });
    kernel.send({ 0x91, 60, 100 });
    EXPECT_EQ(kernel.timbre[1], 0.0f);
    kernel.send({ 0xB1, 74, 96 });
    EXPECT_NEAR(kernel.timbre[1], 2.0f * 32.0f / 127.0f, 1e-6f);
}

TEST(MidiKernel, MalformedAndIgnoredMessages)
{
    InstrumentKernel kernel;
    // Note 200 and velocity 128 lie outside the 7-bit data range, and poly pressure (0xA0),
    // program change (0xC0) and clock (0xF8) must be ignored, so none of them may add a note or
    // mark the notes changed.
    kernel.send({ 0x90, 200, 100 });
    kernel.send({ 0x90, 60, 128 });
    kernel.send({ 0xA0, 60, 100 });
    kernel.send({ 0xC0, 5, 0 });
    kernel.send({ 0xF8, 0, 0 });
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_FALSE(kernel.notesChanged);
}

TEST(MidiKernel, SetupAndPanicDropNotes)
{
    InstrumentKernel kernel;
    kernel.send({ 0x90, 60, 100 });
    // midiPanic drops the held note and calls clear last; setup must drop notes as well.
    kernel.midiPanic();
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_EQ(kernel.hooks.back(), "clear");
    kernel.send({ 0x90, 60, 100 });
    kernel.setup();
    EXPECT_TRUE(kernel.notes.notes.empty());
}

TEST(MidiKernel, EffectKernelIgnoresMidi)
{
    // TestKernel is a FilterDSPKernel: MIDI, panic and setup must leave its note list,
    // notesChanged and its clear counter untouched.
    TestKernel kernel;
    unsigned char noteOn[] = { 0x90, 60, 100 };
    kernel.handleMIDIEvent(noteOn, 0, 0);
    kernel.midiPanic();
    kernel.setup();
    EXPECT_TRUE(kernel.notes.notes.empty());
    EXPECT_FALSE(kernel.notesChanged);
    EXPECT_EQ(kernel.clears.load(), 0);
}

// The curve's denominator vanishes at a = 1 for |x| = 1 and at a = -1 for x = 0; every
// result must be finite and the curve must keep its fixed points.
TEST(MidiKernel, CurvesStayFiniteAtTheirEnds)
{
    for (const float a : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE(a);
        for (const float x : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
            EXPECT_TRUE(std::isfinite(MidiKernel::applyCurve(x, a))) << x;
        EXPECT_EQ(MidiKernel::applyCurve(1.0f, a), 1.0f);
        EXPECT_EQ(MidiKernel::applyCurve(0.0f, a), 0.0f);
    }

    // With both curves at 1, the top values keep their fixed point: note 120 tracks exactly 1 and
    // velocity 127 stays 127.
    InstrumentKernel kernel;
    kernel.velocityCurve = 1.0f;
    kernel.keyTrackCurve = 1.0f;
    kernel.send({ 0x90, 120, 127 });
    ASSERT_EQ(kernel.notes.notes.size(), 1u);
    EXPECT_EQ(kernel.notes.notes[0].velocity, 127u);
    EXPECT_EQ(kernel.notes.notes[0].keyTrack, 1.0f);

    // Key-track curve −1 at note 60 is the x = 0 case where the denominator vanishes; it must
    // still give 0, and velocity must stay at least 1.
    kernel.keyTrackCurve = -1.0f;
    kernel.velocityCurve = 0.5f;
    kernel.send({ 0x90, 60, 64 });
    EXPECT_EQ(kernel.notes.notes[1].keyTrack, 0.0f);
    EXPECT_GE(kernel.notes.notes[1].velocity, 1u);
}

// The velocity curve multiplies by 127 before it divides, in single precision; truncation
// then keeps whole numbers that a different order would round the other way (127 x 1.889 /
// 1.889 lands just under 127). Amount 1 flattens every velocity below full to the floor of 1.
TEST(MidiKernel, VelocityCurveArithmetic)
{
    const struct
    {
        unsigned char velocity;
        float amount;
        unsigned int expected;
    } cases[] = {
        { 127, -0.889f, 126 }, { 22, -1.0f, 126 }, { 64, 0.5f, 32 }, { 64, -0.5f, 95 },
        { 1, 0.9f, 1 },        { 100, 1.0f, 1 },   { 127, 1.0f, 127 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.velocity) << " at " << c.amount);
        // A fresh kernel per case, so the single note read at index 0 is the one just sent.
        InstrumentKernel kernel;
        kernel.velocityCurve = c.amount;
        kernel.send({ 0x90, 60, c.velocity });
        ASSERT_EQ(kernel.notes.notes.size(), 1u);
        EXPECT_EQ(kernel.notes.notes[0].velocity, c.expected);
    }
}

TEST(NotesState, AddRemoveAndSerials)
{
    NotesState state;
    float curve = 0.0f;
    // NotesState reads the key-track curve through a pointer and the note value through
    // valueFunction, so both are set before the first addNote.
    state.keyTrackCurve = &curve;
    state.valueFunction = [](int held) { return static_cast<float>(held) * 0.25f; };
    state.addNote(60, 100, 0, 10);
    state.addNote(62, 100, 1, 99999);
    // Note 60 again on channel 0 with the same last argument replaces the first entry and moves it
    // behind note 62, with a newer serial.
    state.addNote(60, 90, 0, 10);
    ASSERT_EQ(state.notes.size(), 2u) << "same note and position replaces";
    EXPECT_EQ(state.notes[0].note, 62u);
    // A last argument of 99999 is stored as 8192.
    EXPECT_EQ(state.notes[0].position, 8192);
    EXPECT_EQ(state.notes[1].velocity, 90u);
    // 0.25 equals what valueFunction returns for 1.
    EXPECT_FLOAT_EQ(state.notes[1].value, 0.25f);
    EXPECT_LT(state.notes[0].serial, state.notes[1].serial);
    EXPECT_EQ(state.notesForChannel(1).size(), 1u);

    // After notesProcessed, the next removal by itself must set changed.
    state.notesProcessed();
    // lastNote is set by hand so the test can see that it changes only when the list becomes
    // empty.
    state.lastNote = 1;
    state.removeNote(62, true);
    EXPECT_TRUE(state.changed);
    EXPECT_EQ(state.lastNote, 1) << "the list is not empty yet";
    state.removeNote(60, false);
    EXPECT_EQ(state.lastNote, 60);
    // removeAll empties the list and leaves sustain off.
    state.removeAll();
    EXPECT_TRUE(state.notes.empty());
    EXPECT_FALSE(state.sustain);
}
