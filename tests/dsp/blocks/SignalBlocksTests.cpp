#include "dsp/blocks/DelayLine.h"
#include "dsp/blocks/DelayRead.h"
#include "dsp/blocks/DelayWrite.h"
#include "dsp/blocks/DryWet.h"
#include "dsp/blocks/Gain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
TEST(Gain, DecibelsToFactors)
{
    Gain gain;
    std::vector<float> signal { 1.0f, 1.0f };
    gain.process(signal.data(), 2, GainParameters { { -6.0f, nullptr, false } });
    EXPECT_NEAR(signal[0], 0.5011872f, 1e-6f);

    signal = { 0.3f, 1.0f };
    gain.process(signal.data(), 2, GainParameters { { 0.0f, nullptr, false } });
    EXPECT_EQ(signal[0], 0.3f);

    std::vector<float> gains { 0.0f, -20.0f };
    signal = { 1.0f, 1.0f };
    gain.process(signal.data(), 2, gains.data());
    EXPECT_NEAR(signal[0], 1.0f, 1e-6f);
    EXPECT_NEAR(signal[1], 0.1f, 1e-7f);
}

TEST(DelayWrite, RingSizeWrapAndMirror)
{
    DelayWrite writer;
    writer.allocate(48000.0f, 38.0f);
    EXPECT_EQ(writer.getSize(), 1888);
    EXPECT_EQ(writer.getCapacity(), 1892u);

    std::vector<float> block(64);
    for (int written = 0; written < 1900; written += 64)
    {
        for (int i = 0; i < 64; ++i)
            block[static_cast<size_t>(i)] = static_cast<float>(written + i + 1);
        writer.write(block.data(), 64);
        const float* ring = writer.getBuffer();
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(ring[k], ring[1888 + k]);
    }
    // 1920 samples: the last wrap put samples 1889.. at index 4 onwards.
    EXPECT_EQ(writer.getBuffer()[4], 1889.0f);
    EXPECT_EQ(writer.getWritePos(), 4 + 1920 - 1888);

    // Writes that end exactly at the end of the ring refresh the mirror too, so a read right
    // after one sees the newest samples before the ring's start.
    DelayWrite exact;
    exact.allocate(48000.0f, 38.0f);
    std::vector<float> quad(4);
    for (int written = 0; written < 2 * 1888; written += 4)
    {
        for (int i = 0; i < 4; ++i)
            quad[static_cast<size_t>(i)] = static_cast<float>(written + i + 1);
        exact.write(quad.data(), 4);
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(exact.getBuffer()[k], exact.getBuffer()[1888 + k]) << written;
    }

    const float bad[3] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 2.0f };
    writer.write(bad, 3);
    EXPECT_EQ(writer.getBuffer()[36], 0.0f);
    EXPECT_EQ(writer.getBuffer()[37], 0.0f);
    EXPECT_EQ(writer.getBuffer()[38], 2.0f);
}

/** An impulse through a delay line with a constant delay, in blocks of the given size. */
std::vector<float> delayedImpulse(double rate, float delayMs, unsigned long blockSize, size_t frames, size_t at)
{
    DelayLine line(38.0f);
    line.init(1, rate);
    std::vector<float> signal(frames, 0.0f);
    signal[at] = 1.0f;
    DelayLineParameters p;
    p.delayTime = { delayMs, nullptr, false };
    p.feedback = { 0.0f, nullptr, false };
    for (size_t pos = 0; pos < frames; pos += blockSize)
        line.process(signal.data() + pos, std::min<size_t>(blockSize, frames - pos), 0, p);
    return signal;
}

// A constant whole delay of d samples (at least 64) brings an impulse back d + 65 samples
// later, whatever the block length (blocks longer than the ring included).
TEST(DelayLine, ImpulseComesBackAfterTheDelayPlus65)
{
    struct Case
    {
        double rate;
        float delayMs;
        size_t expected;
    };
    // 38 ms (1824 samples) is beyond the longest delay the 1888-sample ring allows, size - 68:
    // the oldest neighbour of every read is then still in the ring, never a newly written one.
    const Case cases[] = { { 48000.0, 10.0f, 480 + 65 }, { 48000.0, 1.0f, 64 + 65 }, { 8000.0, 20.0f, 160 + 65 },
                           { 48000.0, 30.0f, 1440 + 65 }, { 48000.0, 38.0f, 1820 + 65 } };
    for (const Case& test : cases)
        for (unsigned long block : { 64ul, 1ul, 100ul, 4096ul })
        {
            SCOPED_TRACE(testing::Message() << test.rate << " Hz, " << test.delayMs << " ms, blocks of " << block);
            const auto out = delayedImpulse(test.rate, test.delayMs, block, 12000, 700);
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_NEAR(out[i], i == 700 + test.expected ? 1.0f : 0.0f, 1e-4f) << i;
        }
}

TEST(DelayLine, TinyRatesStaySafe)
{
    for (double rate : { 1.0, 100.0, 1000.0 })
    {
        SCOPED_TRACE(rate);
        const auto out = delayedImpulse(rate, 30.0f, 4096, 9000, 10);
        for (float x : out)
            ASSERT_TRUE(std::isfinite(x));
    }
}

