#pragma once

#include <cstdint>

/** The kernel's copy of the host's tempo, time signature and position, written by the
    processor on the audio thread before each process call. */
struct MusicalContextStruct
{
    double tempo = 120.0;                 ///< beats per minute
    double timeSignatureNumerator = 4.0;
    std::int64_t timeSignatureDenominator = 4;
    double beatPosition = 0.0;            ///< in quarter notes
    double reservedA = 0.0;               ///< nothing writes or reads it
    double reservedB = 0.0;               ///< nothing writes or reads it
};
