#include "ChorusTestRig.h"

#include "dsp/blocks/BiquadFilter.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"
#include "product/ChorusLinePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace
{
using Id = ChorusParameterList::Id;
using Stereo = ChorusTestRig::Stereo;

void expectIdentical(const Stereo& a, const Stereo& b)
{
    for (int c = 0; c < 2; ++c)
    {
        ASSERT_EQ(a[c].size(), b[c].size());
        for (size_t i = 0; i < a[c].size(); ++i)
            ASSERT_EQ(a[c][i], b[c][i]) << "channel " << c << " sample " << i;
    }
}

TEST(ChorusDSPKernel, DryWetZeroGivesTheInputSampleForSample)
{
    ChorusTestRig rig(48000.0, { { Id::DryWet, 0.0f }, { Id::Feedback, 0.9f }, { Id::InputGain, 12.0f } });
    const Stereo in = ChorusTestRig::noise(10000);
    expectIdentical(rig.run(in, 512), in);
}

TEST(ChorusDSPKernel, SilenceInGivesExactSilenceOut)
{
    ChorusTestRig rig(48000.0, { { Id::Feedback, 0.98f }, { Id::DryWet, 100.0f }, { Id::ModulationDepthLeft, 100.0f },
                                 { Id::InputGain, 12.0f }, { Id::InputFilterResonance, 24.0f } });
    const Stereo out = rig.run(ChorusTestRig::silence(96000), 512);
    for (const auto& channel : out)
        for (float x : channel)
            ASSERT_EQ(x, 0.0f);
}

// With both depths and the feedback at 0, every active line delays by DelayTime plus 65
// samples (the delay is at least 64 samples) and carries the same signal y, so the wet sum
// is lines^0.25 x tanh(y). The input filter is a flat 0 dB shelf (within 1e-6).
TEST(ChorusDSPKernel, ZeroDepthsDelayAnImpulseByDelayTimePlus65Samples)
{
    struct Case
    {
        float lines;
        float delayMs;
        size_t delaySamples;
    };
    const Case cases[] = { { 1, 10, 480 + 65 }, { 2, 10, 480 + 65 }, { 3, 1, 64 + 65 }, { 4, 20, 960 + 65 },
                           { 4, 15, 720 + 65 } };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.lines << " lines, " << test.delayMs << " ms");
        ChorusTestRig rig(48000.0, { { Id::DryWet, 100.0f }, { Id::ModulationDepthLeft, 0.0f },
                                     { Id::ModulationDepthRight, 0.0f }, { Id::InputFilterResonance, 0.0f },
                                     { Id::DelayLineCount, test.lines }, { Id::DelayTime, test.delayMs } });
        Stereo in = ChorusTestRig::silence(4096);
        in[0][100] = 0.8f;
        in[1][300] = -0.5f;
        const Stereo out = rig.run(in, 512);
        const float gain = std::pow(test.lines, 0.25f);
        const size_t peaks[2] = { 100 + test.delaySamples, 300 + test.delaySamples };
        const float heights[2] = { gain * std::tanh(0.8f), gain * std::tanh(-0.5f) };
        for (int c = 0; c < 2; ++c)
            for (size_t i = 0; i < out[c].size(); ++i)
                ASSERT_NEAR(out[c][i], i == peaks[c] ? heights[c] : 0.0f, 1e-4f) << "channel " << c << " sample " << i;
    }
}

/** The delay in samples of each output sample, recovered from a slow linear ramp at the input
    (the interpolation is exact on it): D = t - 65 - atanh(out) / slope. The flat input filter
    still scales and delays the ramp a little; a run with both depths at 0 measures both, and
    the result is the modulation relative to that run plus DelayTime. */
