#pragma once

#include "dsp/kernel/MusicalContextStruct.h"
#include "dsp/parameters/ParameterElement.h"
#include "dsp/kernel/TransportStateStruct.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Parameter;
class ParameterList;
class ParameterBufferList;
struct BufferList;

/**
    The base of every DSP kernel: owns the parameter table, turns parameter requests into
    ramps or immediate switches, holds the host's musical context and transport, the sample
    rate and channel count, the per-id live-value buffers and flags that views poll, the
    clear request and the randomiser.

    Set-up order of a product kernel's constructor: build the blocks and the parameter
    list, call allocParameters(list[, bufferList]) and, last, initParameters(). The plug-in
    core then calls init(channels, rate) and setup() on each activation, and process() per
    block and bus. Breaking that order stops the program with an assertion.

    Threads
    - setParameter/startRamp, requestClear, randomize, getParameter: any thread (message
      thread, a host thread, or the audio thread for automation).
    - A ramp request is handed to the audio thread through the parameter's ramper (one
      atomic word) and takes effect at the start of the next block.
    - An immediate parameter's value is stored at once (readable by getParameter on any
      thread), and its updateParameter() is called on the AUDIO THREAD at the start of the
      next process() call (from DSPKernel::process): products therefore get updateParameter
      only on the audio thread - except during construction, where initParameters() calls
      it directly with every default.
    - The clear request is an atomic flag consumed by the next process() call.
    - init, setup, allocParameters, initParameters: set-up, while process() does not run.
*/
class DSPKernel
{
public:
    DSPKernel();
    virtual ~DSPKernel();

    /** [audio thread] Resets the product's processing state; runs at the start of the
        process() call after requestClear() or randomize(). */
    virtual void clear() = 0;
    /** [message thread] Lets a product narrow a randomised value (UI units); chosen holds
        the values drawn before it, by id. Returns value here. */
    virtual float getFineTunedRandomize(std::map<int, float> chosen, int id, float value);
    /** Maps a modulation destination's name to a parameter name; unchanged here. */
    virtual std::string destinationNameToParameter(std::string name);
    /** [set-up] Called after init() on each activation; nothing here. */
    virtual void setup();
    /** Nothing here. */
    virtual void midiPanic();
    /** [audio thread] Base part, which product kernels call first: delivers pending
        immediate values to updateParameter, then runs a pending clear (so the product sees
        them in the order a direct call would have had), and prepares the ramps for bus 0. */
    virtual void process(unsigned long frames, unsigned long offset, long bus);
    /** [audio thread] Nothing here. */
    virtual void handleMIDIEvent(unsigned char* bytes, long long eventTime, long long samplePosition);
    /** An immediate parameter changed; value exactly as passed to setParameter (unscaled,
        unclamped), or for a SyncRateParameter the musical fraction (numerator / denominator)
        at the chosen index. [audio thread] after construction; during initParameters() on the
        constructing thread. */
    virtual void updateParameter(unsigned long id, float value) = 0;
    /** Latency in samples; 0 here. */
    virtual int getLatency();
    /** [any thread] Starts a ramp of id towards value (UI units) over at least rampSamples
        samples, or applies an immediate parameter. Does nothing for a UI-only entry, an
        empty slot or an id beyond the table. */
    virtual void startRamp(unsigned long id, float value, unsigned long duration);

    /** [set-up] Takes ownership of list, builds the live-value buffers and flags, resolves
        modulation destinations. When bufferList is given, sizes it to the table so that the
        audio thread never allocates its entries. Stops the program when a table slot is
        empty. Does nothing the second time. */
    void allocParameters(ParameterList* list, ParameterBufferList* bufferList = nullptr);
    /** [set-up] Applies every default at once (in order of addition). Does nothing the
        second time. */
    void initParameters();
    /** [set-up] Seeds the random generator, stores channels and rate, sets the ramp length
        floor(rate x 0.02). Stops the program unless allocParameters and initParameters ran. */
    void init(int channels, double sampleRate);

    /** [any thread] startRamp(id, value, rampSamples). */
    void setParameter(unsigned long id, float value);
    /** [any thread] The next process() call runs clear() first. */
    void requestClear();
    ParameterList* getParameters() const { return parameters; }
    /** [any thread] The last requested value of id in UI units (the stored table index for
        a parameter with a value table; Hz for a frequency ramping in note numbers). 0 for a
        UI-only entry, an empty slot or an id beyond the table. */
    float getParameter(unsigned long id);
    /** [message thread] New random UI values for every randomisable DSP parameter, in order
        of addition; requests a clear. The caller applies them (to the host parameters). */
    std::vector<std::pair<Parameter*, float>> randomize();
    /** Resets the change counters of every DSP parameter. */
    void reset();
    /** [audio thread] Writes the modulated values into the live-value buffers. */
    void fillModulationFeedbacks(ParameterBufferList* list, const std::vector<ParameterElement>& modulated);

    double getSampleRate() const { return sampleRate; }
    int getChannels() const { return channels; }
    float getNyquist() const { return nyquist; }
    float getInverseNyquist() const { return inverseNyquist; }
    unsigned long getRampSamples() const { return rampSamples; }
    bool isClearRequested() const { return clearRequested.load(std::memory_order_acquire); }

    /** Written by the processor on the audio thread before each process() call. */
    MusicalContextStruct musicalContext;
    /** Written by the processor on the audio thread before each process() call. */
    TransportStateStruct transportState;

    /** Per parameter id: a buffer of the entry's bufferSize floats, or null. Written on the
        audio thread (and a knob writes 0 back from the message thread); polled by the
        message thread. Every access on either side is atomic (LiveValues); only drawing
        reads them, so a stale value is harmless. */
    std::vector<float*> feedbackBuffers;
    /** Per parameter id: one heap byte, set when the modulated value is being shown. Same
        threads as feedbackBuffers. */
    std::vector<bool*> feedbackFlags;
    /** Written by the editor (message thread), read on the audio thread. */
    std::atomic<bool> uiFeedbackEnabled { true };

    DSPKernel(const DSPKernel&) = delete;
    DSPKernel& operator=(const DSPKernel&) = delete;

protected:
    /** Output channel pointers of the current call (MidiKernel::setBuffers). [audio thread] */
    BufferList* outputBuffers = nullptr;
    float inverseNyquist = 0.0f;
    float nyquist = 0.0f;
    /** Ramp length in samples; set by init() (set-up), read by any thread that starts a ramp. */
    std::atomic<unsigned long> rampSamples { 0 };
    double sampleRate = 44100.0;
    int channels = 2;
    /** Owned. */
    ParameterList* parameters = nullptr;
    bool parametersAlloc = false;
    bool parametersInit = false;
    /** Set by requestClear/randomize on any thread, consumed (exchanged) by process(). */
    std::atomic<bool> clearRequested { false };

private:
    /** [any thread] The DSP parameter at id; null for a UI-only entry, an empty slot or an
        id beyond the table, so that no request or read ever throws on the audio path. */
    Parameter* findParameter(unsigned long id) const;
    void deliverPendingUpdates();

    // Per parameter id: the last immediate value waiting for updateParameter, packed as the
    // float's bits plus a pending bit. Written (store) by the requesting thread, taken
    // (fetch_and) by the audio thread in process(). Sized by allocParameters, never resized.
    std::vector<std::atomic<std::uint64_t>> pendingUpdates;

    // Per parameter id: the DSP parameter, or null for a UI-only entry. Filled by
    // allocParameters, only read afterwards (from any thread): host automation looks its
    // parameters up many times per block.
    std::vector<Parameter*> dspParametersById;
};
