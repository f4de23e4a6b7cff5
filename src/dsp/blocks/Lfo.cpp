/*
 * Produces low-frequency modulation per voice. Outside tempo-synced playback, voice 0's pass runs
 * computePhases, which advances a 64-bit phase accumulator, steps the random generator and leaves
 * the block's phases in phaseStore. Later voices read that block and add their offset, then every
 * voice passes through applyShape, applyDepth and the optional smoother. Synced playback instead
 * derives each sample from the beat position that processContext stored, so processContext runs
 * first in a block.
 */
#include "dsp/blocks/Lfo.h"

#include "dsp/blocks/BiquadFilter.h"
#include "dsp/maths/CpuDispatch.h"
#include "dsp/maths/DSPMath.h"
#include "dsp/kernel/MusicalContextStruct.h"
#include "dsp/maths/SignalProcessing.h"
#include "dsp/kernel/TransportStateStruct.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
/** std::trunc in selects only, so that the loops using it vectorise on every target: the
    nearest whole number of |x| (below 2^23) moved toward zero; larger values are whole
    already; NaN stays NaN. */
inline float truncated(float x)
{
    const float magnitude = std::fabs(x);
    float r = (magnitude + 8388608.0f) - 8388608.0f;
    // Adding and removing 2^23 rounds the magnitude to a whole number; under round-to-nearest 2.7
    // becomes 3, and this line brings it back to 2.
    r -= r > magnitude ? 1.0f : 0.0f;
    r = magnitude < 8388608.0f ? r : magnitude;
    return std::copysign(r, x);
}
} // namespace

Lfo::Lfo()
    : phaseStore(maxFrames, 0.0f),
      depthWork(maxFrames, 0.0f),
      smoother(std::make_unique<BiquadFilter>(BiquadFilterType::LowPass, 1, 1))
{
}

Lfo::~Lfo() = default;

void Lfo::init(int voices, double newSampleRate)
{
    ProcessBlock::init(voices, newSampleRate);
    clear();
    smoother->init(voices, newSampleRate);
    smoother->setBlockSize(maxFrames);
}

void Lfo::clear()
{
    phase = 0.0f;
    phaseAccumulator = 0;
}

void Lfo::processContext(const MusicalContextStruct& context, const TransportStateStruct& transport,
                         unsigned long frames)
{
    tempo = static_cast<float>(context.tempo);
    // A host's odd numerator (NaN, huge) must not make the conversion undefined.
    const double numerator = context.timeSignatureNumerator;
    // A NaN numerator, or one of 1e9 or more in size, falls back to 4 instead of an undefined
    // conversion.
    barNumerator = std::fabs(numerator) < 1.0e9 ? static_cast<std::int64_t>(numerator) : 4;
    // Frames become beats as seconds over seconds per beat: at 120 BPM and 44100 Hz, 441 frames
    // are 0.01 / 0.5 = 0.02 beats.
    beatPosition = static_cast<double>(barNumerator) + context.beatPosition
                   + static_cast<double>(frames) * (1.0 / sampleRate) / (60.0 / static_cast<double>(tempo));
    isPlaying = transport.isPlaying;
}

float Lfo::drawRandom()
{
    return 2.0f * DSPMath::randomUnit() - 1.0f;
}