std::array<std::vector<double>, 2> measuredDelays(std::vector<std::pair<unsigned long, float>> settings, size_t frames,
                                                  double delaySamples)
{
    constexpr double slope = 1.0e-5;
    // A flat shelf placed high: at 400 Hz its recursion would amplify float rounding of the
    // slow ramp several hundred times.
    settings.insert(settings.end(), { { Id::DryWet, 100.0f }, { Id::DelayLineCount, 1.0f }, { Id::Feedback, 0.0f },
                                      { Id::InputFilterResonance, 0.0f }, { Id::InputFilterFrequency, 12000.0f } });
    Stereo in = ChorusTestRig::silence(frames);
    for (size_t t = 0; t < frames; ++t)
        in[0][t] = in[1][t] = static_cast<float>(slope * static_cast<double>(t));
    auto delays = [&](const std::vector<std::pair<unsigned long, float>>& runSettings) {
        ChorusTestRig rig(48000.0, runSettings);
        const Stereo out = rig.run(in, 512);
        std::array<std::vector<double>, 2> d;
        for (int c = 0; c < 2; ++c)
            for (size_t t = 0; t < frames; ++t)
                d[c].push_back(static_cast<double>(t) - 65.0 - std::atanh(static_cast<double>(out[c][t])) / slope);
        return d;
    };
    auto still = settings;
    still.insert(still.end(), { { Id::ModulationDepthLeft, 0.0f }, { Id::ModulationDepthRight, 0.0f } });
    auto moving = delays(settings);
    const auto reference = delays(still);
    for (int c = 0; c < 2; ++c)
    {
        // reference = t - 65 - g (t - delaySamples - 65 - group delay): its slope gives g.
        const size_t t1 = frames / 4;
        const size_t t2 = frames - 1;
        const double g = 1.0 - (reference[c][t2] - reference[c][t1]) / static_cast<double>(t2 - t1);
        for (size_t t = 0; t < frames; ++t)
            moving[c][t] = delaySamples + (moving[c][t] - reference[c][t]) / g;
    }
    return moving;
}

// DelayTime x (1 + 0.2 x depth / 100 x sine); the sine starts at -1 on the left channel and
// StereoWidth moves the right channel's LFO by up to half a cycle.
TEST(ChorusDSPKernel, StereoWidthShiftsTheRightChannelsModulation)
{
    for (float width : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE(width);
        const auto delays = measuredDelays({ { Id::StereoWidth, width }, { Id::ModulationDepthLeft, 100.0f },
                                             { Id::DelayTime, 10.0f }, { Id::ModulationRate, 1.0f } },
                                           50000, 480.0);
        for (size_t t = 1000; t < 50000; t += 97)
        {
            const double cycle = static_cast<double>(t) / 48000.0;
            const double left = 480.0 * (1.0 + 0.2 * std::sin(2.0 * std::numbers::pi * cycle - std::numbers::pi / 2));
            const double right = 480.0
                                 * (1.0 + 0.2 * std::sin(2.0 * std::numbers::pi * (cycle + 0.5 * width)
                                                         - std::numbers::pi / 2));
            ASSERT_NEAR(delays[0][t], left, 0.02) << t;
            ASSERT_NEAR(delays[1][t], right, 0.02) << t;
        }
    }
}

// With StereoWidth 0 the right channel's voices sit where the left's do: the same input on
// both channels comes out the same, sample for sample; with DelayLinesOffset 0 so do the lines.
TEST(ChorusDSPKernel, StereoWidthZeroGivesIdenticalChannels)
{
    Stereo in = ChorusTestRig::noise(30000);
    in[1] = in[0];
    for (float lines : { 1.0f, 4.0f })
    {
        SCOPED_TRACE(lines);
        const Stereo out = ChorusTestRig(48000.0, { { Id::StereoWidth, 0.0f }, { Id::DelayLineCount, lines },
                                                    { Id::DelayLinesOffset, lines > 1.0f ? 0.0f : 1.0f },
                                                    { Id::ModulationDepthLeft, 100.0f }, { Id::Feedback, 0.5f },
                                                    { Id::ModulationRate, 3.7f } })
                               .run(in, 512);
        EXPECT_EQ(out[0], out[1]);
    }
}

