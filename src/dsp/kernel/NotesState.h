#pragma once

#include "dsp/kernel/Note.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

/** The held notes of a MIDI kernel, in order of arrival, with the sustain pedal.
    [audio thread] only. */
class NotesState
{
public:
    NotesState();
    virtual ~NotesState();

    void addNote(unsigned int note, unsigned int velocity, unsigned int channel, long position);
    void removeNote(unsigned int note, bool force);
    void removeAll();
    void setSustainState(bool down);
    std::vector<Note> notesForChannel(unsigned int channel) const;
    void notesProcessed() { changed = false; }

    /** Number of the last note removed when the list became empty (60 at start). */
    int lastNote = 60;
    int lastChannel = 0;
    bool sustain = false;
    /** Point at the kernel's curve amounts; null means no curve. */
    float* keyTrackCurve = nullptr;
    float* valueCurve = nullptr;
    /** Optional: each new note's value from the number of notes held. */
    std::function<float(int)> valueFunction;
    std::vector<Note> notes;
    std::set<unsigned int> heldNotes;
    bool changed = false;

    /** Numbers notes in order of arrival across the process (several kernels may run on
        different audio threads, hence atomic); starts at 1. */
    static std::atomic<std::int64_t> noteIterator;
};
