#pragma once

/** The kernel's copy of the host's transport, written by the processor on the audio thread
    before each process call. */
struct TransportStateStruct
{
    bool isPlaying = false;
    double samplePosition = 0.0;
    double loopStart = 0.0; ///< quarter notes
    double loopEnd = 0.0;   ///< quarter notes
};
