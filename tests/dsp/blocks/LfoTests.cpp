/*
 * Checks the Lfo block through a run() helper that fills a constant rate buffer, points
 * LfoParameters at it and at optional offset and depth buffers, and calls process() for one voice.
 * The tests cover phase continuity across arbitrary block splits, rate limits, empty blocks,
 * agreement of advancePhases() with voice 0's sine, per-voice phase offsets, depth squaring,
 * waveform values at fixed phases and retriggering. Each test builds its own Lfo and calls init()
 * before processing, and reads the phase back with getPhase().
 */
#include "dsp/blocks/Lfo.h"
#include "dsp/maths/SignalProcessing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Both buffers get at least one element so data() is usable when n is 0. The output is prefilled
// with 42 so a test can tell whether process() wrote anything.
std::vector<float> run(Lfo& lfo, unsigned long n, unsigned long voice, float rate, float* offsets = nullptr,
                       float* depth = nullptr, const float* triggers = nullptr)
{
    std::vector<float> rates(n > 0 ? n : 1, rate);
    std::vector<float> out(n > 0 ? n : 1, 42.0f);
    Lfo::LfoParameters p;
    p.rate = rates.data();
    p.phaseOffset = offsets;
    p.depth = depth;
    lfo.process(out.data(), n, voice, p, triggers);
    return out;
}

TEST(Lfo, FreeSineRunsContinuouslyAcrossBlocks)
{
    Lfo whole;
    whole.init(1, 48000.0);
    std::vector<float> reference;
    for (int b = 0; b < 12; ++b)
    {
        const auto block = run(whole, 4096, 0, 1.0f);
        reference.insert(reference.end(), block.begin(), block.end());
    }
    // At 1 Hz and 48 kHz a cycle is 48000 samples and the sine starts at its minimum: sample 0
    // gives -1, a quarter cycle (12000) gives 0, half a cycle (24000) gives +1 and a full cycle
    // gives -1 again.
    EXPECT_FLOAT_EQ(reference[0], -1.0f);
    EXPECT_NEAR(reference[24000], 1.0f, 1e-6f);
    EXPECT_NEAR(reference[48000], -1.0f, 1e-6f);
    EXPECT_NEAR(reference[12000], 0.0f, 1e-6f);

    Lfo pieces;
    pieces.init(1, 48000.0);
    std::vector<float> cut;
    // The sizes include 1, a block larger than most, and lengths that do not divide 4096. The last
    // block is trimmed so the total matches the 12 x 4096 reference, which must be reproduced bit
    // for bit.
    const unsigned long sizes[] = { 1, 100, 4096, 37, 512, 3 };
    for (size_t k = 0; cut.size() < reference.size(); ++k)
    {
        const unsigned long n = std::min<unsigned long>(sizes[k % 6], reference.size() - cut.size());
        const auto block = run(pieces, n, 0, 1.0f);
        cut.insert(cut.end(), block.begin(), block.end());
    }
    EXPECT_EQ(cut, reference);
}

TEST(Lfo, RateIsLimitedTo001To80Hz)
{
    for (auto [rate, expected] : { std::pair { 0.001f, 0.01f }, std::pair { 200.0f, 80.0f }, std::pair { 5.0f, 5.0f } })
    {
        SCOPED_TRACE(rate);
        Lfo lfo;
        lfo.init(1, 48000.0);
        run(lfo, 300, 0, rate);
        // After 300 samples at the limited rate r the phase is 300 r / 48000 wrapped to [0, 1).
        // For example, 200 Hz is held to 80 Hz, which gives 0.5.
        EXPECT_NEAR(lfo.getPhase(), std::fmod(300.0f * expected / 48000.0f, 1.0f), 1e-6f);
    }
}

TEST(Lfo, EmptyBlocksChangeNothing)
{
    Lfo lfo;
    lfo.init(1, 48000.0);
    run(lfo, 100, 0, 3.0f);
    const float phase = lfo.getPhase();
    // A zero-length block must neither advance the phase nor write output. out has its one minimum
    // element, still 42.
    const auto out = run(lfo, 0, 0, 3.0f);
    EXPECT_EQ(lfo.getPhase(), phase);
    EXPECT_EQ(out[0], 42.0f);
}

// advancePhases() moves the shared phase exactly as voice 0 does, and its phases shaped into the
// sine give voice 0's output bit for bit, block after block.
TEST(Lfo, AdvancedPhasesAreVoiceZerosPhases)
{
    Lfo shaped, phases;
    shaped.init(1, 48000.0);
    phases.init(1, 48000.0);
    for (unsigned long n : { 512ul, 37ul, 4096ul, 1ul, 700ul })
    {
        SCOPED_TRACE(n);
        const auto expected = run(shaped, n, 0, 3.7f);
        std::vector<float> rates(n, 3.7f);
        Lfo::LfoParameters p;
        p.rate = rates.data();
        const float* block = phases.advancePhases(n, p, nullptr);
        std::vector<float> sine(n);
        for (unsigned long i = 0; i < n; ++i)
            sine[i] = block[i] * 6.2831855f - 1.5707964f;
        SignalProcessing::sin(sine.data(), sine.data(), n);
        EXPECT_EQ(sine, expected);
        EXPECT_EQ(phases.getPhase(), shaped.getPhase());
    }
}

