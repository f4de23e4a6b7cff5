/*
 * Keeps a kernel's held notes in arrival order, plus a set of the held note numbers. addNote
 * replaces any entry with the same number and clamped position, works out the new note's key
 * tracking, value and serial, then appends it. removeNote either marks entries released while the
 * sustain pedal is down or erases every entry with that number. setSustainState(false) then erases
 * the marked entries. Every call that changes the list sets changed, and only notesProcessed
 * clears it, so the kernel can find out whether anything happened since it last looked.
 */
#include "dsp/kernel/NotesState.h"

#include "dsp/kernel/MidiKernel.h"

#include <algorithm>

// The counter is shared by every NotesState. A relaxed fetch_add is enough, because serials only
// need to be unique and increasing, with no ordering against other memory.
std::atomic<std::int64_t> NotesState::noteIterator { 1 };

NotesState::NotesState()
{
    // Up to 128 entries fit without reallocating, so push_back on the audio thread does not
    // allocate until more than 128 entries are held.
    notes.reserve(128);
}

NotesState::~NotesState() = default;

void NotesState::addNote(unsigned int note, unsigned int velocity, unsigned int channel, long position)
{
    // Positions outside 0..8192 are clamped, so -5 becomes 0 and 9000 becomes 8192. The duplicate
    // test compares clamped positions, so pressing the same note again at the same position
    // replaces its entry instead of adding a second one.
    const std::int64_t clampedPosition = std::clamp<std::int64_t>(position, 0, 8192);
    std::erase_if(notes, [&](const Note& held) { return held.note == note && held.position == clampedPosition; });

    Note added;
    added.note = note;
    added.velocity = velocity;
    added.channel = channel;

    // Note 60 maps to 0, note 120 to 1, note 0 to -1 and note 127 to about 1.117, before any curve
    // is applied.
    added.keyTrack = (static_cast<float>(note) - 60.0f) / 60.0f;
    if (keyTrackCurve != nullptr && *keyTrackCurve != 0.0f)
        added.keyTrack = MidiKernel::applyCurve(added.keyTrack, *keyTrackCurve);

    // The value function receives the number of notes already held, counted after the duplicate
    // was erased: a first note gets valueFunction(0), a second gets valueFunction(1).
    added.value = valueFunction ? valueFunction(static_cast<int>(notes.size())) : 0.0f;
    if (valueCurve != nullptr && *valueCurve != 0.0f)
        added.value = MidiKernel::applyCurve(added.value, *valueCurve);

    added.serial = noteIterator.fetch_add(1, std::memory_order_relaxed);
    added.position = clampedPosition;
    added.released = false;

    notes.push_back(added);
    // heldNotes holds each number once, even when the number is held on several channels or
    // positions. removeNote erases it from the set in a single step.
    heldNotes.insert(note);
    changed = true;
}

void NotesState::removeNote(unsigned int note, bool force)
{
    // While the pedal is down, a non-forced removal only flags the entries. They stay in both
    // notes and heldNotes until setSustainState(false).
    if (!force && sustain)
    {
        for (Note& held : notes)
            if (held.note == note)
                held.released = true;
        changed = true;
        return;
    }

    unsigned int removedChannel = 0;
    bool removedAny = false;
    // Every entry with this number is removed, whatever its channel or position. If several match,
    // removedChannel ends up holding the channel of the last one.
    std::erase_if(notes, [&](const Note& held) {
        if (held.note != note)
            return false;
        removedChannel = held.channel;
        removedAny = true;
        return true;
    });
    // The removal emptied the list: remember what played last.
    if (removedAny && notes.empty())
    {
        lastNote = static_cast<int>(note);
        lastChannel = static_cast<int>(removedChannel);
    }
    // The number leaves the set even if no entry matched.
    heldNotes.erase(note);
    changed = true;
}

void NotesState::removeAll()
{
    notes.clear();
    heldNotes.clear();
    changed = true;
    // Sustain is cleared too, so that later removals after a reset are not deferred as released
    // notes.
    sustain = false;
}

void NotesState::setSustainState(bool down)
{
    sustain = down;
    if (down)
        return;

    // Released notes leave in the order they arrived. No list of them is built: the pedal
    // comes up on the audio thread, which must not allocate.
    for (std::size_t i = 0; i < notes.size();)
    {
        if (notes[i].released)
        {
            // sustain is already false here, so this call erases outright. The erase shifts the
            // indices, so the scan starts again from 0, and the loop ends once no released entry
            // remains.
            removeNote(notes[i].note, false);
            i = 0;
        }
        else
        {
            ++i;
        }
    }
}

std::vector<Note> NotesState::notesForChannel(unsigned int channel) const
{
    // Copies the matching entries in arrival order. An unmatched channel gives an empty vector.
    std::vector<Note> result;
    for (const Note& held : notes)
        if (held.channel == channel)
            result.push_back(held);
    return result;
}
