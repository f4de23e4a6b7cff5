#pragma once

#include "dsp/blocks/ProcessBlock.h"
#include "plugin/OnlineLookup.h"
#include "presets/PresetManagerDelegate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class AppProperties;
class DSPKernel;
class ParameterList;
class Parameter;
class PresetManager;

/**
    The library's processor: owns the DSP kernel, the host parameter tree, the undo
    history, the preset library and the settings file; reports the plug-in's fixed
    properties, prepares the kernel and runs every audio block (cut into slices at note
    events, and into chunks the kernel can take); turns the kernel's parameter table into
    host parameters, forwards every change to the kernel, queues the editor's writes,
    saves and restores the host state and runs the version and help lookup.

    Threads
    - message thread: construction, destruction, the 60 Hz timer (queued writes and the
      preset list's pending re-sort), the editor, undo, redo, randomize, preset loads.
    - audio thread: prepareToPlay, processBlock and the parameter listener for host
      automation. It never locks, waits, allocates (after prepareToPlay) or touches a file.
    - the host's own thread: getStateInformation and setStateInformation.
    - the lookup thread (OnlineLookup).
*/
class PluginProcessor : public juce::AudioProcessor,
                        public PresetManagerDelegate,
                        private juce::AudioProcessorValueTreeState::Listener,
                        private juce::Timer
{
public:
    /** The most frames the kernel takes per call: the length of the signal blocks' work
        buffers. */
    static constexpr unsigned long maxFramesPerCall = ProcessBlock::maxFrames;

    /** Takes ownership of kernel and presetManager. [message thread] */
    PluginProcessor(DSPKernel* kernel, std::string productId, PresetManager* presetManager,
                    const juce::AudioProcessor::BusesProperties& buses);
    ~PluginProcessor() override;

    // --- what the host sees -------------------------------------------------------

    const juce::String getName() const override { return "TOLVEN Chorus"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return "None"; }
    void changeProgramName(int, const juce::String&) override {}
    bool hasEditor() const override { return true; }
    void releaseResources() override {}

    /** [audio thread, while stopped] init and setup of the kernel. */
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    /** Main output mono or stereo, main input equal to it. */
    bool isBusesLayoutSupported(const BusesLayout& layout) const override;
    /** [audio thread] */
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    /** [host thread] The parameter tree with "PresetName" and "HasPresetBeenModified". */
    void getStateInformation(juce::MemoryBlock& destData) override;
    /** [host thread] Accepts only a "Parameters" tree; values that are not finite read as
        the parameter's default, values outside a range are clamped. */
    void setStateInformation(const void* data, int sizeInBytes) override;

    // --- the processor's own operations -------------------------------------------

    /** [any thread] The tree's listener: forwards a plain value to the kernel and marks
        the current preset modified. */
    void parameterChanged(const juce::String& id, float value) override;
    virtual bool hasKeyboard() { return false; }
    /** [message thread] Random values for the randomisable parameters, one undo step. */
    virtual void randomize();
    /** [message thread or host thread] Makes tree the parameter state; queued writes are
        refused meanwhile, the kernel is asked to clear and the undo history is cleared
        (on the message thread: at once; from another thread: by the message thread as
        soon as it gets to it). */
    void replaceTreeState(juce::ValueTree tree) override;
    /** [message thread] Reads the favourites from the settings file into the library. */
    void retrieveFavoritePresets() override;
    /** [message thread] Changes the favourites in the settings file in one step that no
        other instance comes between. */
    bool changeFavoritePresets(
        const std::function<juce::String(const std::optional<juce::String>& stored)>& change) override;
    ParameterList* getParameters() override;
    /** A copy of the parameter state (pending parameter values flushed into it first). */
    juce::ValueTree getCurrentTreeState() override;

    /** [audio thread] Each message of a slice to the kernel. */
    virtual void handleMidiMessages(const std::vector<juce::MidiMessage>& messages);
    /** [audio thread] Runs the kernel over frames (at most maxFramesPerCall) from offset. */
    virtual void process(juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset) = 0;
    virtual void midiPanic();
    /** [audio thread] The kernel's outgoing MIDI into out; nothing here. */
    virtual void checkOutMidiEvents(juce::MidiBuffer& out);

    /** [any thread, also the audio thread] Queues a plain value for table entry index,
        sent to the host by the next timer tick inside a gesture. Ignored while a state is
        being replaced, or when guardIndex >= 0 is queued already. */
    void setParameterValue(int index, float value, int guardIndex);
    /** [any thread, also the audio thread] Queues a plain value for table entry index that
        follows a change of table entry leaderIndex (a parameter mirroring another): while
        the user holds the leader, the follower's writes reach the host inside one gesture
        of its own, ended at the first tick after the user lets go. Otherwise as
        setParameterValue with no guard. */
    void setFollowingValue(int index, float value, int leaderIndex);
    /** [any thread, also the audio thread] The user holds table entry index: a change
        gesture of the editor's controls is open on it. The gestures the processor opens
        for its queued writes do not count, so a follower never holds its leader. */
    bool isHeldByUser(int index) const;
    /** [any thread] The plain value of table entry index; 0 without a host parameter. */
    float getParameterValue(int index);
    /** [any thread] Whether table entry index is named id. */
    bool idMatchesParameter(juce::String id, int index);
    /** [any thread] Queues the current value of index again. */
    void forceParameterRefresh(int index);
    /** [message thread] One step of the undo history; false when there is none. The writes
        still queued join the step before it is taken, and the step replays its recorded
        values and nothing else: queued writes made meanwhile on this thread are refused. */
    bool undo();
    bool redo();
    /** [any thread] An undo or redo is being applied on the calling thread (undo and redo
        run on the message thread): the changes reported now are the history's, not edits
        to mirror or answer. */
    bool isReplayingHistory() const
    {
        return replaysRunning.load(std::memory_order_acquire) > 0 && juce::MessageManager::existsAndIsCurrentThread();
    }
    /** Held by every use of undoManager (and of the tree writes that record into it)
        off the framework's own paths: the message thread's undo, redo and randomize
        and the state copies and replacements of any thread. The editor holds it too
        when it opens an undo transaction. Never taken on the audio thread. */
    juce::CriticalSection& getUndoLock() noexcept { return undoLock; }

    /** [any thread] Queued writes are accepted (no state replacement is running). */
    bool areWritesEnabled() const { return replacementsRunning.load(std::memory_order_acquire) == 0; }
    /** [any thread] How many state replacements have begun and not yet ended, on all
        threads (one waiting for another's to end counts). */
    int getStateReplacementsRunning() const { return replacementsRunning.load(std::memory_order_acquire); }

    /** [any thread] The lookup's results; empty until they have arrived. */
    juce::String getLatestVersion() const;
    juce::String getHelpAddress() const;
    /** The web service address this build was configured with (empty = lookup off). */
    static juce::String getAPIPath();
    static juce::String getProductIdentifierString() { return OnlineLookup::getProductIdentifierString(); }

    /** The host parameter layout of the kernel's DSP parameters, in order of addition. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout(ParameterList* list);

    // --- reached by the editor -------------------------------------------------------

    /** Owned. */
    DSPKernel* kernel = nullptr;
    /** Declared before treeState, which keeps a pointer to it: constructed first,
        destroyed last. 30000 units, at least 30 transactions. Used on the message thread
        and, through state copies and replacements, on the host's thread: only under
        getUndoLock() (the framework's own flush holds the tree's lock, which every
        use on the host's thread holds as well). */
    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState treeState;
    /** Owned. */
    PresetManager* presetManager = nullptr;
    std::string productId;
    /** Editor state kept between editors; message thread only. */
    int currentPage = 0;
    bool editorSizeSaved = false;
    float editorWidth = -1.0f;
    float editorHeight = -1.0f;
    /** The height every editor of this processor scales its metrics from: the first editor's
        initial height; not positive until the first editor opens. */
    float editorMetricsHeight = -1.0f;

protected:
    /** [message thread] Flushes the queued writes and completes a pending re-sort of the
        preset list. */
    void timerCallback() override;

    /** [message thread] Starts the version and help lookup at address (empty: off),
        replacing the one running; the constructor starts it at getAPIPath(). */
    void startOnlineLookup(const juce::String& address);

    /** The moment of construction in tenths of a millisecond; MIDI event times count
        from it. */
    double timeBase = 0.0;

private:
    /** One table entry as the processor sees it: its host parameter and its queued write.
        host is set at construction and only read afterwards (null for UI-only entries).
        The pending flag is set (release) after the value by the writer (any thread, also
        audio), and exchanged (acquire) before reading the value by the timer, so a value
        written during a flush is sent at the next tick. */
    struct ParameterSlot
    {
        juce::RangedAudioParameter* host = nullptr;
        std::atomic<float> value { 0.0f };
        std::atomic<bool> pending { false };
        /** The table index whose gesture the queued write follows; -1 for none. Written
            before the pending flag, like the value. */
        std::atomic<int> leader { -1 };
        /** The host parameter's change gestures open by the user (the editor's controls),
            as its listeners see them; the processor's own are not counted. */
        std::atomic<int> gesturesOpen { 0 };
        /** Set while the processor itself begins or ends a gesture of this parameter, so
            that the count above leaves it out. Message thread only. */
        std::atomic<bool> changingOwnGesture { false };
        /** A follower's gesture begun by the timer and not yet ended. Message thread only. */
        bool followerGestureOpen = false;

        /** [any thread] A gesture of the user's is open on the parameter. */
        bool heldByUser() const { return gesturesOpen.load(std::memory_order_acquire) > 0; }
    };

    /** Counts the user's change gestures of each host parameter, for the writes that follow
        one. */
    class GestureWatch final : public juce::AudioProcessorParameter::Listener
    {
    public:
        explicit GestureWatch(PluginProcessor& ownerIn) : owner(ownerIn) {}
        void parameterValueChanged(int, float) override {}
        void parameterGestureChanged(int parameterIndex, bool starting) override;

    private:
        PluginProcessor& owner;
    };

    /** [message thread] Sends the queued writes to the host, in ascending table index, and
        ends a follower's gesture whose leader's has ended. */
    void flushQueuedWrites();
    /** [message thread] Begins or ends a gesture of the processor's own on slot's parameter. */
    static void changeOwnGesture(ParameterSlot& slot, bool starting);
    void queue(int index, float value, int guardIndex, int leaderIndex);
    /** [message thread] One undo or redo, replayed as recorded. */
    bool replay(bool forward);

    /** Clears the undo history for a state that another thread replaced: the undo
        manager is not thread-safe, and the framework's write-back timer uses it on the
        message thread under the tree's lock but not under undoLock, so the clear is
        handed over (triggerAsyncUpdate is safe on any thread) and runs there.
        Cancelled by the processor's destructor. */
    class HistoryClearer final : public juce::AsyncUpdater
    {
    public:
        explicit HistoryClearer(PluginProcessor& ownerIn) : owner(ownerIn) {}
        void handleAsyncUpdate() override { owner.clearUndoHistoryNow(); }

    private:
        PluginProcessor& owner;
    };

    /** [message thread] Writes pending parameter values into the tree, then empties the
        undo history, so that the values a state replacement set stay out of it. */
    void clearUndoHistoryNow();
    /** [the thread of a state replacement] Every host parameter that reads other than the
        tree's value is set to it, telling the host. */
    void reportTreeValuesToHost();
    /** The slot of table entry index, or null outside the table. */
    ParameterSlot* slotForIndex(int index);
    const ParameterSlot* slotForIndex(int index) const;
    juce::RangedAudioParameter* hostParameterForIndex(int index);
    void copyTransport();
    void runSlice(juce::AudioBuffer<float>& buffer, unsigned long start, unsigned long end);

    std::unique_ptr<AppProperties> appProperties;
    /** By table index; sized and filled at construction, never resized. */
    std::vector<ParameterSlot> parameterSlots;
    /** By table index, the text of each slot's host parameter ID (null for a slot without
        one), side by side: the tree passes the ID's own text, so automation finds its slot
        by comparing addresses in one short run of memory. */
    std::vector<const void*> slotIdTexts;

    /** See getUndoLock(). Recursive: randomize copies the state inside it. */
    juce::CriticalSection undoLock;

    /** Number of state replacements running on any thread; queued writes are refused
        while it is not 0. A counter, not a remembered flag, so that a host-thread restore
        overlapping a message-thread preset load cannot leave writes disabled. */
    std::atomic<int> replacementsRunning { 0 };

    /** The messages of the slice being built. Audio thread only; reserved at
        construction so that ordinary blocks do not allocate. */
    std::vector<juce::MidiMessage> sliceMessages;
    /** Receives the kernel's outgoing MIDI, then is swapped with the host's buffer.
        Audio thread only. */
    juce::MidiBuffer outgoingMidi;

    /** Undos and redos being applied; see isReplayingHistory(). */
    std::atomic<int> replaysRunning { 0 };
    GestureWatch gestureWatch { *this };

    /** Made and started by startOnlineLookup; never null after construction. */
    std::unique_ptr<OnlineLookup> onlineLookup;
    /** Declared after undoManager and treeState, so it is gone before them. */
    HistoryClearer historyClearer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginProcessor)
};
