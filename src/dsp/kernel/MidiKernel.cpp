/*
 * Adds MIDI handling to the base kernel. Incoming channel messages become note-list changes and
 * per-channel controller values, and each change is followed by a virtual update hook that
 * products override. Note changes only set notesChanged; the next bus-0 process() call runs the
 * note-state hooks once and resets it. process() also zeroes the current output channels after the
 * base part runs. Every MIDI path is gated on acceptsMidi(), which FilterDSPKernel turns off.
 */
#include "dsp/kernel/MidiKernel.h"

#include "dsp/kernel/BufferList.h"
#include "dsp/maths/SignalProcessing.h"

#include <algorithm>
#include <cmath>

MidiKernel::MidiKernel()
{
    // The note list keeps only pointers to these curves.
    notes.keyTrackCurve = &keyTrackCurve;
    notes.valueCurve = &valueCurve;
}

MidiKernel::~MidiKernel() = default;

// Bends x by amount a and keeps the ends: x 0.5 with a 0.5 gives 0.25, and x 1 still gives 1.
float MidiKernel::applyCurve(float x, float a)
{
    const float denominator = std::fabs(x) * -2.0f * a + a + 1.0f;
    // At a = 1 the denominator vanishes at |x| = 1, at a = -1 at x = 0; there the curve
    // passes through x itself for every other amount, so x is its limit (no division by 0).
    // Only an exact zero is replaced: everywhere else the formula stands as it is.
    if (denominator == 0.0f)
        return x;
    return (x - a * x) / denominator;
}

unsigned int MidiKernel::curveVelocity(unsigned int velocity, float a)
{
    // Velocity 64 with amount 0.5 gives about 32.13 scaled, kept as 32.
    const float x = static_cast<float>(velocity) / 127.0f;
    const float denominator = x * -2.0f * a + a + 1.0f;
    // 127 x (x - a x) is taken before the division: the product's rounding decides the
    // whole number that truncation keeps (a full velocity may land on 126).
    const float scaled = denominator == 0.0f ? 127.0f * x : 127.0f * (x - a * x) / denominator;
    // Written so that a NaN (an amount that is itself NaN) also gives the floor of 1.
    const float floored = scaled >= 1.0f ? scaled : 1.0f;
    // Values at or above the threshold saturate to the largest unsigned int instead of overflowing
    // the cast.
    return floored >= 4294967040.0f ? 4294967295u : static_cast<unsigned int>(floored);
}

void MidiKernel::setup()
{
    DSPKernel::setup();
    // Kernels without MIDI skip the note reset.
    if (!acceptsMidi())
        return;
    notes.removeAll();
    // The next bus-0 block re-runs the note-state hooks on the emptied list.
    notesChanged = true;
}

void MidiKernel::midiPanic()
{
    if (!acceptsMidi())
        return;
    notes.removeAll();
    notesChanged = true;
    // clear() is called directly here, not deferred through requestClear.
    clear();
}

void MidiKernel::setBuffers(BufferList* outputs)
{
    // Only the pointer is stored; a null list makes process() skip the zeroing.
    outputBuffers = outputs;
}

void MidiKernel::process(unsigned long frames, unsigned long offset, long bus)
{
    // The base part runs first, so pending immediate values and a clear land before the product
    // renders.
    DSPKernel::process(frames, offset, bus);

    if (outputBuffers != nullptr)
    {
        // At most two channels are cleared, and a negative count clears none. Each non-null
        // channel is zeroed for frames samples from offset.
        const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(channels, 0)), BufferList::maxChannels);
        for (std::size_t channel = 0; channel < count; ++channel)
            if (float* samples = (*outputBuffers)[channel])
                SignalProcessing::clear(samples + offset, frames);
    }

    // The note-state hooks run only after a note, sustain, set-up or panic change, once per block
    // on bus 0.
    if (bus == 0 && acceptsMidi() && notesChanged)
    {
        checkNotesStateUpdate();
        updateChannelPitchBendState();
        updateChannelPressureState();
        updateMPETimbreState();
        notesChanged = false;
    }
}

