#pragma once

#include "dsp/blocks/BiquadFilter.h"
#include "dsp/blocks/Gain.h"
#include "dsp/kernel/BufferList.h"
#include "dsp/kernel/FilterDSPKernel.h"
#include "dsp/maths/DSPMath.h"
#include "dsp/maths/SignalProcessing.h"
#include "dsp/parameters/ParameterBufferList.h"
#include "product/ChorusParameterList.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

/**
    The chorus written out plainly, one sample and one line at a time, as the reference that
    the vectorised kernel must reproduce: the same parameter table and ramps (the library's),
    the same input filter (the library's biquad) and the same scalar arithmetic in the same
    order for the LFO phases, the delay times, the third-order reads, the feedback and the
    mix. The sine and tanh are the vector maths' own (every lane computes the same, so one
    value at a time gives the same as a block).

    For tests only: slow, at most 2 channels, runs of at most 4096 frames per call.
*/
class ChorusReferenceModel : public FilterDSPKernel
{
public:
    using Id = ChorusParameterList::Id;

    ChorusReferenceModel() : filter(BiquadFilterType::LowShelf, 1, 1)
    {
        allocParameters(new ChorusParameterList(), &bufferList);
        initParameters();
        setup();
    }

    void clear() override {}

    void updateParameter(unsigned long id, float value) override
    {
        if (id == Id::InputFilterType)
            highPass = std::round(value) != 0.0f;
        else if (id == Id::DelayLineCount)
            lines = std::clamp(static_cast<int>(std::round(value)), 1, 4);
        else if (id == Id::EqualDepths)
            equalDepths = value == 1.0f;
    }

    void setup() override
    {
        filter.init(channels, sampleRate);
        filter.clear();
        filter.setBlockSize(4096);
        accumulator = 0;
        for (auto& channelLines : history)
            for (auto& line : channelLines)
                line.fill(0.0f);
        written = 0;
        // The ring of DelayWrite: (int)(38 ms x rate) rounded up to a multiple of 4, plus 64;
        // the longest delay leaves 68 samples of it.
        const int m = std::max(1, static_cast<int>(38.0f * static_cast<float>(sampleRate) * 0.001f));
        ringSize = (m + 3) / 4 * 4 + 64;
    }