TEST(ChorusDSPKernel, EqualDepthsMakesTheRightChannelFollowTheLeftDepth)
{
    const Stereo in = ChorusTestRig::noise(20000);
    auto run = [&](float equal, float left, float right) {
        ChorusTestRig rig(48000.0, { { Id::EqualDepths, equal }, { Id::ModulationDepthLeft, left },
                                     { Id::ModulationDepthRight, right } });
        return rig.run(in, 512);
    };
    const Stereo equalOn = run(1.0f, 40.0f, 0.0f);
    expectIdentical(run(1.0f, 40.0f, 90.0f), equalOn);
    expectIdentical(run(0.0f, 40.0f, 40.0f), equalOn);

    const Stereo own = run(0.0f, 40.0f, 90.0f);
    EXPECT_EQ(own[0], equalOn[0]);
    EXPECT_NE(own[1], equalOn[1]);
}

TEST(ChorusDSPKernel, BlockSizesAndInPlaceProcessingGiveTheSameOutput)
{
    const Stereo in = ChorusTestRig::noise(20000);
    const std::vector<std::pair<unsigned long, float>> settings { { Id::Feedback, 0.7f }, { Id::DelayLineCount, 3.0f },
                                                                  { Id::ModulationRate, 3.3f } };
    const Stereo reference = ChorusTestRig(48000.0, settings).run(in, 4096);
    for (unsigned long block : { 512ul, 100ul, 1ul, 5000ul })
    {
        SCOPED_TRACE(block);
        expectIdentical(ChorusTestRig(48000.0, settings).run(in, block), reference);
    }
    expectIdentical(ChorusTestRig(48000.0, settings).run(in, 512, true), reference);
}

// Below about 1.8 kHz a 38 ms ring is shorter than the shortest delay of 129 samples, so the
// reads wrap onto recent samples: each run of 64 frames (counted from the block's start) is
// read whole before it is written, so blocks cut at multiples of 64 give the same output, and
// any block size a finite one.
TEST(ChorusDSPKernel, RingsShorterThanTheDelayKeepTheirRunOrder)
{
    const Stereo in = ChorusTestRig::noise(6000);
    const std::vector<std::pair<unsigned long, float>> settings { { Id::Feedback, 0.9f }, { Id::ModulationRate, 3.3f } };
    for (double rate : { 1000.0, 1700.0 })
    {
        SCOPED_TRACE(rate);
        const Stereo reference = ChorusTestRig(rate, settings).run(in, 4096);
        for (unsigned long block : { 64ul, 512ul })
            expectIdentical(ChorusTestRig(rate, settings).run(in, block), reference);
        for (const auto& channel : ChorusTestRig(rate, settings).run(in, 100))
            for (float x : channel)
                ASSERT_TRUE(std::isfinite(x));
    }
}

// A channel's lines do not depend on the other channel's: a mono kernel gives the left channel of
// the stereo one, sample for sample.
TEST(ChorusDSPKernel, MonoGivesTheLeftChannelOfStereo)
{
    const Stereo in = ChorusTestRig::noise(6000);
    const std::vector<std::pair<unsigned long, float>> settings { { Id::Feedback, 0.6f }, { Id::DelayLineCount, 3.0f } };
    const Stereo stereo = ChorusTestRig(48000.0, settings).run(in, 300);

    ChorusDSPKernel mono;
    for (const auto& [id, value] : settings)
        mono.setParameter(id, value);
    mono.init(1, 48000.0);
    mono.setup();
    std::vector<float> left = in[0];
    BufferList buffers;
    buffers.channels[0] = left.data();
    std::vector<BufferList*> lists { &buffers };
    mono.setBuffers(lists, lists);
    for (size_t pos = 0; pos < left.size(); pos += 300)
    {
        buffers.channels[0] = left.data() + pos;
        mono.setBuffers(lists, lists);
        mono.process(std::min<size_t>(300, left.size() - pos), 0, 0);
    }
    EXPECT_EQ(left, stereo[0]);
}

