/*
 * Runs the vectorised chorus kernel, through ChorusTestRig, and ChorusReferenceModel side by side
 * over the same stereo noise at 48 kHz, one block at a time, under four cases of settings and
 * block sizes. Both receive the same settings before init and, in ramping cases, the same new goal
 * for every rampable parameter before each block. Afterwards every output sample of the kernel
 * must be finite and within 1e-5 of the model's.
 */
#include "ChorusReferenceModel.h"
#include "ChorusTestRig.h"

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
using Id = ChorusParameterList::Id;
using Stereo = ChorusTestRig::Stereo;

/** The benchmark's input: noise from -0.5 to 0.5 on the left, its negative on the right. */
Stereo benchmarkInput(unsigned long frames)
{
    Stereo s { std::vector<float>(frames), std::vector<float>(frames) };
    std::uint32_t seed = 1;
    for (unsigned long i = 0; i < frames; ++i)
    {
        // A linear congruential step that wraps modulo 2^32 through unsigned overflow, with the
        // same constants and seed as ChorusTestRig::noise; here, though, the right channel is the
        // negated left rather than the next draw.
        seed = seed * 1664525u + 1013904223u;
        // Read as signed, the state spans the whole int32 range, which the factor scales into
        // -0.5..0.5.
        s[0][i] = static_cast<float>(static_cast<std::int32_t>(seed)) * 2.3283064e-10f;
        s[1][i] = -s[0][i];
    }
    return s;
}

struct Case
{
    const char* name;
    std::vector<std::pair<unsigned long, float>> settings;
    // Frames per process call; the last call of a run is shorter when the signal length is not a
    // multiple of it.
    unsigned long block;
    /** Before every block each rampable parameter gets a new goal, alternately low and high. */
    bool ramping;
};

// The vectorised kernel and the plain reference model on the same input: they agree within
// 1e-5 of full scale at every sample (the saturation is computed differently; the delay
// times, reads and feedback are the same arithmetic).
TEST(ChorusDSPKernel, AgreesWithThePlainReferenceModel)
{
    const unsigned long rampable[] = { Id::DryWet,        Id::InputGain,   Id::InputFilterResonance,
                                       Id::InputFilterFrequency, Id::DelayTime, Id::DelayLinesOffset,
                                       Id::StereoWidth,   Id::Feedback,    Id::ModulationRate,
                                       Id::ModulationDepthLeft,  Id::ModulationDepthRight };
    const Case cases[] = {
        { "defaults", {}, 512, false },
        { "every rampable parameter ramping", {}, 512, true },
        { "3 lines, own depths, feedback, high-pass, odd blocks",
          { { Id::DelayLineCount, 3.0f }, { Id::EqualDepths, 0.0f }, { Id::InputFilterType, 1.0f },
            { Id::ModulationDepthRight, 80.0f }, { Id::Feedback, 0.9f }, { Id::ModulationRate, 7.3f } },
          100, true },
        { "1 line, long blocks", { { Id::DelayLineCount, 1.0f }, { Id::DelayTime, 30.0f } }, 4096, false },
    };
    // 96000 frames are two seconds at 48 kHz: 187 blocks of 512 plus a last one of 256, exactly
    // 960 blocks of 100, or 23 blocks of 4096 plus one of 1792.
    const Stereo in = benchmarkInput(96000);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ChorusTestRig rig(48000.0, test.settings);
        ChorusReferenceModel reference;
        // Settings go in before init and setup, so they apply at once with no ramp, as the rig
        // does for the kernel.
        for (const auto& [id, value] : test.settings)
            reference.setParameter(id, value);
        reference.init(2, 48000.0);
        // setup is called again after init because it computes the ring size from the sample rate;
        // the constructor's call used the defaults.
        reference.setup();

        Stereo out = in;
        Stereo expected = in;
        // A separate source copy means neither the kernel nor the model ever processes in place.
        Stereo source = in;
        BufferList referenceIn, referenceOut;
        std::vector<BufferList*> referenceInputs { &referenceIn }, referenceOutputs { &referenceOut };
        bool up = false;
        for (unsigned long pos = 0; pos < in[0].size(); pos += test.block)
        {
            const unsigned long n = std::min(test.block, in[0].size() - pos);
            if (test.ramping)
            {
                // Toggled before use, so the first ramping block aims at 70% of each range and the
                // next at 30%.
                up = !up;
                for (unsigned long id : rampable)
                {
                    const Parameter* parameter = rig.kernel->getParameters()->getDSPParameter(static_cast<int>(id));
                    const float value = parameter->min + (parameter->max - parameter->min) * (up ? 0.7f : 0.3f);
                    rig.kernel->setParameter(id, value);
                    reference.setParameter(id, value);
                }
            }
            rig.processBlock(source[0].data() + pos, source[1].data() + pos, out[0].data() + pos, out[1].data() + pos, n);
            for (int c = 0; c < 2; ++c)
            {
                referenceIn.channels[c] = source[static_cast<size_t>(c)].data() + pos;
                referenceOut.channels[c] = expected[static_cast<size_t>(c)].data() + pos;
            }
            // The buffer pointers move with pos, so they are handed over again before every call.
            reference.setBuffers(referenceInputs, referenceOutputs);
            reference.process(n, 0, 0);
        }

        float largest = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (size_t i = 0; i < out[c].size(); ++i)
            {
                // ASSERT stops this case at the first non-finite sample, before it can turn the
                // difference into NaN.
                ASSERT_TRUE(std::isfinite(out[c][i])) << c << " " << i;
                largest = std::max(largest, std::fabs(out[c][i] - expected[c][i]));
            }
        EXPECT_LE(largest, 1.0e-5f);
    }
}
} // namespace
