#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <optional>

/**
    The per-user settings file of the product, shared by every instance. Its one
    task is to keep the favourites text; every read reloads the file first, so a
    favourite marked in one instance shows up in the others.

    Linux: $XDG_CONFIG_HOME (or ~/.config)/TOLVEN/TOLVEN Chorus/TOLVEN Chorus.settings,
    in the framework's compressed binary form (juce::PropertiesFile's
    storeAsCompressedBinary; its plain binary and XML forms are read too). The suffix,
    folders and keys are fixed for good: saved favourites must survive updates.

    The file is read and written here rather than by juce::PropertiesFile, which reads
    it in its constructor and on every reload through readers that trust the data. Here
    it is read only when it is a regular file, within bounds, and its text goes through
    SafeXml. A file that exists but cannot be read (no permission, not a regular file)
    is never written over: saving fails. A damaged file (one that is read but is none of
    the forms, or is too large) is moved aside to "<name>.damaged" before a new one is
    written.

    Several instances, in one process or in several, share the file. Every save reads the
    file again, applies this instance's unsaved changes over what it holds and writes it,
    while holding an exclusive lock on the settings folder (flock(2); released when the
    save ends or its process dies) that every other save waits for, at most
    folderLockTimeoutMs: a change saved by another instance is never written over. A save
    that changes nothing writes nothing. A settings file that is a symbolic link is
    written through (the link stays; a link to nothing is replaced by a file), and a
    replaced file keeps its mode.

    [message thread] Reloading and saving touch the disk: never call from the
    audio thread. The values and the file operations are serialised by a lock.
*/
class AppProperties
{
public:
    /** Reads the settings file and stores the product name in it, saving when that
        changed it. */
    AppProperties();
    /** Saves a change that could not be saved yet. */
    ~AppProperties();

    /** Stores text under the favourites key and writes the file. False when the file
        could not be written (it then stays as it was, and so do the favourites held). */
    bool saveFavoritePresets(juce::String text);

    /** Changes the favourites text in one step that no other save, in this process or
        another, comes between: change gets the text the file holds now (nothing when the
        file is missing or damaged) and returns the text to store. False when the file
        could not be written (it then stays as it was, and so do the favourites held). */
    bool changeFavoritePresets(const std::function<juce::String(const std::optional<juce::String>& stored)>& change);

    /** Reloads the file, then returns the favourites text; empty when there is
        none or the file cannot be read. */
    juce::String retrieveFavoritePresets();

    /** Reloads the file and hands out the favourites text. False, with text left
        alone, when the file exists but cannot be read: "no favourites" and "could
        not tell" must not look alike, or a damaged file would clear every flag. */
    bool readFavoritePresets(juce::String& text);

    /** The key of the favourites text. */
    static juce::String getFavoritesString();

    /** Where the settings live. */
    juce::File getFile() const;

    /** The largest settings file read, and the most its compressed content may expand
        to: far more than any list of favourites needs. */
    static constexpr size_t maximumFileBytes = 16u << 20;

    /** The longest a save waits for another instance's save to end. A save holds the
        lock for a few milliseconds; one held longer (a stalled disk) fails the save
        rather than the caller's thread. */
    static constexpr int folderLockTimeoutMs = 2000;

    /** The values of a settings file's bytes in any of the framework's forms; nothing
        when the bytes are none of them. */
    static std::optional<juce::StringPairArray> decode(const juce::MemoryBlock& bytes);

private:
    enum class FileState
    {
        missing,
        read,
        unreadable,
        damaged
    };

    /** Reads the file and takes its values over those held, the unsaved changes kept. */
    FileState reload();
    /** Under the folder's lock: reads the file, lets change make its changes (given the
        favourites stored, as changeFavoritePresets describes), and writes the file when
        the unsaved changes differ from what it holds. */
    bool save(const std::function<void(const std::optional<juce::String>& storedFavourites)>& change = {});
    void setValue(const juce::String& key, const juce::String& value);

    const juce::File file;
    /** Guards values, unsaved and the file operations. */
    juce::CriticalSection lock;
    /** What the file held at the last read, with the unsaved changes over it. */
    juce::StringPairArray values { false };
    /** The values changed here since the last successful save. */
    juce::StringPairArray unsaved { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AppProperties)
};