TOLVEN_DSP_CLONES void Lfo::process(float* out, unsigned long n, unsigned long voice, LfoParameters parameters, const float* triggers)
{
    // Nothing to write: the next phase would be taken from before the block.
    if (n == 0)
        return;
    n = std::min(n, maxFrames);
    const float o0 = parameters.phaseOffset != nullptr ? parameters.phaseOffset[0] : 0.0f;

    // Synced mode with the transport stopped takes the phase path, which still takes its period
    // from the tempo.
    if (mode == TempoSynced && isPlaying)
    {
        processSynced(out, n, voice, parameters, o0);
    }
    else
    {
        // A first offset of zero or more shifts every voice but 0; a negative one shifts only
        // voice 0.
        const bool shifted = parameters.phaseOffset != nullptr && ((o0 >= 0.0f && voice != 0) || (o0 < 0.0f && voice == 0));
        if (voice == 0)
            computePhases(out, n, parameters, triggers, o0);
        // Other voices read phaseStore, which voice 0 filled, so voice 0 must run earlier in the
        // block with the same n.
        const float* phases = voice == 0 ? out : phaseStore.data();
        if (shifted)
        {
            // Offset, fractional part and, for the sine, its argument in one pass over the
            // stored phases.
            const float* offset = parameters.phaseOffset;
            const bool sine = waveform == Sine;
            for (unsigned long i = 0; i < n; ++i)
            {
                // The added 1 keeps x positive for offsets down to -1, so x minus its truncation
                // is the fraction: phase 0.25 with offset -0.5 gives 0.75.
                const float x = (phases[i] + offset[i]) + 1.0f;
                const float shiftedPhase = x - truncated(x);
                out[i] = sine ? shiftedPhase * 6.2831855f - 1.5707964f : shiftedPhase;
            }
            if (sine)
                SignalProcessing::sin(out, out, n);
            else
                applyShape(out, n, voice);
        }
        else
        {
            if (phases != out)
                std::copy(phases, phases + n, out);
            applyShape(out, n, voice);
        }
    }

    applyDepth(out, n, parameters);

    if (smoothing && voice < static_cast<unsigned long>(std::max(channels, 0)))
        smoother->processFilter(out, n, voice, 100.0f, -3.0f, 0.0f);
}

const float* Lfo::advancePhases(unsigned long n, const LfoParameters& parameters, const float* triggers)
{
    n = std::min(n, maxFrames);
    // computePhases writes straight into phaseStore here; with n = 0 the stored block comes back
    // unchanged.
    if (n > 0)
        computePhases(phaseStore.data(), n, parameters, triggers,
                      parameters.phaseOffset != nullptr ? parameters.phaseOffset[0] : 0.0f);
    return phaseStore.data();
}

void Lfo::processSynced(float* out, unsigned long n, unsigned long voice, const LfoParameters& parameters, float o0)
{
    // v is the cycle in beats; Random draws once per cycle below, so halving v gives a new value
    // every half cycle.
    float v = syncRatio * beatsPerUnit;
    if (waveform == Random)
        v *= 0.5f;
    // Beats per sample: 120 BPM at 48000 Hz gives 2 / 48000, about 4.17e-5.
    const float b = static_cast<float>(1.0 / (60.0 / static_cast<double>(tempo)) / sampleRate);
    const float start = static_cast<float>(beatPosition) - static_cast<float>(barNumerator);
    float shift = 0.0f;
    // The shift delays voice 1 for a first offset of zero or more, and voice 0 for a negative one;
    // other voices are not shifted here.
    if (o0 >= 0.0f && voice == 1)
        shift = o0 * v;
    else if (o0 < 0.0f && voice == 0)
        shift = -o0 * v;

    for (unsigned long i = 0; i < n; ++i)
    {
        const float position = static_cast<float>(i) * b + start - shift;
        const float offset = parameters.syncOffset != nullptr ? parameters.syncOffset[i] : 0.0f;
        const float d = std::fmod(offset / 100.0f * v + position, v);
        const float x = d / v;
        switch (waveform)
        {
            case Sine: out[i] = std::sin(6.2831855f * x); break;
            case Triangle:
            {
                // The quarter-cycle shift starts the triangle at 0: x = 0 gives f = 0.25 and
                // output 0, and x = 0.25 gives f = 0.5 and output 1.
                float f = std::fmod(x + 0.25f, 1.0f);
                if (f > 0.5f)
                    f = 1.0f - f;
                out[i] = 4.0f * std::min(f, 1.0f - f) - 1.0f;
                break;
            }
            case SawUp: out[i] = 2.0f * x - 1.0f; break;
            case SawDown: out[i] = 2.0f * (1.0f - x) - 1.0f; break;
            case Square: out[i] = d <= v * 0.5f ? 1.0f : -1.0f; break;
            case Random:
            {
                if (voice > 1)
                {
                    out[i] = 0.0f;
                    break;
                }
                // The gate opens in the second half of a cycle, and a value is taken on the first
                // sample of the next first half.
                if (d > v * 0.5f)
                {
                    holdGate[voice] = true;
                }
                else if (holdGate[voice])
                {
                    holdGate[voice] = false;
                    // With two or more channels the delayed voice copies the other voice's held
                    // value, so both show one sequence offset in time.
                    const bool copies = channels >= 2 && ((o0 >= 0.0f && voice == 1) || (o0 < 0.0f && voice == 0));
                    holdValue[voice] = copies ? holdValue[1 - voice] : drawRandom();
                }
                out[i] = holdValue[voice];
                break;
            }
            default: out[i] = 0.0f; break;
        }
    }
}

