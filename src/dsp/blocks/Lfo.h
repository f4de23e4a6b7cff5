#pragma once

#include "dsp/blocks/ProcessBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

class BiquadFilter;
struct MusicalContextStruct;
struct TransportStateStruct;

/**
    Low-frequency oscillator for a set of voices that share one phase: voice 0 advances the
    phase and stores its phase block, every other voice copies that block and adds its own
    phase offset, so the voices stay locked with fixed phase differences. Free-running at a
    rate in Hz, locked to the host's tempo, or restarted by trigger samples; six waveforms,
    a random generator and an optional 100 Hz smoothing filter.

    [audio thread]; init() runs while the audio is stopped.
*/
class Lfo : public ProcessBlock
{
public:
    enum Waveform
    {
        Sine = 0,
        Triangle = 1,
        SawUp = 2,
        SawDown = 3,
        Square = 4,
        Random = 5
    };

    enum Mode
    {
        FreeRunning = 0,
        TempoSynced = 1,
        Retriggered = 2
    };

    /** Each pointer may be null. rate: Hz, only the first value is read. syncOffset: percent
        of a cycle (synced mode). phaseOffset: cycles per sample; its first value decides
        which voices it applies to. depth: percent per sample. */
    struct LfoParameters
    {
        float* rate = nullptr;
        float* syncOffset = nullptr;
        float* phaseOffset = nullptr;
        float* depth = nullptr;
    };

    Lfo();
    ~Lfo() override;

    /** The channel count is the number of voices; resets the phase and the smoother. */
    void init(int voices, double newSampleRate) override;

    /** Phase back to 0. */
    void clear() override;

    /** Takes the host's tempo and position for the synced mode. */
    void processContext(const MusicalContextStruct& context, const TransportStateStruct& transport,
                        unsigned long frames);

    /** Writes n values (at most 4096; n = 0 does nothing) for one voice. Within a block,
        voice 0 goes first and every voice uses the same n. triggers may be null. */
    void process(float* out, unsigned long n, unsigned long voice, LfoParameters parameters, const float* triggers);

    /** The phase path's step of voice 0 alone, for a caller that shapes its voices itself:
        advances the shared phase by n samples (at most 4096) exactly as process() for voice 0
        does and returns the stored phase block (0 <= phase < 1), valid until the next call.
        Free-running or retriggered modes (p.rate must be set when free-running); triggers
        may be null. */
    const float* advancePhases(unsigned long n, const LfoParameters& parameters, const float* triggers);

    void setWaveform(int newWaveform) { waveform = newWaveform; }
    int getWaveform() const { return waveform; }
    void setMode(int newMode) { mode = newMode; }
    int getMode() const { return mode; }
    void setSmoothing(bool on) { smoothing = on; }
    void setSquareDepth(bool on) { squareDepth = on; }
    void setRandomEnabled(bool on) { randomEnabled = on; }
    void setMinRate(float rate) { minRate = rate; }
    void setTempo(float beatsPerMinute) { tempo = beatsPerMinute; }
    void setSyncRatio(float ratio) { syncRatio = ratio; }
    void setBeatsPerUnit(float beats) { beatsPerUnit = beats; }
    /** Phase at the start of the next block, 0 <= phase < 1. */
    float getPhase() const { return phase; }

private:
    void processSynced(float* out, unsigned long n, unsigned long voice, const LfoParameters& parameters, float o0);
    void computePhases(float* out, unsigned long n, const LfoParameters& parameters, const float* triggers, float o0);
    void stepRandom(unsigned long n, float periodMs, const float* triggers, bool hasOffset, float o0);
    void applyShape(float* out, unsigned long n, unsigned long voice);
    void applyDepth(float* out, unsigned long n, const LfoParameters& parameters);
    static float drawRandom();
    /** The top 23 bits of the accumulator: exact in float, always below 1, and still exact
        after adding 1, so that a voice shifted by an offset of 0 (x + 0 + 1, then the
        fractional part) keeps voice 0's phase bit for bit. */
    static float phaseToFloat(std::uint64_t accumulator)
    {
        return static_cast<float>(accumulator >> 41) * 1.1920928955078125e-7f;
    }

    float phase = 0.0f;
    std::uint64_t phaseAccumulator = 0;
    std::vector<float> phaseStore;
    std::vector<float> depthWork;
    float randomElapsed = 99999.0f;
    float randomCurrent = 0.0f;
    float randomTarget = 0.0f;
    double beatPosition = 0.0;
    bool holdGate[2] = { false, false };
    float holdValue[2] = { 0.0f, 0.0f };
    bool isPlaying = false;
    float tempo = 120.0f;
    float beatsPerUnit = 4.0f;
    float syncRatio = 1.0f;
    std::int64_t barNumerator = 4;
    std::unique_ptr<BiquadFilter> smoother;
    int waveform = Sine;
    int mode = FreeRunning;
    bool smoothing = false;
    bool squareDepth = true;
    bool randomEnabled = true;
    float minRate = 0.01f;
};