// Every copy of the line loop the processor can run gives the portable copy's output bit for
// bit: at the defaults, with every rampable parameter ramping, with each line count (stereo and
// mono), and at a rate where the rings are shorter than the delay.
TEST(ChorusDSPKernel, EveryInstructionSetGivesTheSameOutput)
{
    struct Case
    {
        const char* name;
        double rate;
        int channels;
        std::vector<std::pair<unsigned long, float>> settings;
        bool ramping;
    };
    const std::vector<Case> cases {
        { "defaults", 48000.0, 2, {}, false },
        { "ramping", 48000.0, 2, {}, true },
        { "one line, feedback", 44100.0, 2, { { Id::DelayLineCount, 1.0f }, { Id::Feedback, 0.9f } }, false },
        { "two lines", 96000.0, 2, { { Id::DelayLineCount, 2.0f }, { Id::StereoWidth, 1.0f } }, false },
        { "three lines, mono", 48000.0, 1, { { Id::DelayLineCount, 3.0f } }, true },
        { "short rings", 1700.0, 2, { { Id::Feedback, 0.9f }, { Id::ModulationRate, 3.3f } }, false },
    };
    const unsigned long rampable[] = { Id::DryWet, Id::InputGain, Id::InputFilterResonance, Id::InputFilterFrequency,
                                       Id::DelayTime, Id::DelayLinesOffset, Id::StereoWidth, Id::Feedback,
                                       Id::ModulationRate, Id::ModulationDepthLeft, Id::ModulationDepthRight };
    const Stereo in = ChorusTestRig::noise(6144);
    const unsigned long block = 512;

    const auto run = [&](const Case& c) {
        ChorusTestRig rig(c.rate, c.settings);
        if (c.channels == 1)
        {
            rig.kernel->init(1, c.rate);
            rig.kernel->setup();
        }
        Stereo out = in;
        bool up = false;
        for (unsigned long pos = 0; pos < in[0].size(); pos += block)
        {
            if (c.ramping)
            {
                up = !up;
                ParameterList& list = *rig.kernel->getParameters();
                for (unsigned long id : rampable)
                {
                    const Parameter* parameter = list.getDSPParameter(static_cast<int>(id));
                    rig.kernel->setParameter(id, parameter->min + (parameter->max - parameter->min) * (up ? 0.7f : 0.3f));
                }
            }
            float* l = out[0].data() + pos;
            float* r = out[1].data() + pos;
            rig.processBlock(l, c.channels == 2 ? r : l, l, r, block);
        }
        return out;
    };

    const ChorusLinePaths::Path chosen = ChorusLinePaths::current();
    const std::vector<ChorusLinePaths::Path> paths = ChorusLinePaths::available();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), ChorusLinePaths::Path::Portable);
    EXPECT_EQ(chosen, paths.back()) << "the loader picks the widest copy";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ChorusLinePaths::use(ChorusLinePaths::Path::Portable));
        const Stereo reference = run(c);
        for (ChorusLinePaths::Path path : paths)
        {
            SCOPED_TRACE(ChorusLinePaths::name(path));
            ASSERT_TRUE(ChorusLinePaths::use(path));
            expectIdentical(run(c), reference);
        }
    }
    ChorusLinePaths::use(chosen);
}

TEST(ChorusDSPKernel, EmptyCallsChangeNothing)
{
    const Stereo in = ChorusTestRig::noise(8192);
    const Stereo reference = ChorusTestRig().run(in, 256);

    ChorusTestRig rig;
    Stereo out = in;
    Stereo source = in;
    for (size_t pos = 0; pos < 8192; pos += 256)
    {
        rig.processBlock(source[0].data() + pos, source[1].data() + pos, out[0].data() + pos, out[1].data() + pos, 0);
        rig.processBlock(source[0].data() + pos, source[1].data() + pos, out[0].data() + pos, out[1].data() + pos, 256);
    }
    expectIdentical(out, reference);
}

