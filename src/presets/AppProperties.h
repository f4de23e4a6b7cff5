#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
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
    is never written over: the values stay in memory and saving fails. A damaged file
    (one that is read but is none of the forms, or is too large) is moved aside to
    "<name>.damaged" before a new one is written.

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
        could not be written (it then stays as it was; the text is kept in memory). */
    bool saveFavoritePresets(juce::String text);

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

    /** Reads the file and takes its values over those held. */
    FileState reload();
    /** Writes the values held, under the rules above. */
    bool save();
    void setValue(const juce::String& key, const juce::String& value);

    const juce::File file;
    /** Guards values, needsSaving and the file operations. */
    juce::CriticalSection lock;
    juce::StringPairArray values { false };
    /** A value changed since the last successful save. */
    bool needsSaving = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AppProperties)
};
