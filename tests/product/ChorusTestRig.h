#pragma once

#include "dsp/kernel/BufferList.h"
#include "product/ChorusDSPKernel.h"
#include "product/ChorusParameterList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

/** A chorus kernel set up for stereo processing of whole signals in blocks. */
struct ChorusTestRig
{
    using Id = ChorusParameterList::Id;
    using Stereo = std::array<std::vector<float>, 2>;

    /** Parameters given here apply at once (before activation there is no ramp). */
    explicit ChorusTestRig(double rate = 48000.0, std::vector<std::pair<unsigned long, float>> settings = {})
        : kernel(std::make_unique<ChorusDSPKernel>())
    {
        for (const auto& [id, value] : settings)
            kernel->setParameter(id, value);
        kernel->init(2, rate);
        kernel->setup();
    }

    /** One call of n frames; in and out may be the same memory. */
    void processBlock(float* inL, float* inR, float* outL, float* outR, unsigned long n)
    {
        input.channels[0] = inL;
        input.channels[1] = inR;
        output.channels[0] = outL;
        output.channels[1] = outR;
        kernel->setBuffers(inputs, outputs);
        kernel->process(n, 0, 0);
    }

    /** The whole signal in blocks of blockSize; in place when asked. */
    Stereo run(const Stereo& in, unsigned long blockSize, bool inPlace = false)
    {
        Stereo out = in;
        Stereo source = in;
        const unsigned long total = in[0].size();
        for (unsigned long pos = 0; pos < total; pos += blockSize)
        {
            const unsigned long n = std::min(blockSize, total - pos);
            float* l = out[0].data() + pos;
            float* r = out[1].data() + pos;
            if (inPlace)
                processBlock(l, r, l, r, n);
            else
                processBlock(source[0].data() + pos, source[1].data() + pos, l, r, n);
        }
        return out;
    }

    static Stereo noise(unsigned long frames, std::uint32_t seed = 1)
    {
        Stereo s { std::vector<float>(frames), std::vector<float>(frames) };
        std::uint32_t state = seed;
        for (auto& channel : s)
            for (float& x : channel)
            {
                state = state * 1664525u + 1013904223u;
                x = static_cast<float>(static_cast<std::int32_t>(state)) * 2.3283064e-10f; // -0.5..0.5
            }
        return s;
    }

    static Stereo silence(unsigned long frames)
    {
        return { std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f) };
    }

    std::unique_ptr<ChorusDSPKernel> kernel;
    BufferList input;
    BufferList output;
    std::vector<BufferList*> inputs { &input };
    std::vector<BufferList*> outputs { &output };
};
