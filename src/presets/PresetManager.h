#pragma once

#include "presets/PresetParser.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

class DSPKernel;
class Preset;
class PresetDirectory;
class PresetManagerDelegate;

/** The preset library of one processor: owns every preset and directory, loads the
    factory presets (compiled-in archive or system folder), the user presets and the
    DEFAULT preset, applies presets through its delegate, filters, saves, deletes,
    keeps the favourites and runs a background reader that fills the categories.

    Threads:
    - message thread: construction, init, both setPreset operations that apply,
      filtering, saving, deleting, favourites, completePendingSort, destruction;
      it is the only thread that creates or destroys Preset objects, so code on the
      message thread (the editor) may hold and dereference Preset pointers between
      calls that rebuild the user presets (savePresetAs, savePreset, deletePreset,
      retrieveUserPresets);
    - audio thread: sortPresets and parameterHasChanged, which only touch atomics;
    - the host's state thread: setPreset(name, false) and getCurrentPresetName,
      which take presetsLock;
    - the category reader's own thread: walks presets under presetsLock, one preset
      at a time, and never holds it while it pauses.
    presetsLock guards the contents of `presets` and of every preset's categories
    and tags against the reader and the host's thread; it is never taken on the audio
    thread and never held while the delegate is called.
*/
class PresetManager
{
public:
    /** The compiled-in factory archive; the bytes are not owned and must outlive
        the manager. */
    struct PresetsBinData
    {
        const void* data = nullptr;
        int size = 0;
    };

    /** One favourite as stored in the settings file. */
    struct FavoritePresetData
    {
        juce::String directoryName;
        juce::String presetName;
    };

    /** Factory presets from the compiled-in archive. */
    PresetManager(std::string extension, PresetsBinData archive, std::string defaultPresetName,
                  PresetParser* parser);
    /** Factory presets from the system presets folder. */
    PresetManager(std::string extension, std::string defaultPresetName, PresetParser* parser);
    /** No factory presets. */
    PresetManager();
    /** [message thread] Stops the category reader (promptly: its pause is interrupted)
        and waits for it. */
    virtual ~PresetManager();

    /** [message thread] Loads the library, applies the default preset and starts the
        category reader. Called once by the processor's constructor. */
    void init(PresetManagerDelegate* delegate, DSPKernel* kernel, juce::ValueTree defaultState);

    /** [message thread when apply, any thread otherwise] Finds the preset named name
        (case does not matter; DEFAULT is always the DEFAULT preset; otherwise a user
        preset wins over a factory preset of the same name). With apply it is applied;
        without, it becomes current and selected without being applied. False only
        when no preset has that name (a preset that cannot be read is found, though
        not applied). */
    bool setPreset(juce::String name, bool apply);
    /** [any thread] A host state's preset becomes current and selected without being
        applied: the preset named name in the directory named directoryName, or, when
        there is none (or no directory is given), the preset of that name with a factory
        preset before a user preset. A user preset named in bytes that are not UTF-8 is
        also found by the name the version before showed for it. False when no preset has
        that name, or when several of the directory's presets are listed under it: then
        none is current or selected. */
    bool restorePreset(const juce::String& name, const juce::String& directoryName);
    /** [message thread] Applies preset and makes it current and selected. False for a
        null preset, one not in the library, the preset that is already current (which
        becomes selected), or a preset that cannot be read: that one is not applied, the
        current and selected presets stay, and presetLoadFailed is set. */
    virtual bool setPreset(Preset* preset);

    /** [any thread, also the audio thread] A parameter changed: lock-free. */
    void parameterHasChanged();