// A change of filter type drops the filter history; the same type again keeps it. Noise, then
// silence from block 4: with depths and feedback at 0 one line gives tanh of the filtered
// input, delayed by DelayTime + 65 samples, so the filter's tail shows in the output exactly.
TEST(ChorusDSPKernel, FilterTypeChangesDropTheFilterHistory)
{
    Stereo in = ChorusTestRig::noise(8192);
    for (auto& channel : in)
        std::fill(channel.begin() + 4 * 512, channel.end(), 0.0f);
    auto tailAfterSwitch = [&](float typeBeforeBlock4) {
        ChorusTestRig rig(48000.0, { { Id::DryWet, 100.0f }, { Id::DelayLineCount, 1.0f },
                                     { Id::ModulationDepthLeft, 0.0f }, { Id::ModulationDepthRight, 0.0f } });
        Stereo out = in;
        Stereo source = in;
        for (size_t pos = 0; pos < 8192; pos += 512)
        {
            if (pos == 4 * 512)
                rig.kernel->setParameter(Id::InputFilterType, typeBeforeBlock4);
            rig.processBlock(source[0].data() + pos, source[1].data() + pos, out[0].data() + pos,
                             out[1].data() + pos, 512);
        }
        float tail = 0.0f;
        for (const auto& channel : out)
            for (size_t t = 4 * 512 + 720 + 65; t < channel.size(); ++t)
                tail = std::max(tail, std::fabs(channel[t]));
        return tail;
    };
    EXPECT_EQ(tailAfterSwitch(1.0f), 0.0f);
    EXPECT_GT(tailAfterSwitch(0.0f), 1e-6f);
}

// The filter frequency is kept below the Nyquist frequency: sampleRate / 2.1 (15,238.095 Hz at
// 32 kHz); at 44.1 kHz the whole range passes. One line with depths and feedback at 0 gives
// tanh of the filtered input, delayed by DelayTime + 65 samples.
TEST(ChorusDSPKernel, FilterFrequencyIsKeptBelowTheNyquistFrequency)
{
    struct Case
    {
        double rate;
        float expectedHz;
        size_t delay;
    };
    const Case cases[] = { { 32000.0, static_cast<float>(32000.0 / 2.1), 640 + 65 }, { 44100.0, 20000.0f, 882 + 65 } };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.rate);
        ChorusTestRig rig(test.rate, { { Id::DryWet, 100.0f }, { Id::DelayLineCount, 1.0f }, { Id::DelayTime, 20.0f },
                                       { Id::ModulationDepthLeft, 0.0f }, { Id::ModulationDepthRight, 0.0f },
                                       { Id::InputFilterType, 1.0f }, { Id::InputFilterResonance, 6.0f },
                                       { Id::InputFilterFrequency, 20000.0f } });
        const Stereo in = ChorusTestRig::noise(4096);
        const Stereo out = rig.run(in, 4096);

        BiquadFilter reference(BiquadFilterType::HighPass, 1, 1);
        reference.init(1, test.rate);
        std::vector<float> filtered = in[0];
        reference.processFilter(filtered.data(), filtered.size(), 0, test.expectedHz, 6.0f, 0.0f);
        // 1e-4: the cutoff comes back from note numbers within float rounding.
        for (size_t t = test.delay; t < out[0].size(); ++t)
            ASSERT_NEAR(out[0][t], std::tanh(filtered[t - test.delay]), 1e-4f) << t;
    }
}

TEST(ChorusDSPKernel, DelayLineCountStaysWithinOneToFour)
{
    struct Case
    {
        float value;
        int lines;
    };
    const Case cases[] = { { 7.0f, 4 }, { -3.0f, 1 }, { std::numeric_limits<float>::quiet_NaN(), 4 },
                           { 2.6f, 3 },  { 0.4f, 1 },  { std::numeric_limits<float>::infinity(), 4 },
                           { 1.0f, 1 },  { -std::numeric_limits<float>::infinity(), 1 } };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.value);
        ChorusTestRig rig;
        Stereo in = ChorusTestRig::noise(2048);
        rig.kernel->setParameter(Id::DelayLineCount, test.value);
        const Stereo out = rig.run(in, 512);
        EXPECT_EQ(rig.kernel->getActiveLines(), test.lines);
        for (const auto& channel : out)
            for (float x : channel)
                ASSERT_TRUE(std::isfinite(x));
    }
}