    void process(unsigned long frames, unsigned long offset, long bus) override
    {
        DSPKernel::process(frames, offset, bus);
        filter.setType(highPass ? BiquadFilterType::HighPass : BiquadFilterType::LowShelf);
        parameters->checkOutBuffers(frames, &bufferList);
        const unsigned long n = frames;
        const BufferList& in = *inputs[0];
        const BufferList& out = *outputs[0];
        auto b = [&](unsigned long id) { return bufferList[id]; };

        // Input gain and filter.
        float cutoff = b(Id::InputFilterFrequency)[0] * DSPMath::nepersPerNote;
        SignalProcessing::exp(&cutoff, &cutoff, 1);
        cutoff *= DSPMath::noteZeroHertz;
        cutoff = std::clamp(cutoff, 20.0f, static_cast<float>(sampleRate / 2.1));
        std::vector<float> factors(n);
        Gain::factorsFromDecibels(b(Id::InputGain), factors.data(), n);
        float* x[2] = { inputs0[0].data(), inputs0[1].data() };
        for (int c = 0; c < 2; ++c)
            for (unsigned long i = 0; i < n; ++i)
                x[c][i] = (std::fabs(in[c][i]) <= FLT_MAX ? in[c][i] : 0.0f) * factors[i];
        for (int c = 0; c < 2; ++c)
            filter.processFilter(x[c], n, static_cast<unsigned long>(c), cutoff, b(Id::InputFilterResonance)[0], 0.0f);

        // The shared LFO phase: a 64-bit accumulator, one cycle = 2^64.
        float rate = b(Id::ModulationRate)[0];
        rate = rate >= 0.01f ? (rate <= 80.0f ? rate : 80.0f) : 0.01f;
        const float periodMs = 1000.0f / rate;
        double step = (1.0 / (static_cast<double>(periodMs) * 0.001)) / sampleRate;
        step -= std::floor(step);
        const auto increment = static_cast<std::uint64_t>(std::ldexp(step, 64));
        std::vector<float> phase(n);
        for (unsigned long i = 0; i < n; ++i)
            phase[i] = static_cast<float>((accumulator + i * increment) >> 41) * 1.1920928955078125e-7f;
        accumulator += n * increment;

        const float compensation = static_cast<float>(1.0 / std::pow(static_cast<double>(lines), 0.75));
        for (int c = 0; c < 2; ++c)
        {
            const float* depth = (c == 1 && !equalDepths) ? b(Id::ModulationDepthRight) : b(Id::ModulationDepthLeft);
            for (unsigned long i = 0; i < n; ++i)
            {
                const std::uint64_t t = written + i;
                float sum = 0.0f;
                for (int j = 0; j < lines; ++j)
                {
                    // The LFO voice of line j on channel c: line 0 of the left channel is the
                    // phase itself, every other voice is shifted.
                    const float shift = b(Id::DelayLinesOffset)[i] * static_cast<float>(j * 0.5 / lines)
                                        + b(Id::StereoWidth)[i] * static_cast<float>(c * 0.5);
                    float p = phase[i];
                    if (c != 0 || j != 0)
                    {
                        const float y = (p + shift) + 1.0f;
                        p = y - std::trunc(y);
                    }
                    float sine = p * 6.2831855f - 1.5707964f;
                    SignalProcessing::sin(&sine, &sine, 1);

                    const float delayTime = b(Id::DelayTime)[i];
                    const float swing = ((sine * depth[i]) * 0.01f) * 0.2f;
                    const float milliseconds = delayTime * swing + delayTime;
                    float d = (milliseconds * 0.001f) * static_cast<float>(sampleRate);
                    const float hi = std::max(64.0f, static_cast<float>(ringSize - 68));
                    d = d >= 64.0f ? (d <= hi ? d : hi) : 64.0f;
                    const auto k = static_cast<std::uint64_t>(d);
                    const float f = d - static_cast<float>(k);

                    // Third-order Lagrange between the samples k + 65 and k + 66 behind.
                    auto& ring = history[static_cast<size_t>(c)][static_cast<size_t>(j)];
                    auto at = [&](std::uint64_t back) {
                        return t >= back ? ring[(t - back) % ring.size()] : 0.0f;
                    };
                    const float y0 = at(k + 64);
                    const float y1 = at(k + 65);
                    const float y2 = at(k + 66);
                    const float y3 = at(k + 67);
                    const float a = f * -0.1666667f + 0.1666667f;
                    const float d21 = y2 - y1;
                    const float cc = (2.0f * y0 - 3.0f * y1) + y3;
                    const float e = (y3 - y0) - 3.0f * d21;
                    const float delayed = y1 + f * (d21 - a * (cc + f * e));

                    const float feedback = delayed * b(Id::Feedback)[i] + x[c][i];
                    ring[t % ring.size()] = std::isfinite(feedback) ? feedback : 0.0f;

                    float saturated = delayed;
                    SignalProcessing::tanh(&saturated, &saturated, 1);
                    sum = j == 0 ? saturated : sum + saturated;
                }
                sum *= compensation;

                const float mix = std::clamp(b(Id::DryWet)[i] * 0.01f, 0.0f, 1.0f);
                const float wet = std::clamp(mix * 2.0f, 0.0f, 1.0f);
                const float dry = std::clamp(mix * -2.0f + 2.0f, 0.0f, 1.0f);
                out[c][i] = in[c][i] * dry + sum * wet;
            }
        }
        written += n;
    }

private:
    ParameterBufferList bufferList;
    BiquadFilter filter;
    std::array<std::vector<float>, 2> inputs0 { std::vector<float>(4096), std::vector<float>(4096) };
    // Everything each line wrote, by sample number modulo 4096 (longer than any delay).
    std::array<std::array<std::array<float, 4096>, 4>, 2> history {};
    std::uint64_t written = 0;
    std::uint64_t accumulator = 0;
    int ringSize = 0;
    int lines = 4;
    bool equalDepths = true;
    bool highPass = false;
};