// The third-order interpolation is exact on polynomials up to the third degree.
TEST(DelayRead, FractionalDelaysAreExactOnCubics)
{
    DelayWrite writer;
    writer.allocate(48000.0f, 38.0f);
    DelayRead reader;
    reader.reset(48000.0f);
    auto signal = [](double t) { return 1e-9 * (t - 900.0) * (t - 1000.0) * (t - 1100.0) / 1000.0 + 0.001 * t; };
    std::vector<float> in(64), out(64), delays(64);
    for (int t0 = 0; t0 < 2048; t0 += 64)
    {
        // Runs of equal whole delays and runs that jump (both ways of fetching neighbours).
        for (int i = 0; i < 64; ++i)
            delays[static_cast<size_t>(i)] = 480.5f + 0.25f * static_cast<float>(i % 3)
                                             + (t0 % 128 == 0 ? 7.0f * static_cast<float>(i % 2) : 0.0f);
        reader.processSamples(delays.data(), out.data(), &writer, 64);
        if (t0 >= 1024)
            for (int i = 0; i < 64; ++i)
            {
                const double t = t0 + i;
                ASSERT_NEAR(out[static_cast<size_t>(i)], signal(t - 65.0 - delays[static_cast<size_t>(i)]), 2e-6) << t;
            }
        for (int i = 0; i < 64; ++i)
            in[static_cast<size_t>(i)] = static_cast<float>(signal(t0 + i));
        writer.write(in.data(), 64);
    }
}

// The in-register writes leave the ring, its mirror and the position exactly as write() does,
// whatever the run lengths and wherever they wrap; non-finite values and values beyond
// maxSample (the largest floats) enter as 0. skip() moves a reader as a read of the same length
// does.
TEST(DelayWrite, LaneWritesAndRunsMatchWrite)
{
    using Lanes = float __attribute__((vector_size(16)));
    DelayWrite plain, lanes, runs;
    for (DelayWrite* w : { &plain, &lanes, &runs })
        w->allocate(1000.0f, 38.0f); // 104-sample ring: many wraps
    std::uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    float value = 0.0f;
    for (int step = 0; step < 400; ++step)
    {
        const unsigned long n = 1 + next() % 4;
        Lanes v {};
        for (unsigned long i = 0; i < n; ++i)
        {
            value += 1.0f;
            v[i] = (next() % 17 == 0) ? std::numeric_limits<float>::infinity()
                                      : ((next() % 19 == 0) ? std::numeric_limits<float>::quiet_NaN() : value);
            if (next() % 23 == 0)
                v[i] = next() % 2 == 0 ? std::numeric_limits<float>::max() : -DelayWrite::maxSample * 2.0f;
        }
        plain.write(reinterpret_cast<const float*>(&v), n);
        lanes.writeLanes(v, n);
        if (float* run = runs.runOf(n))
        {
            for (unsigned long i = 0; i < n; ++i)
                run[i] = std::fabs(v[i]) <= DelayWrite::maxSample ? v[i] : 0.0f;
            runs.advance(n);
        }
        else
        {
            runs.writeLanes(v, n);
        }
        ASSERT_EQ(lanes.getWritePos(), plain.getWritePos()) << step;
        ASSERT_EQ(runs.getWritePos(), plain.getWritePos()) << step;
        for (unsigned long i = 0; i < plain.getCapacity(); ++i)
        {
            ASSERT_LE(std::fabs(plain.getBuffer()[i]), DelayWrite::maxSample) << step << " " << i;
            ASSERT_EQ(lanes.getBuffer()[i], plain.getBuffer()[i]) << step << " " << i;
            ASSERT_EQ(runs.getBuffer()[i], plain.getBuffer()[i]) << step << " " << i;
        }
    }

    DelayRead reading, skipping;
    reading.reset(1000.0f);
    skipping.reset(1000.0f);
    std::vector<float> delays(64, 0.07f), out(64);
    for (int n : { 64, 13, 1, 64, 40, 64, 64 })
    {
        reading.process(delays.data(), out.data(), &plain, n);
        skipping.skip(plain, n);
        ASSERT_EQ(skipping.getReadPos(), reading.getReadPos()) << n;
    }
}

TEST(DryWet, TheLawAtFivePoints)
{
    struct Case
    {
        float mix;
        float dryEqual, wetEqual, dryLinear, wetLinear;
    };
    const Case cases[] = { { 0, 1, 0, 1, 0 },          { 25, 1, 0.5f, 0.75f, 0.25f }, { 50, 1, 1, 0.5f, 0.5f },
                           { 75, 0.5f, 1, 0.25f, 0.75f }, { 100, 0, 1, 0, 1 },          { 150, 0, 1, 0, 1 } };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mix);
        TolvenDSP::DryWet law;
        law.setUseExponent(false);
        law.calculateGains(&test.mix, 1);
        EXPECT_NEAR(law.getDry()[0], test.dryEqual, 1e-6f);
        EXPECT_NEAR(law.getWet()[0], test.wetEqual, 1e-6f);
        law.setEqualPower(false);
        law.calculateGains(&test.mix, 1);
        EXPECT_NEAR(law.getDry()[0], test.dryLinear, 1e-6f);
        EXPECT_NEAR(law.getWet()[0], test.wetLinear, 1e-6f);
    }
    TolvenDSP::DryWet withExponent;
    const float mix = 25.0f;
    withExponent.calculateGains(&mix, 1);
    EXPECT_NEAR(withExponent.getWet()[0], std::pow(0.5f, 1.5f), 1e-6f);
}
} // namespace