TEST(ChorusDSPKernel, NonFiniteInputStaysOutOfTheLinesAndTheFilter)
{
    Stereo in = ChorusTestRig::noise(48000);
    const size_t bad[] = { 1000, 2000, 3000 };
    in[0][bad[0]] = std::numeric_limits<float>::quiet_NaN();
    in[1][bad[1]] = std::numeric_limits<float>::infinity();
    in[0][bad[2]] = -std::numeric_limits<float>::infinity();
    auto isBad = [&](size_t i) { return i == bad[0] || i == bad[1] || i == bad[2]; };

    // Whatever the mix, the bad samples come out where they went in (the dry path passes the
    // input as it is) and nowhere else: the lines and the filter recover at once.
    for (float type : { 0.0f, 1.0f })
        for (float mix : { 100.0f, 50.0f })
        {
            SCOPED_TRACE(testing::Message() << "type " << type << ", mix " << mix);
            const Stereo out = ChorusTestRig(48000.0, { { Id::DryWet, mix }, { Id::Feedback, 0.95f },
                                                        { Id::InputFilterType, type } })
                                   .run(in, 512);
            for (int c = 0; c < 2; ++c)
                for (size_t i = 0; i < out[c].size(); ++i)
                    ASSERT_EQ(std::isfinite(out[c][i]), std::isfinite(in[c][i])) << c << " " << i << " " << isBad(i);
            EXPECT_TRUE(std::isnan(out[0][bad[0]]));
        }
}

