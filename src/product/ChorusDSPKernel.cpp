#include "product/ChorusDSPKernel.h"

#include "dsp/blocks/BiquadFilter.h"
#include "dsp/kernel/BufferList.h"
#include "dsp/maths/CpuDispatch.h"
#include "dsp/blocks/DelayLine.h"
#include "dsp/blocks/DelayRead.h"
#include "dsp/blocks/DelayWrite.h"
#include "dsp/maths/DSPMath.h"
#include "dsp/blocks/DryWet.h"
#include "dsp/blocks/Gain.h"
#include "dsp/blocks/Lfo.h"
#include "dsp/parameters/ParameterBufferList.h"
#include "dsp/maths/ScopedFlushDenormals.h"
#include "dsp/maths/SignalProcessing.h"
#include "product/ChorusParameterList.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
using Id = ChorusParameterList::Id;

/** Non-finite input must never reach the filter history or the rings. */
inline float finiteOrZero(float x)
{
    return std::fabs(x) <= FLT_MAX ? x : 0.0f;
}

/** A ramp block is monotonic from its first to its last value, so equal ends mean a constant block. */
inline bool isConstant(const float* block, unsigned long n)
{
    return block[0] == block[n - 1];
}

enum Buffers
{
    inputCopyBuffers = 0,
    lineBufferStart = 2,
    phase = 18,
    gains = 19,
    silence = 20,
    bufferCount = 21
};
} // namespace

ChorusDSPKernel::ChorusDSPKernel()
    : bufferList(std::make_unique<ParameterBufferList>()),
      inputFilter(std::make_unique<BiquadFilter>(BiquadFilterType::LowShelf, 1, 1)),
      lfo(std::make_unique<Lfo>()),
      dryWet(std::make_unique<TolvenDSP::DryWet>()),
      storage(static_cast<size_t>(bufferCount) * maxFrames, 0.0f)
{
    for (auto& line : delayLines)
        line = std::make_unique<DelayLine>(38.0f);

    lfo->setWaveform(Lfo::Sine);
    lfo->setMode(Lfo::FreeRunning);
    lfo->setSmoothing(false);
    lfo->setSquareDepth(true);
    lfo->setRandomEnabled(true);
    lfo->setMinRate(0.01f);
    lfo->setTempo(120.0f);
    dryWet->setEqualPower(true);
    dryWet->setUseExponent(true);

    float* base = storage.data();
    for (int c = 0; c < maxChannels; ++c)
        inputCopies[c] = base + (inputCopyBuffers + c) * maxFrames;
    for (int k = 0; k < 16; ++k)
        lineBuffers[k] = base + (lineBufferStart + k) * maxFrames;
    phaseBuffer = base + phase * maxFrames;
    gainFactors = base + gains * maxFrames;

    allocParameters(new ChorusParameterList(), bufferList.get());
    SignalProcessing::init();
    initParameters();

    // Usable before the first activation too (44.1 kHz stereo placeholders): process() never
    // meets a missing ring.
    setup();
}

ChorusDSPKernel::~ChorusDSPKernel() = default;

void ChorusDSPKernel::clear() {}

float ChorusDSPKernel::getFineTunedRandomize(std::map<int, float>, int id, float value)
{
    switch (id)
    {
        case Id::DryWet: return 20.0f + 80.0f * DSPMath::randomUnit();
        case Id::InputFilterResonance: return -6.0f + 12.0f * DSPMath::randomUnit();
        case Id::InputFilterFrequency: return 20.0f + 1980.0f * DSPMath::randomUnit();
        case Id::EqualDepths: return 0.0f;
        default: return value;
    }
}

void ChorusDSPKernel::updateParameter(unsigned long id, float value)
{
    switch (id)
    {
        case Id::InputFilterType:
            requestedHighPass.store(std::round(value) != 0.0f, std::memory_order_relaxed);
            break;
        case Id::DelayLineCount:
        {
            // The count indexes the four lines and divides the sum: never outside 1..4 (NaN gives 4).
            const float lines = std::round(value);
            int count = maxLines; // also for NaN and above 4
            if (lines < 1.0f)
                count = 1;
            else if (lines <= static_cast<float>(maxLines))
                count = static_cast<int>(lines);
            requestedLines.store(count, std::memory_order_relaxed);
            break;
        }
        case Id::EqualDepths: requestedEqualDepths.store(value == 1.0f, std::memory_order_relaxed); break;
        default: break;
    }
}