void MidiKernel::handleMIDIEvent(unsigned char* bytes, long long eventTime, long long)
{
    // The channel is the low nibble (0..15) and indexes the per-channel arrays.
    if (!acceptsMidi() || bytes == nullptr)
        return;

    const unsigned char status = bytes[0];
    const unsigned int channel = status & 0x0F;
    const unsigned int kind = status & 0xF0;

    // Channel pressure carries one data byte; only the kinds with two read the second.
    switch (kind)
    {
        case 0x80:
        {
            const unsigned int note = bytes[1];
            const unsigned int velocity = bytes[2];
            if (note >= 128 || velocity >= 128)
                return;
            notes.removeNote(note, false);
            didRemoveNote(eventTime);
            notesChanged = true;
            // Stored as 0..1: velocity 64 gives about 0.504.
            noteOffVelocity[channel] = static_cast<float>(velocity) / 127.0f;
            updateNoteOffVelocity();
            return;
        }
        case 0x90:
        {
            const unsigned int note = bytes[1];
            const unsigned int velocity = bytes[2];
            // This reset runs before the range check. Even a zero-velocity or out-of-range note-on
            // clears extra modulation and note-off velocity and rebases relative timbre on the
            // last CC 74.
            extraModulation[channel] = 0.0f;
            updateChannelExtraModulationState();
            noteOffVelocity[channel] = 0.0f;
            updateNoteOffVelocity();
            timbreBase[channel] = timbreRaw[channel];
            if (relativeTimbre)
                timbre[channel] = 0.0f;
            updateMPETimbreState();

            if (note >= 128 || velocity >= 128)
                return;
            // Velocity 0 acts as a note-off.
            if (velocity > 0)
            {
                unsigned int curved = velocity;
                // Amount 0 keeps the velocity as received.
                if (velocityCurve != 0.0f)
                    curved = curveVelocity(velocity, velocityCurve);
                notes.addNote(note, curved, channel, 0);
                didAddNote(eventTime);
            }
            else
            {
                notes.removeNote(note, false);
                didRemoveNote(eventTime);
            }
            notesChanged = true;
            return;
        }
        case 0xB0:
        {
            const unsigned int controller = bytes[1];
            const int data = bytes[2];
            const float unipolar = static_cast<float>(data) / 127.0f;
            // Maps data onto -1..1 with 64 as exactly 0: 0 gives -1 and 127 gives 1, using 64
            // steps below and 63 above.
            const float bipolar = data >= 64 ? static_cast<float>(data - 64) / 63.0f : static_cast<float>(data - 64) / 64.0f;
            switch (controller)
            {
                case 1:
                    modWheel = unipolar;
                    updateModWheelState();
                    break;
                case 64:
                    // Data 64 and up (64/127 is about 0.504) counts as pressed.
                    notes.setSustainState(unipolar > 0.5f);
                    notesChanged = true;
                    break;
                case 74:
                    timbreRaw[channel] = unipolar;
                    // Relative timbre is measured from the value captured at the last note-on,
                    // doubled and clamped: base 0.5 with data 127 gives 1.
                    timbre[channel] = relativeTimbre ? std::clamp(2.0f * (unipolar - timbreBase[channel]), -1.0f, 1.0f)
                                                     : std::clamp(unipolar, 0.0f, 1.0f);
                    updateMPETimbreState();
                    break;
                case 75:
                    // CC 75 is taken only while a held note sits on that channel.
                    if (std::any_of(notes.notes.begin(), notes.notes.end(), [channel](const Note& held) { return held.channel == channel; }))
                    {
                        extraModulation[channel] = bipolar;
                        updateChannelExtraModulationState();
                    }
                    break;
                case 113:
                    xAxis = bipolar;
                    updateXAxisState();
                    break;
                case 114:
                    yAxis = bipolar;
                    updateYAxisState();
                    break;
                default:
                    break;
            }
            return;
        }
        case 0xD0:
        {
            const float pressure = static_cast<float>(bytes[1]) / 127.0f;
            // Squared: data 64 gives about 0.254.
            channelPressure[channel] = pressure * pressure;
            updateChannelPressureState();
            return;
        }
        case 0xE0:
        {
            const int lsb = bytes[1];
            const int msb = bytes[2];
            // Channel 0 sets the global bend from the MSB alone, in -1..1. Other channels use all
            // 14 bits scaled to ±48: the centre, 8192, gives 0 and 16383 gives about 47.99.
            if (channel == 0)
            {
                pitchBend = msb >= 64 ? static_cast<float>(msb - 64) / 63.0f : static_cast<float>(msb - 64) / 64.0f;
                updatePitchBendState();
            }
            else
            {
                channelPitchBend[channel] =
                    (static_cast<float>(msb * 128 + lsb) * (1.0f / 16384.0f) - 0.5f) * 2.0f * 48.0f;
                updateChannelPitchBendState();
            }
            return;
        }
        default:
            return;
    }
}

// Empty hooks, so a product overrides only the ones it needs.
void MidiKernel::didAddNote(long long) {}
void MidiKernel::didRemoveNote(long long) {}
void MidiKernel::updateNoteOffVelocity() {}
void MidiKernel::updatePitchBendState() {}
void MidiKernel::updateChannelPitchBendState() {}
void MidiKernel::updateMPETimbreState() {}
void MidiKernel::updateChannelPressureState() {}
void MidiKernel::updateChannelExtraModulationState() {}
void MidiKernel::updateModWheelState() {}
void MidiKernel::updateXAxisState() {}
void MidiKernel::updateYAxisState() {}
void MidiKernel::checkNotesStateUpdate() {}

// On by default; FilterDSPKernel returns false.
bool MidiKernel::acceptsMidi()
{
    return true;
}