// Finite input gives finite output however large it is: the largest floats as one spike, as
// runs of either sign or alternating, and large noise, at the defaults, at full input gain with
// the filter at its peak and the most feedback, and at a rate where the rings are shorter than
// the delay; in blocks of every kind of size; with every copy of the line loop. Without feedback
// the lines forget the extreme input: soon after it the output is what it would have been
// without it.
TEST(ChorusDSPKernel, ExtremeFiniteInputGivesFiniteOutput)
{
    static constexpr float big = std::numeric_limits<float>::max();
    constexpr size_t frames = 10240;
    constexpr size_t settled = 8192; // the longest delay and the filters' tails lie well before
    struct Setting
    {
        const char* name;
        double rate;
        std::vector<std::pair<unsigned long, float>> values;
        bool forgets;
    };
    const std::vector<Setting> settings {
        { "defaults", 48000.0, {}, true },
        { "full gain, shelf peak, most feedback", 48000.0,
          { { Id::DryWet, 100.0f }, { Id::InputGain, 12.0f }, { Id::InputFilterResonance, 24.0f },
            { Id::Feedback, 0.98f }, { Id::ModulationDepthLeft, 100.0f } },
          false },
        { "full gain, resonant high-pass, one line", 48000.0,
          { { Id::DryWet, 100.0f }, { Id::InputGain, 12.0f }, { Id::InputFilterType, 1.0f },
            { Id::InputFilterResonance, 24.0f }, { Id::InputFilterFrequency, 2000.0f }, { Id::DelayLineCount, 1.0f } },
          true },
        { "short rings, feedback", 1700.0, { { Id::DryWet, 70.0f }, { Id::Feedback, 0.9f } }, false },
    };
    struct Pattern
    {
        const char* name;
        void (*apply)(Stereo&);
    };
    const Pattern patterns[] = {
        { "one spike",
          [](Stereo& s) {
              s[0][700] = big;
              s[1][701] = -big;
          } },
        { "a run of the largest",
          [](Stereo& s) {
              for (auto& channel : s)
                  std::fill(channel.begin() + 512, channel.begin() + 1536, big);
          } },
        { "a run of the most negative",
          [](Stereo& s) {
              for (auto& channel : s)
                  std::fill(channel.begin() + 512, channel.begin() + 1536, -big);
          } },
        { "alternating",
          [](Stereo& s) {
              for (size_t i = 512; i < 1536; ++i)
              {
                  s[0][i] = i % 2 == 0 ? big : -big;
                  s[1][i] = -s[0][i];
              }
          } },
        { "large noise",
          [](Stereo& s) {
              const Stereo loud = ChorusTestRig::noise(1024, 9);
              for (int c = 0; c < 2; ++c)
                  for (size_t i = 0; i < 1024; ++i)
                      s[c][512 + i] = loud[c][i] * 1.9f * big; // up to 0.95 of the largest float
          } },
    };

    const Stereo plain = ChorusTestRig::noise(frames);
    const ChorusLinePaths::Path chosen = ChorusLinePaths::current();
    for (ChorusLinePaths::Path path : ChorusLinePaths::available())
        for (const Setting& setting : settings)
            for (const Pattern& pattern : patterns)
                for (unsigned long block : { 512ul, 333ul, 1ul, 4097ul })
                {
                    SCOPED_TRACE(testing::Message() << ChorusLinePaths::name(path) << ", " << setting.name << ", "
                                                    << pattern.name << ", blocks of " << block);
                    ASSERT_TRUE(ChorusLinePaths::use(path));
                    Stereo in = plain;
                    pattern.apply(in);
                    const Stereo out = ChorusTestRig(setting.rate, setting.values).run(in, block);
                    for (int c = 0; c < 2; ++c)
                        for (size_t i = 0; i < frames; ++i)
                            ASSERT_TRUE(std::isfinite(out[c][i])) << "channel " << c << " sample " << i;
                    if (!setting.forgets)
                        continue;
                    const Stereo reference = ChorusTestRig(setting.rate, setting.values).run(plain, block);
                    for (int c = 0; c < 2; ++c)
                        for (size_t i = settled; i < frames; ++i)
                            ASSERT_NEAR(out[c][i], reference[c][i], 1e-5f) << "channel " << c << " sample " << i;
                }
    ChorusLinePaths::use(chosen);
}

TEST(ChorusDSPKernel, SubnormalTailsFlushToSilenceAndTheModeIsRestored)
{
#if defined(__SSE__) || defined(__x86_64__)
    const unsigned int modeBefore = _mm_getcsr();
#endif
    ChorusTestRig rig(48000.0, { { Id::DryWet, 100.0f }, { Id::Feedback, 0.98f }, { Id::DelayTime, 1.0f },
                                 { Id::DelayLineCount, 1.0f }, { Id::ModulationDepthLeft, 0.0f },
                                 { Id::ModulationDepthRight, 0.0f } });
    Stereo in = ChorusTestRig::silence(48000 * 15);
    in[0][10] = in[1][10] = 1.0f;
    const Stereo out = rig.run(in, 1024);
#if defined(__SSE__) || defined(__x86_64__)
    EXPECT_EQ(_mm_getcsr(), modeBefore);
#endif
    // A feedback tail decays into the subnormal range; flushed, it reaches exact silence
    // (without the flush it would stay at the smallest subnormal for good).
    for (int c = 0; c < 2; ++c)
        for (size_t i = out[c].size() - 48000; i < out[c].size(); ++i)
            ASSERT_EQ(out[c][i], 0.0f) << i;

    // Subnormal input counts as silence.
    ChorusTestRig quiet(48000.0, { { Id::DryWet, 100.0f } });
    Stereo tiny = ChorusTestRig::silence(4096);
    for (auto& channel : tiny)
        std::fill(channel.begin(), channel.end(), 1.0e-40f);
    for (const auto& channel : quiet.run(tiny, 512))
        for (float x : channel)
            ASSERT_EQ(x, 0.0f);
}