void ChorusDSPKernel::setup()
{
    inputFilter->init(channels, sampleRate);
    dryWet->init(channels, sampleRate);
    for (auto& line : delayLines)
        line->init(channels, sampleRate);

    lfo->init(getActiveLines() * channels, sampleRate);
    lfo->setRandomEnabled(false);
    lfo->clear();

    inputFilter->clear();
    inputFilter->setBlockSize(maxFrames);

    dryWet->setUseExponent(false);
}

void ChorusDSPKernel::process(unsigned long frames, unsigned long offset, long bus)
{
    // Nothing to do, and the LFO must not take its next phase from before an empty block.
    if (frames == 0)
        return;

    const ScopedFlushDenormals flushDenormals;

    const BufferList* input = inputs.empty() ? nullptr : inputs[0];
    const BufferList* output = outputs.empty() ? nullptr : outputs[0];
    const int channelCount = std::clamp(channels, 0, maxChannels);
    float* const silent = storage.data() + silence * maxFrames;

    for (unsigned long done = 0; done < frames;)
    {
        const unsigned long n = std::min(frames - done, maxFrames);
        float* in[maxChannels] = {};
        float* out[maxChannels] = {};
        for (int c = 0; c < channelCount; ++c)
        {
            float* source = input != nullptr ? (*input)[static_cast<size_t>(c)] : nullptr;
            float* destination = output != nullptr ? (*output)[static_cast<size_t>(c)] : nullptr;
            in[c] = source != nullptr ? source + done : silent;
            out[c] = destination != nullptr ? destination + done : nullptr;
        }
        processRun(in, out, channelCount, n, offset, bus);
        done += n;
    }
}

void ChorusDSPKernel::processRun(float* const* in, float* const* out, int channelCount, unsigned long n,
                                 unsigned long offset, long bus)
{
    DSPKernel::process(n, offset, bus);

    // The immediate values hold for the whole block.
    activeLines = std::clamp(requestedLines.load(std::memory_order_relaxed), 1, maxLines);
    equalDepths = requestedEqualDepths.load(std::memory_order_relaxed);
    inputFilter->setType(requestedHighPass.load(std::memory_order_relaxed) ? BiquadFilterType::HighPass
                                                                          : BiquadFilterType::LowShelf);

    parameters->checkOutBuffers(n, bufferList.get());

    prepareInput(in, channelCount, n);
    prepareDelayTimes(channelCount, n);
    runDelayLines(channelCount, n);
    mixOutput(in, out, channelCount, n);
}

TOLVEN_DSP_CLONES void ChorusDSPKernel::prepareInput(float* const* in, int channelCount, unsigned long n)
{
    ParameterBufferList& b = *bufferList;
    const float* gainBlock = b[Id::InputGain];
    const float* resonance = b[Id::InputFilterResonance];

    // The filter takes its coefficients once per call, from the block's first frequency and
    // resonance, so only the first cutoff is needed. The frequency ramps as a note number.
    float cutoff = b[Id::InputFilterFrequency][0] * DSPMath::nepersPerNote;
    SignalProcessing::exp(&cutoff, &cutoff, 1);
    cutoff *= DSPMath::noteZeroHertz;
    SignalProcessing::clip(&cutoff, 20.0f, static_cast<float>(sampleRate / 2.1), &cutoff, 1);

    // One set of gain factors serves both channels.
    const bool constantGain = isConstant(gainBlock, n);
    float gainFactor = 0.0f;
    if (constantGain)
        Gain::factorsFromDecibels(gainBlock, &gainFactor, 1);
    else
        Gain::factorsFromDecibels(gainBlock, gainFactors, n);

    for (int c = 0; c < channelCount; ++c)
    {
        float* x = inputCopies[c];
        const float* source = in[c];
        if (constantGain)
            for (unsigned long i = 0; i < n; ++i)
                x[i] = finiteOrZero(source[i]) * gainFactor;
        else
            for (unsigned long i = 0; i < n; ++i)
                x[i] = finiteOrZero(source[i]) * gainFactors[i];
    }
    inputFilter->processFilterChannels(inputCopies, channelCount, n, cutoff, resonance[0], 0.0f);
}