TOLVEN_DSP_WIDE_CLONES void Lfo::computePhases(float* out, unsigned long n, const LfoParameters& parameters, const float* triggers, float o0)
{
    float periodMs;
    if (mode == TempoSynced)
    {
        // Milliseconds per beat times beats per cycle: 120 BPM, ratio 1 and 4 beats per unit give
        // 500 × 4 = 2000 ms.
        periodMs = 60.0f / tempo * 1000.0f * syncRatio * beatsPerUnit;
    }
    else
    {
        float rate = parameters.rate != nullptr ? parameters.rate[0] : minRate;
        rate = rate >= minRate ? (rate <= 80.0f ? rate : 80.0f) : minRate; // NaN gives minRate
        periodMs = 1000.0f / rate;
    }

    // The random generator steps only here, in the phase pass.
    if (randomEnabled)
        stepRandom(n, periodMs, triggers, parameters.phaseOffset != nullptr, o0);

    // The phase runs on a 64-bit fixed-point accumulator (2^64 = one cycle): integer sums are
    // exact, so the phases do not depend on how the audio is cut into blocks and do not drift.
    double step = periodMs > 0.0f ? (1.0 / (static_cast<double>(periodMs) * 0.001)) / sampleRate : 0.0;
    // An infinite, NaN or huge step becomes 0, and only the fraction counts, since whole cycles
    // vanish in the 2^64 wrap. 1 Hz at 48000 Hz is about 2.08e-5 cycles per sample, an increment
    // near 3.84e14.
    if (!(step >= 0.0 && step < 1.0e9))
        step = 0.0;
    step -= std::floor(step);
    const double scaled = std::ldexp(step, 64);
    const std::uint64_t increment = scaled < 18446744073709551616.0 ? static_cast<std::uint64_t>(scaled) : 0;

    std::uint64_t accumulator = phaseAccumulator;
    if (mode == Retriggered && triggers != nullptr)
    {
        for (unsigned long i = 0; i < n; ++i)
        {
            // The reset comes before the read, so the triggered sample itself is at phase 0.
            if (triggers[i] != 0.0f)
                accumulator = 0;
            out[i] = phaseToFloat(accumulator);
            accumulator += increment;
        }
    }
    else
    {
        // Eight accumulators a step apart, moved on by eight steps: the same integer sums.
        using Long8 = std::uint64_t __attribute__((vector_size(64)));
        using Int8 = std::int32_t __attribute__((vector_size(32)));
        using Float8 = float __attribute__((vector_size(32)));
        Long8 lanes = { accumulator,
                        accumulator + increment,
                        accumulator + 2 * increment,
                        accumulator + 3 * increment,
                        accumulator + 4 * increment,
                        accumulator + 5 * increment,
                        accumulator + 6 * increment,
                        accumulator + 7 * increment };
        unsigned long i = 0;
        for (; i + 8 <= n; i += 8)
        {
            // Shifting by 41 leaves 23 bits that fit an int32 and a float exactly, giving
            // phaseToFloat for eight lanes at once.
            const Float8 phases = __builtin_convertvector(__builtin_convertvector(lanes >> 41, Int8), Float8)
                                  * 1.1920928955078125e-7f;
            std::memcpy(out + i, &phases, sizeof phases);
            lanes += 8 * increment;
        }
        // The scalar accumulator catches up by the i steps the lanes took, with the same
        // modulo-2^64 wrap.
        accumulator += i * increment;
        for (; i < n; ++i)
        {
            out[i] = phaseToFloat(accumulator);
            accumulator += increment;
        }
    }
    phaseAccumulator = accumulator;
    phase = phaseToFloat(accumulator);
    // Voice 0 writes into out, so its block is copied for the other voices.
    if (out != phaseStore.data())
        std::copy(out, out + n, phaseStore.begin());
}