TEST(ChorusDSPKernel, AutomationBeforeTheFirstBlockGlidesFromTheLoadedValue)
{
    // A host state loaded before activation (DryWet 100: only the wet path, silent for
    // the first 64 samples), then automation towards 0 before the first block: the glide
    // starts from 100, not from the default 50 (where the dry signal is at full level).
    ChorusTestRig rig(48000.0, { { Id::DryWet, 100.0f } });
    rig.kernel->setParameter(Id::DryWet, 0.0f);
    const Stereo in = ChorusTestRig::noise(2048);
    const Stereo out = rig.run(in, 2048);
    for (int c = 0; c < 2; ++c)
    {
        // The dry gain rises from 0 (from 1 when the glide starts at the default).
        for (size_t i = 0; i < 32; ++i)
            EXPECT_LE(std::fabs(out[c][i]), 0.1f * std::fabs(in[c][i])) << c << " " << i;
        for (size_t i = 960; i < 2048; ++i)
            ASSERT_EQ(out[c][i], in[c][i]) << "dry once the glide has ended, " << c << " " << i;
    }
}

// The largest sample-to-sample step of the output while one parameter flips between two
// values every 100 ms, on a 137 Hz tone (whose own steps stay below 0.01; the flips do
// not meet its zero crossings). With ramps the flips glide; the same flips as jumps (the
// control) click.
float largestStepWhileFlipping(unsigned long id, float low, float high, bool ramped)
{
    ChorusTestRig rig(48000.0, { { Id::DryWet, 60.0f }, { Id::ModulationDepthLeft, 10.0f },
                                 { Id::ModulationDepthRight, 10.0f } });
    Stereo in = ChorusTestRig::silence(48000);
    for (size_t t = 0; t < in[0].size(); ++t)
        in[0][t] = in[1][t] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 137.0f * static_cast<float>(t) / 48000.0f);
    Stereo out = in;
    auto* parameter = rig.kernel->getParameters()->getDSPParameter(static_cast<int>(id));
    float largest = 0.0f;
    float previous[2] = { 0.0f, 0.0f };
    for (size_t pos = 0; pos < in[0].size(); pos += 480)
    {
        if (pos % 4800 == 0 && pos > 0)
        {
            const float value = (pos / 4800) % 2 == 1 ? high : low;
            if (ramped)
                rig.kernel->setParameter(id, value);
            else
                parameter->setValue(value * parameter->scale, 0);
        }
        rig.processBlock(in[0].data() + pos, in[1].data() + pos, out[0].data() + pos, out[1].data() + pos, 480);
        for (int c = 0; c < 2; ++c)
            for (size_t i = pos; i < pos + 480; ++i)
            {
                // The first 100 ms settle the delay lines before the first flip.
                EXPECT_TRUE(std::isfinite(out[c][i]));
                if (pos >= 4800)
                    largest = std::max(largest, std::fabs(out[c][i] - previous[c]));
                previous[c] = out[c][i];
            }
    }
    return largest;
}

TEST(ChorusDSPKernel, ParameterChangesRampWithoutClicks)
{
    struct Case
    {
        const char* name;
        unsigned long id;
        float low;
        float high;
    };
    const Case cases[] = {
        { "DryWet", Id::DryWet, 0.0f, 100.0f },
        { "InputGain", Id::InputGain, -30.0f, 12.0f },
        { "DelayTime", Id::DelayTime, 1.0f, 30.0f },
        { "StereoWidth", Id::StereoWidth, 0.0f, 1.0f },
        { "Feedback", Id::Feedback, 0.0f, 0.9f },
        { "ModulationDepthLeft", Id::ModulationDepthLeft, 0.0f, 100.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float ramped = largestStepWhileFlipping(c.id, c.low, c.high, true);
        const float jumped = largestStepWhileFlipping(c.id, c.low, c.high, false);
        EXPECT_LT(ramped, 0.05f);
        EXPECT_GT(jumped, 0.1f) << "the control: without the ramp the flip clicks";
    }
}
} // namespace