    /** [message thread] The presets to show for the directory, categories and search
        text now selected, in list order. */
    std::vector<Preset*> filterPresets();
    /** [message thread] Writes the current state as the user preset name (the file
        keeps the name's case; the file of exactly that name is replaced, else the one
        user file listed under the name in any case; with several listed and none of
        exactly that name nothing is written; a symbolic link is written through), then
        applies the preset just written, which becomes current and selected. Refuses
        names that could leave the presets folder, separate the favourites text, or that
        are DEFAULT. True when the file was completely written. */
    bool savePresetAs(juce::String name, std::vector<juce::String> categories);
    /** [message thread] Writes the current state over the user preset preset, into that
        preset's own file whatever else is listed under its name (one listed from the
        legacy folder moves to the presets folder under the same file name), then as
        savePresetAs. False for a preset the library does not hold or that is no user
        preset, or when the file was not completely written. */
    bool savePreset(Preset* preset, std::vector<juce::String> categories);
    /** [message thread] Deletes a user preset's own file. True when it was deleted;
        the current and selected presets and the restored preset name are then empty. */
    bool deletePreset(Preset* preset);
    /** [message thread] Merges this instance's changes of favourite flags since its last
        read or write into what the settings file holds and writes the result, in one step
        that no other instance comes between, so that the changes of other instances
        survive. Without a change since then nothing is read or written. When the file
        cannot be written, the flags are set back to what the file holds (what the user
        finds next time), favouriteSaveFailed is set and the result is false. */
    bool saveFavoritePresets();
    /** [message thread] Sets every preset's favourite flag from a favourites text
        ("DIRECTORY/NAME" lines). Called back by the delegate. */
    void retrieveFavoritePresets(juce::String text);
    /** [message thread] Re-reads the user presets from disk. Current and selected
        presets that were user presets are moved to the new object of the same file
        (else of a file of the same name, moved between the folders, else the one preset
        of the same name), or become null. Without a user presets folder the
        favourites are not re-read. */
    void retrieveUserPresets();

    /** [audio thread] Notes that a re-sort is pending; lock-free, no waiting. The
        re-sort itself runs in completePendingSort. */
    void sortPresets();
    /** [message thread] Completes a re-sort noted by sortPresets: sorts the list,
        re-reads the favourites and sets presetListChanged. The processor's 60 Hz timer
        calls it on every tick; it does nothing when no re-sort is pending. */
    void completePendingSort();

    /** [any thread] The current preset's name, or empty when there is none. */
    juce::String getCurrentPresetName();
    /** [any thread] The name of the current preset's directory, or empty. */
    juce::String getCurrentPresetDirectoryName();
    /** [any thread] A copy of a preset's categories (the reader may be writing them). */
    std::vector<juce::String> getPresetCategories(const Preset* preset);
    /** Guards `presets`, their categories and tags (see the class comment). */
    juce::CriticalSection& getPresetsLock() noexcept { return presetsLock; }

    /** Host state hooks: forward to the parser. */
    void getExtraStateInformation(juce::ValueTree* state);
    void setExtraStateInformation(juce::XmlElement* xml);

    /** [message thread, before init] The embedded picture of the user directory (a PNG
        of the interface's resources, which this library does not link); not owned,
        read by init and drawUserImage. Without it the USER directory has no picture. */
    void setUserImageData(const void* data, int size);
    /** The picture given to setUserImageData, decoded; a null image without one. */
    juce::Image drawUserImage();

    /** Written by the audio, message and host threads, read by the editor and the host
        state: atomic. */
    std::atomic<bool> presetModified { false };
    /** Set by any thread, read and cleared by the header on the message thread. */
    std::atomic<bool> headerNeedsUpdate { true };
    /** Set by completePendingSort, read and cleared by the editor's timer. */
    std::atomic<bool> presetListChanged { false };
    /** Set by setPreset when a preset could not be read; read and cleared by the editor's
        timer, which says so. Message thread only; atomic like the flags beside it. */
    std::atomic<bool> presetLoadFailed { false };
    /** Set by saveFavoritePresets when a change of favourites could not be saved; read and
        cleared by the editor's timer, which says so. Message thread only; atomic like the
        flags beside it. */
    std::atomic<bool> favouriteSaveFailed { false };
    /** A re-sort is due after the first audio block. Set at construction, cleared by
        completePendingSort on the message thread, read by sortPresets on the audio
        thread: atomic. */
    std::atomic<bool> sortPending { true };
    /** [any thread] The preset name read from the last host state, and its directory (empty
        when it named none, and once a preset was applied or deleted since). Written by
        setStateInformation on the host's thread, read by the editor on the message thread
        and by the next host state, which stores them again while no preset is current. */
    juce::String getRestoredPresetName() const;
    juce::String getRestoredPresetDirectory() const;
    void setRestoredPresetName(const juce::String& name, const juce::String& directory = {});