TEST(Lfo, VoicesFollowVoiceZeroShiftedByTheirOffsets)
{
    for (float offset : { 0.25f, -0.25f })
    {
        SCOPED_TRACE(offset);
        Lfo lfo;
        lfo.init(2, 48000.0);
        std::vector<float> offsets(1000, offset);
        // Voice 0 runs first, then voice 1 with the same offsets. A positive offset makes voice 1
        // lead by that much, while a negative one such as -0.25 shifts voice 0 by 1 + offset =
        // 0.75.
        const auto first = run(lfo, 1000, 0, 2.0f, offsets.data());
        const auto second = run(lfo, 1000, 1, 2.0f, offsets.data());
        for (size_t i = 0; i < 1000; i += 50)
        {
            // Elapsed cycles at 2 Hz; for example, sample 600 is 0.025 cycles in.
            const double phase = 2.0 * static_cast<double>(i) / 48000.0;
            const double shift = offset > 0 ? 0.0 : 1.0 + offset; // a negative offset moves voice 0 only
            const double lead = offset > 0 ? offset : 0.0;
            EXPECT_NEAR(first[i], std::sin(2.0 * std::numbers::pi * (phase + shift) - std::numbers::pi / 2), 1e-5);
            EXPECT_NEAR(second[i], std::sin(2.0 * std::numbers::pi * (phase + lead) - std::numbers::pi / 2), 1e-5);
        }
    }
}

TEST(Lfo, DepthIsSquaredUnlessTurnedOff)
{
    for (bool squared : { true, false })
    {
        Lfo lfo;
        lfo.init(1, 48000.0);
        lfo.setSquareDepth(squared);
        std::vector<float> depth(4096, 50.0f);
        const auto out = run(lfo, 4096, 0, 12.0f, nullptr, depth.data()); // more than one cycle
        const auto [low, high] = std::minmax_element(out.begin(), out.end());
        // The test expects depth 50 to scale the output to ±0.5, or with squaring on to ±0.5² =
        // ±0.25.
        const float swing = squared ? 0.25f : 0.5f;
        EXPECT_NEAR(*low, -swing, 1e-6f);
        EXPECT_NEAR(*high, swing, 1e-6f);
    }
}

TEST(Lfo, WaveformsAtKnownPhases)
{
    struct Case
    {
        int waveform;
        float phase;
        float value;
    };
    const Case cases[] = { { Lfo::Triangle, 0.0f, -1.0f }, { Lfo::Triangle, 0.25f, 0.0f }, { Lfo::Triangle, 0.5f, 1.0f },
                           { Lfo::SawUp, 0.0f, -1.0f },    { Lfo::SawUp, 0.75f, 0.5f },    { Lfo::SawDown, 0.25f, 0.5f },
                           { Lfo::Square, 0.25f, 1.0f },   { Lfo::Square, 0.75f, -1.0f },  { Lfo::Sine, 0.5f, 1.0f } };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.waveform << " at " << test.phase);
        Lfo lfo;
        lfo.init(2, 48000.0);
        lfo.setWaveform(test.waveform);
        std::vector<float> offsets(4, test.phase);
        // Voice 0 runs first so that voice 1 follows it. Voice 1's first sample is then expected
        // to equal the waveform at the given offset within 1e-6.
        run(lfo, 4, 0, 1.0f, offsets.data());
        EXPECT_NEAR(run(lfo, 4, 1, 1.0f, offsets.data())[0], test.value, 1e-6f);
    }
}

TEST(Lfo, ATriggerRestartsThePhase)
{
    Lfo lfo;
    lfo.init(1, 48000.0);
    lfo.setMode(Lfo::Retriggered);
    // With randomness off, a trigger restarts from phase 0, so the expected values are exact.
    lfo.setRandomEnabled(false);
    run(lfo, 1000, 0, 10.0f);
    std::vector<float> triggers(64, 0.0f);
    triggers[10] = 1.0f;
    const auto out = run(lfo, 64, 0, 10.0f, nullptr, nullptr, triggers.data());
    // The trigger at sample 10 gives the sine minimum there and one sample's advance at 10 Hz on
    // sample 11. After the block, 64 − 10 = 54 samples of phase have accumulated.
    EXPECT_FLOAT_EQ(out[10], -1.0f);
    EXPECT_NEAR(out[11], std::sin(2.0 * std::numbers::pi * 10.0 / 48000.0 - std::numbers::pi / 2), 1e-6);
    EXPECT_NEAR(lfo.getPhase(), 54.0f * 10.0f / 48000.0f, 1e-6f);
}
} // namespace