TOLVEN_DSP_CLONES void ChorusDSPKernel::prepareDelayTimes(int channelCount, unsigned long n)
{
    ParameterBufferList& b = *bufferList;
    float* rate = b[Id::ModulationRate];
    const float* linesOffset = b[Id::DelayLinesOffset];
    const float* width = b[Id::StereoWidth];
    const float* delayTime = b[Id::DelayTime];
    const float* depthLeft = b[Id::ModulationDepthLeft];
    const float* depthRight = equalDepths ? depthLeft : b[Id::ModulationDepthRight];
    const float rateInSamples = static_cast<float>(sampleRate);

    Lfo::LfoParameters lfoParameters;
    lfoParameters.rate = rate;
    lfoParameters.phaseOffset = phaseBuffer;

    // Voice c + 2j of line j on channel c; voice 0 (channel 0, line 0) goes first and advances
    // the shared phase. The voices of inactive lines are not computed: nothing reads them and
    // only voice 0 moves the phase.
    for (int c = 0; c < channelCount; ++c)
    {
        const float* depth = c == 1 ? depthRight : depthLeft;
        const float stereoShift = static_cast<float>(c * 0.5);
        for (int j = 0; j < activeLines; ++j)
        {
            // Line j sits j / (2 activeLines) of a cycle from line 0, scaled by
            // DelayLinesOffset; StereoWidth moves the right channel by up to half a cycle.
            const float lineShift = static_cast<float>(j * 0.5 / activeLines);
            for (unsigned long i = 0; i < n; ++i)
                phaseBuffer[i] = linesOffset[i] * lineShift + width[i] * stereoShift;

            float* times = lineDelay(c, j);
            lfo->process(times, n, static_cast<unsigned long>(c + 2 * j), lfoParameters, nullptr);

            // DelayTime x (1 + 0.2 x depth / 100 x sine) ms, in samples.
            for (unsigned long i = 0; i < n; ++i)
            {
                const float swing = ((times[i] * depth[i]) * 0.01f) * 0.2f;
                const float milliseconds = delayTime[i] * swing + delayTime[i];
                times[i] = (milliseconds * 0.001f) * rateInSamples;
            }
        }
    }
}

TOLVEN_DSP_CLONES void ChorusDSPKernel::runDelayLines(int channelCount, unsigned long n)
{
    const float* feedback = (*bufferList)[Id::Feedback];
    float work[subBlockSize];

    // Each sub-block is read before it is written; with at most 64 samples per sub-block and
    // a delay of at least 129 samples no read reaches a sample that is not yet written.
    for (unsigned long pos = 0; pos < n; pos += subBlockSize)
    {
        const unsigned long length = std::min(subBlockSize, n - pos);
        for (int c = 0; c < channelCount; ++c)
        {
            const float* x = inputCopies[c] + pos;
            const float* fb = feedback + pos;
            for (int j = 0; j < activeLines; ++j)
            {
                DelayLine& line = *delayLines[j];
                DelayWrite* writer = line.getWriter(static_cast<unsigned long>(c));
                float* delayed = lineSignal(c, j) + pos;
                line.getReader(static_cast<unsigned long>(c))
                    ->processSamples(lineDelay(c, j) + pos, delayed, writer, static_cast<int>(length));
                // The lines are plain DelayLines: their hook before the feedback does nothing.
                for (unsigned long i = 0; i < length; ++i)
                    work[i] = delayed[i] * fb[i] + x[i];
                writer->write(work, length);
            }
        }
    }
}

TOLVEN_DSP_CLONES void ChorusDSPKernel::mixOutput(float* const* in, float* const* out, int channelCount, unsigned long n)
{
    const float* mix = (*bufferList)[Id::DryWet];
    const float compensation = static_cast<float>(1.0 / std::pow(static_cast<double>(activeLines), 0.75));

    const bool constantMix = isConstant(mix, n);
    dryWet->calculateGains(mix, constantMix ? 1 : n);
    const float* dry = dryWet->getDry();
    const float* wet = dryWet->getWet();
    const float dry0 = dry[0];
    const float wet0 = wet[0];

    for (int c = 0; c < channelCount; ++c)
    {
        for (int j = 0; j < activeLines; ++j)
            SignalProcessing::tanh(lineSignal(c, j), lineSignal(c, j), n);

        // The output is written last, so in and out may be the same memory.
        float* destination = out[c];
        if (destination == nullptr)
            continue;
        const float* source = in[c];
        const float* l0 = lineSignal(c, 0);
        const float* l1 = lineSignal(c, 1);
        const float* l2 = lineSignal(c, 2);
        const float* l3 = lineSignal(c, 3);
        const int lines = activeLines;
        for (unsigned long i = 0; i < n; ++i)
        {
            float sum = l0[i];
            if (lines > 1)
                sum += l1[i];
            if (lines > 2)
                sum += l2[i];
            if (lines > 3)
                sum += l3[i];
            sum *= compensation;
            const float d = constantMix ? dry0 : dry[i];
            const float w = constantMix ? wet0 : wet[i];
            destination[i] = source[i] * d + sum * w;
        }
    }
}
