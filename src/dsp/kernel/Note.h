#pragma once

#include <cstdint>

/** One held note of a NotesState. */
struct Note
{
    unsigned int note = 0;
    unsigned int velocity = 0;
    unsigned int channel = 0;
    float keyTrack = 0.0f;          ///< (note - 60) / 60, curved
    float value = 0.0f;             ///< from the note state's value function, curved
    std::int64_t position = 0;      ///< 0..8192
    std::int64_t serial = 0;        ///< order of arrival, process-wide
    bool released = false;          ///< released while the sustain pedal was down
};