    /** Created at construction, destroyed with the manager. */
    PresetDirectory* userDirectory = nullptr;
    /** Owned. Changed only while loading (message thread). */
    std::vector<PresetDirectory*> directories;
    /** Owned. Changed on the message thread under presetsLock; read there freely, on
        other threads only under presetsLock. */
    std::vector<Preset*> presets;
    /** Filter state, message thread only. */
    std::vector<juce::String> selectedCategories;
    juce::String searchText;
    /** Stored under presetsLock by the message thread and the host's thread; atomic so
        that the editor may read it without the lock. Dereference it on the message
        thread only. */
    std::atomic<Preset*> currentPreset { nullptr };
    std::atomic<Preset*> selectedPreset { nullptr };
    /** Filter state, message thread only; null means ALL. */
    PresetDirectory* selectedDirectory = nullptr;

protected:
    /** Hooks for products; they do nothing here. */
    virtual void kernelAttached(DSPKernel* kernel);
    virtual void presetApplied(Preset* preset, PresetParser::PresetData data);
    virtual void userPresetsLoaded();
    virtual void libraryLoaded();

private:
    struct UserPresetFile;

    void createBuiltInDirectories();
    void loadFactoryPresetsFromArchive();
    void loadFactoryPresetsFromFolder();
    void startCategoryReader();
    void runCategoryReader();
    juce::File createPresetFile(const juce::String& name);
    /** Writes the current state into file, takes the legacy copies out of the way (replaced
        among them) and makes the preset of file current. */
    bool writePreset(const juce::File& file, const juce::File& replaced, const std::vector<juce::String>& categories);
    /** Deletes the legacy folder's older copies of the preset saved or deleted as file,
        never a file whose real path is keptRealPath. */
    void removeFileFromLegacyLocationIfNeeded(const juce::File& file, const std::string& keptRealPath,
                                              const juce::File& replaced, const juce::MemoryBlock& sameContent);
    Preset* findPresetLocked(const juce::String& name, bool preferUser) const;
    bool containsPresetLocked(const Preset* preset) const;
    PresetDirectory* findDirectoryByName(const juce::String& name) const;
    std::vector<FavoritePresetData> favouritesFromFlagsLocked() const;
    bool keepUnknownFavourite(const FavoritePresetData& favourite) const;
    void applyFavouritesLocked(const std::vector<FavoritePresetData>& favourites);
    /** favourites read from the settings file, each user preset's favourite that the version
        before stored under its reading of a file name that is not UTF-8 (stray bytes as
        U+FFFD) named as the preset is listed now. */
    std::vector<FavoritePresetData> withTodaysNames(std::vector<FavoritePresetData> favourites);

    std::unique_ptr<PresetParser> parser;
    /** Set at construction, cleared by the destructor; read by the reader. */
    std::atomic<bool> readerRunning { true };
    int factorySource = 0;
    PresetManagerDelegate* delegate = nullptr;
    juce::ValueTree defaultState;
    std::string extension;
    std::string defaultPresetName;
    PresetsBinData archiveData;
    std::unique_ptr<juce::MemoryInputStream> archiveStream;
    std::unique_ptr<juce::ZipFile> archive;
    std::vector<std::future<void>> futures;

    juce::CriticalSection presetsLock;
    /** Signalled by the destructor so that the reader's pause ends at once. */
    juce::WaitableEvent readerStop { true };
    /** Raised by sortPresets on the audio thread, consumed by completePendingSort on
        the message thread. */
    std::atomic<bool> sortRequested { false };
    /** The favourites as last read from or written to the settings file; message
        thread only. saveFavoritePresets merges against it. */
    std::vector<FavoritePresetData> syncedFavourites;
    /** The favourites of presets deleted since the last saveFavoritePresets, which takes
        them out of the file; message thread only. */
    std::vector<FavoritePresetData> deletedFavourites;
    PresetsBinData userImageData;
    /** Written on the host's thread, read on the message thread: every access takes
        restoredNameLock (never taken on the audio thread, never held while calling out). */
    juce::String restoredPresetName;
    juce::String restoredPresetDirectory;
    mutable juce::SpinLock restoredNameLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetManager)
};
