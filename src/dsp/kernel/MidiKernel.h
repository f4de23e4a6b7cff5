#pragma once

#include "dsp/kernel/DSPKernel.h"
#include "dsp/kernel/MidiEvent.h"
#include "dsp/kernel/NotesState.h"

#include <vector>

/**
    Sits between DSPKernel and the product kernels: turns incoming MIDI into note,
    controller, pressure and pitch-bend state (channel 0 global, channels 1..15 per note),
    tells subclasses through hooks, silences output buffers it is given, and offers an
    outgoing MIDI queue. Inert when acceptsMidi() is false (audio effects).
    [audio thread] except construction and setup().
*/
class MidiKernel : public DSPKernel
{
public:
    MidiKernel();
    ~MidiKernel() override;

    void setup() override;
    void midiPanic() override;
    void process(unsigned long frames, unsigned long offset, long bus) override;
    void handleMIDIEvent(unsigned char* bytes, long long eventTime, long long samplePosition) override;

    virtual void didAddNote(long long eventTime);
    virtual void didRemoveNote(long long eventTime);
    virtual void updateNoteOffVelocity();
    virtual void updatePitchBendState();
    virtual void updateChannelPitchBendState();
    virtual void updateMPETimbreState();
    virtual void updateChannelPressureState();
    virtual void updateChannelExtraModulationState();
    virtual void updateModWheelState();
    virtual void updateXAxisState();
    virtual void updateYAxisState();
    virtual void checkNotesStateUpdate();
    virtual bool acceptsMidi();

    /** [audio thread] Output channel pointers for the coming process() calls (not owned). */
    void setBuffers(BufferList* outputs);
    void updateNotesState() { notesChanged = true; }

    /** The curve of key tracking, velocity and note values: (x - a x) / (-2 a |x| + a + 1).
        Where the denominator vanishes (a = 1 at |x| = 1, a = -1 at x = 0) the result is x,
        the curve's limit there. */
    static float applyCurve(float x, float a);
    /** A note-on velocity (1..127) through the velocity curve of amount a: at least 1,
        truncated to a whole number. */
    static unsigned int curveVelocity(unsigned int velocity, float a);

    static constexpr int channelCount = 16;

    NotesState notes;
    float pitchBend = 0.0f;
    float modWheel = 0.0f;
    float xAxis = 0.0f;
    float yAxis = 0.0f;
    bool notesChanged = false;
    float noteOffVelocity[channelCount] {};
    float channelPitchBend[channelCount] {};
    float channelPressure[channelCount] {};
    float timbre[channelCount] {};
    float extraModulation[channelCount] {};
    float keyTrackCurve = 0.0f;
    float velocityCurve = 0.0f;
    float valueCurve = 0.0f;
    bool relativeTimbre = false;
    float timbreBase[channelCount] {};
    float timbreRaw[channelCount] {};
    /** Appended by product kernels, drained by the processor at the end of each block. */
    std::vector<MidiEvent> outputEvents;
};