void Lfo::stepRandom(unsigned long n, float periodMs, const float* triggers, bool hasOffset, float o0)
{
    // Times are in milliseconds; the initial randomElapsed of 99999 makes the first sample draw at
    // once.
    const float half = periodMs * 0.5f;
    const float elapsedStep = static_cast<float>(1000.0 / sampleRate);
    for (unsigned long i = 0; i < n; ++i)
    {
        if (mode == Retriggered && triggers != nullptr && triggers[i] > 0.0f)
            randomElapsed = half;
        randomElapsed += elapsedStep;
        if (!hasOffset)
        {
            if (randomElapsed >= half)
            {
                randomElapsed -= half;
                randomCurrent = randomTarget = drawRandom();
            }
        }
        else if (o0 == 0.0f && randomCurrent != randomTarget)
        {
            randomCurrent = randomTarget = drawRandom();
        }
        else if (o0 > 0.0f)
        {
            // With a positive offset, current (shown by voice 0) redraws each half period, and
            // target (shown by the other voices) catches up o0 periods later.
            if (randomElapsed >= o0 * periodMs)
                randomTarget = randomCurrent;
            if (randomElapsed >= half)
            {
                randomElapsed -= half;
                randomCurrent = drawRandom();
            }
        }
        else
        {
            // A negative offset swaps the roles: target leads, and current follows after -o0
            // periods.
            if (randomElapsed >= -o0 * periodMs)
                randomCurrent = randomTarget;
            if (randomElapsed >= half)
            {
                randomTarget = drawRandom();
                randomElapsed -= half;
            }
        }
    }
}

void Lfo::applyShape(float* out, unsigned long n, unsigned long voice)
{
    switch (waveform)
    {
        case Sine:
            // Phase 0 maps to sin(-π/2) = -1, and phase 0.5 maps to +1.
            SignalProcessing::mul_s_add_s(out, 6.2831855f, -1.5707964f, out, n);
            SignalProcessing::sin(out, out, n);
            break;
        case Triangle:
            for (unsigned long i = 0; i < n; ++i)
                out[i] = 4.0f * std::min(out[i], 1.0f - out[i]) - 1.0f;
            break;
        case SawUp: SignalProcessing::mul_s_add_s(out, 2.0f, -1.0f, out, n); break;
        case SawDown: SignalProcessing::mul_s_add_s(out, -2.0f, 1.0f, out, n); break;
        case Square:
            SignalProcessing::limit(out, 0.5f, 1.0f, out, n);
            SignalProcessing::mul_s(out, -1.0f, out, n);
            break;
        case Random: SignalProcessing::fill(out, voice == 0 ? randomCurrent : randomTarget, n); break;
        default: SignalProcessing::clear(out, n); break;
    }
}

void Lfo::applyDepth(float* out, unsigned long n, const LfoParameters& parameters)
{
    // A depth of 1 (no depth input) leaves the values exactly as they are.
    if (parameters.depth == nullptr)
        return;
    float* depth = depthWork.data();
    // Percent becomes a factor, squared when squareDepth is on: 50 % gives 0.5, then 0.25.
    SignalProcessing::mul_s(parameters.depth, 0.01f, depth, n);
    if (squareDepth)
        SignalProcessing::powTwo(depth, n);
    SignalProcessing::mul(out, depth, out, n);
}
