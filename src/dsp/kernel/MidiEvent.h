#pragma once

#include <cstdint>

/** One outgoing MIDI message of a kernel: status byte, two data bytes and the sample
    position inside the block. */
struct MidiEvent
{
    unsigned char status = 0;
    unsigned char data1 = 0;
    unsigned char data2 = 0;
    std::int64_t samplePosition = 0;
};
