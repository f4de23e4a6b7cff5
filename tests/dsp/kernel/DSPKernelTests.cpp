/*
 * Exercises the kernel base through TestKernel, whose updates, buffers, clears, feedback and
 * chosenBefore members record what the base hands it. The tests pin down the required set-up order
 * (checked by death tests), defaults, ramp length per sample rate, clamping and scaling of ramp
 * goals, and delivery of immediate parameters on the next process() call. They also cover value
 * tables, clear requests, randomisation, modulation feedback, output silencing from an offset and
 * sync-rate fractions. Values go in with setParameter() and are observed through getParameter(),
 * through block() after a process() call, or through the updates log.
 */
#include <gtest/gtest.h>

#include "dsp/kernel/TestKernel.h"

#include "dsp/kernel/BufferList.h"
#include "dsp/maths/DSPMath.h"
#include "dsp/parameters/SyncRateParameter.h"

#include <cmath>

TEST(DSPKernelDeathTest, EmptySlotStopsAtAllocParameters)
{
    // EXPECT_DEATH matches the assertion text as a regular expression, hence the escaped dots and
    // parentheses.
    EXPECT_DEATH(TestKernel(true, false), "parameter != nullptr && \"Parameter not setted\\.\"");
}

TEST(DSPKernelDeathTest, InitWithoutInitParametersStops)
{
    EXPECT_DEATH(
        {
            TestKernel kernel(false, true);
            kernel.init(2, 44100.0);
        },
        "\\(parametersAlloc && parametersInit\\) && \"You should call allocParameters\\(\\) at the beginning of "
        "child constructor and initParameters\\(\\) at the end of child constructor\\.\"");
}

TEST(DSPKernel, ConstructionAppliesDefaults)
{
    TestKernel kernel;
    EXPECT_EQ(kernel.getParameter(TestKernel::DryWet), 50.0f);
    EXPECT_EQ(kernel.getParameter(TestKernel::Lines), 4.0f);
    // Frequency is ramped in note numbers, so reading it back in Hz is only close to 400, hence
    // the relative tolerance.
    EXPECT_NEAR(kernel.getParameter(TestKernel::Frequency), 400.0f, 400.0f * 1e-5f);
    EXPECT_EQ(kernel.getParameter(TestKernel::Table), 1.0f);
    // Immediate defaults reach the product during construction, in order of addition.
    ASSERT_EQ(kernel.updates.size(), 2u);
    // Only the immediate parameters, Type and Lines, appear in the log, in the order they were
    // added.
    EXPECT_EQ(kernel.updates[0], std::make_pair(static_cast<unsigned long>(TestKernel::Type), 0.0f));
    EXPECT_EQ(kernel.updates[1], std::make_pair(static_cast<unsigned long>(TestKernel::Lines), 4.0f));
    // The buffer list is sized at set-up, not on the first block.
    EXPECT_EQ(kernel.buffers.size(), static_cast<unsigned long>(TestKernel::Count));
    EXPECT_EQ(kernel.getRampSamples(), 0u);
    EXPECT_EQ(kernel.getLatency(), 0);

    kernel.process(16, 0, 0);
    EXPECT_EQ(kernel.block(TestKernel::DryWet)[0], 50.0f) << "defaults apply at once, no ramp";
    // The table parameter's block holds the table entry rather than the index: index 1 yields 0.5.
    EXPECT_FLOAT_EQ(kernel.block(TestKernel::Table)[15], 0.5f);
}

TEST(DSPKernel, RampLengthFollowsSampleRate)
{
    const struct
    {
        double rate;
        unsigned long samples;
    } cases[] = { { 22050, 440 }, { 44100, 881 }, { 48000, 959 }, { 88200, 1763 }, { 96000, 1919 }, { 192000, 3839 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        TestKernel kernel;
        kernel.init(2, c.rate);
        EXPECT_EQ(kernel.getRampSamples(), c.samples);
        EXPECT_EQ(kernel.getParameters()->rampSamples, c.samples);
        EXPECT_EQ(kernel.getSampleRate(), c.rate);
        EXPECT_FLOAT_EQ(kernel.getNyquist(), static_cast<float>(c.rate * 0.5));
    }

    TestKernel odd;
    odd.init(2, -5.0);
    EXPECT_EQ(odd.getRampSamples(), 0u) << "a nonsensical rate gives no ramp, not a wrapped length";
}

// A change after init(2, 44100) reaches its goal at sample 881, after init(2, 48000) at 959;
// the ramp is linear (tolerance 1e-3 of the range, float accumulation).
TEST(DSPKernel, ChangeRampsOverRampSamples)
{
    for (const auto& [rate, samples] : { std::pair { 44100.0, 881ul }, std::pair { 48000.0, 959ul } })
    {
        SCOPED_TRACE(rate);
        TestKernel kernel;
        kernel.init(2, rate);
        // The change comes after a first block, so the test expects it to ramp from 50 rather than
        // jump.
        kernel.process(4, 0, 0);
        kernel.setParameter(TestKernel::DryWet, 100.0f);
        kernel.process(1024, 0, 0);
        const float* block = kernel.block(TestKernel::DryWet);
        EXPECT_EQ(block[0], 50.0f);
        EXPECT_LT(block[samples - 1], 100.0f);
        EXPECT_EQ(block[samples], 100.0f);
        // Halfway, at 44100 Hz, sample 440 expects 50 + 50·440/881 ≈ 74.97. The wide tolerance
        // absorbs float accumulation.
        EXPECT_NEAR(block[samples / 2], 50.0f + 50.0f * static_cast<float>(samples / 2) / static_cast<float>(samples), 0.1f);
    }
}

TEST(DSPKernel, ValuesBeforeInitApplyAtOnce)
{
    // Before init() the ramp length is 0, so a change lands in full in the first block.
    TestKernel kernel;
    kernel.setParameter(TestKernel::DryWet, 80.0f);
    kernel.process(8, 0, 0);
    EXPECT_EQ(kernel.block(TestKernel::DryWet)[0], 80.0f);
    EXPECT_EQ(kernel.getParameter(TestKernel::DryWet), 80.0f);
}

TEST(DSPKernel, RampGoalsAreClampedAndScaled)
{
    TestKernel kernel;
    // 150 exceeds the DryWet range and is held to 100. NaN for InputGain becomes its maximum of
    // 12, in both the stored value and the block. The Lines value is not checked.
    kernel.setParameter(TestKernel::DryWet, 150.0f);
    kernel.setParameter(TestKernel::InputGain, std::nanf(""));
    kernel.setParameter(TestKernel::Lines, 2.6f);
    kernel.process(4, 0, 0);
    EXPECT_EQ(kernel.getParameter(TestKernel::DryWet), 100.0f);
    EXPECT_EQ(kernel.getParameter(TestKernel::InputGain), 12.0f) << "NaN gives max";
    EXPECT_EQ(kernel.block(TestKernel::InputGain)[3], 12.0f);
}

TEST(DSPKernel, ImmediateParameterReachesUpdateAtNextBlock)
{
    TestKernel kernel;
    kernel.init(2, 44100);
    kernel.updates.clear();

    kernel.setParameter(TestKernel::Type, 7.5f);
    EXPECT_TRUE(kernel.updates.empty()) << "delivered on the audio thread, not the caller's";
    EXPECT_EQ(kernel.getParameter(TestKernel::Type), 1.0f) << "the stored value is clamped to the range";

    kernel.process(16, 0, 0);
    ASSERT_EQ(kernel.updates.size(), 1u);
    EXPECT_EQ(kernel.updates[0].first, static_cast<unsigned long>(TestKernel::Type));
    EXPECT_EQ(kernel.updates[0].second, 7.5f) << "exactly as passed, even outside the range";

    // Two changes before processing collapse to the last one: across the next two blocks, 3 is
    // delivered once and 2 never is.
    kernel.setParameter(TestKernel::Lines, 2.0f);
    kernel.setParameter(TestKernel::Lines, 3.0f);
    kernel.process(16, 1, 1);
    kernel.process(16, 0, 0);
    ASSERT_EQ(kernel.updates.size(), 2u) << "the last value before a block is delivered once";
    EXPECT_EQ(kernel.updates[1].second, 3.0f);
    EXPECT_EQ(kernel.block(TestKernel::Lines), nullptr) << "an immediate parameter has no block";
}

TEST(DSPKernel, FrequencyRampsInNoteNumbers)
{
    TestKernel kernel;
    kernel.init(2, 48000);
    kernel.setParameter(TestKernel::Frequency, 400.0f);
    kernel.process(1024, 0, 0);
    EXPECT_NEAR(kernel.getParameter(TestKernel::Frequency), 400.0f, 400.0f * 1e-5f);
    EXPECT_NEAR(kernel.block(TestKernel::Frequency)[1000], DSPMath::noteFromFrequency(400.0f), 1e-4f);

    kernel.setParameter(TestKernel::Frequency, 5.0f);
    EXPECT_NEAR(kernel.getParameter(TestKernel::Frequency), 20.0f, 20.0f * 1e-5f) << "clamped to the range";
    kernel.setParameter(TestKernel::Frequency, std::nanf(""));
    EXPECT_NEAR(kernel.getParameter(TestKernel::Frequency), 20000.0f, 20000.0f * 1e-5f);
}

TEST(DSPKernel, ValueTableStoresTheIndex)
{
    TestKernel kernel;
    kernel.setParameter(TestKernel::Table, 2.4f);
    kernel.process(4, 0, 0);
    EXPECT_EQ(kernel.getParameter(TestKernel::Table), 2.4f);
    EXPECT_EQ(kernel.block(TestKernel::Table)[0], 1.0f);

    kernel.setParameter(TestKernel::Table, 9.0f);
    kernel.process(4, 0, 0);
    EXPECT_EQ(kernel.getParameter(TestKernel::Table), 3.0f);
    EXPECT_EQ(kernel.block(TestKernel::Table)[0], 2.0f);
    EXPECT_EQ(kernel.getParameters()->getDSPParameter(TestKernel::Table)->getUIValue(), 3.0f);
}

TEST(DSPKernel, EntriesWithoutValueAreIgnored)
{
    TestKernel kernel;
    // Scope takes no stored value from setParameter() or startRamp() and has only a feedback
    // buffer. Id 999 names no parameter and reads 0. DryWet has no feedback buffer.
    kernel.setParameter(TestKernel::Scope, 1.0f);
    kernel.startRamp(TestKernel::Scope, 1.0f, 100);
    kernel.setParameter(999, 1.0f);
    EXPECT_EQ(kernel.getParameter(TestKernel::Scope), 0.0f);
    EXPECT_EQ(kernel.getParameter(999), 0.0f);
    ASSERT_NE(kernel.feedbackBuffers[TestKernel::Scope], nullptr);
    EXPECT_EQ(kernel.feedbackBuffers[TestKernel::Scope][1], 0.0f);
    EXPECT_EQ(kernel.feedbackBuffers[TestKernel::DryWet], nullptr);
}

TEST(DSPKernel, ClearRequestRunsOnceAtNextBlock)
{
    TestKernel kernel;
    kernel.requestClear();
    EXPECT_TRUE(kernel.isClearRequested());
    EXPECT_EQ(kernel.clears.load(), 0);
    // Across two blocks the requested clear runs exactly once, and the request flag is reset
    // afterwards.
    kernel.process(8, 0, 1);
    kernel.process(8, 0, 0);
    EXPECT_EQ(kernel.clears.load(), 1);
    EXPECT_FALSE(kernel.isClearRequested());
}

// Immediate values requested before a block reach the product before that block's clear,
// as they would have had they been applied on the requesting thread at once.
TEST(DSPKernel, PendingImmediateValuesPrecedeTheClear)
{
    // Records how many updates had arrived when clear() ran, so the order within one block can be
    // checked.
    class OrderKernel : public TestKernel
    {
    public:
        void clear() override
        {
            TestKernel::clear();
            updatesAtClear = updates.size();
        }
        std::size_t updatesAtClear = 0;
    };

    OrderKernel kernel;
    kernel.init(2, 44100);
    kernel.updates.clear();
    kernel.requestClear();
    kernel.setParameter(TestKernel::Lines, 2.0f);
    kernel.process(8, 0, 0);
    EXPECT_EQ(kernel.clears.load(), 1);
    // The Lines update was counted before the clear, even though requestClear() was called first.
    EXPECT_EQ(kernel.updatesAtClear, 1u);
}

TEST(DSPKernel, RandomizeStaysInRangeAndSkipsUnrandomizable)
{
    TestKernel kernel;
    kernel.init(2, 44100);
    std::srand(1234);
    for (int round = 0; round < 300; ++round)
    {
        const auto result = kernel.randomize();
        // Each round randomises eight parameters, and InputGain must never be one of them.
        ASSERT_EQ(result.size(), 8u);
        for (const auto& [parameter, value] : result)
        {
            SCOPED_TRACE(parameter->name);
            ASSERT_NE(parameter->id, static_cast<int>(TestKernel::InputGain));
            ASSERT_GE(value, parameter->min);
            ASSERT_LE(value, parameter->max);
            // Integer and on/off parameters must come out as whole numbers.
            if (parameter->unit == ParameterUnit::Integer || parameter->unit == ParameterUnit::OnOff)
            {
                ASSERT_EQ(value, std::round(value));
            }
            if (parameter->id == static_cast<int>(TestKernel::DryWet))
            {
                ASSERT_GE(value, 20.0f) << "narrowed by the product";
            }
        }
        EXPECT_EQ(result.front().first->id, static_cast<int>(TestKernel::Frequency)) << "order of addition";
    }
    // The fixture records that three values were drawn before DryWet, so DryWet comes fourth in
    // order of addition.
    EXPECT_EQ(kernel.chosenBefore[TestKernel::DryWet], 3u) << "sees the values drawn before it";
    // Randomising also leaves a clear request pending.
    EXPECT_TRUE(kernel.isClearRequested());
}

TEST(DSPKernel, ModulationFeedback)
{
    TestKernel kernel;
    // Destination 0 is wired to the DryWet parameter, and destination 1 to no parameter.
    ASSERT_EQ(kernel.destinations[0].parameter, kernel.getParameters()->getDSPParameter(TestKernel::DryWet));
    EXPECT_EQ(kernel.destinations[1].parameter, nullptr);

    kernel.process(4, 0, 0);
    kernel.fillModulationFeedbacks(&kernel.buffers, { { TestKernel::Modulated, false } });
    // The Modulated block value is written to the feedback buffer normalised as 0.25, and flags
    // are raised for it and for the destination it selects.
    EXPECT_FLOAT_EQ(kernel.feedbackBuffers[TestKernel::Modulated][0], 0.25f) << "normalised";
    EXPECT_TRUE(*kernel.feedbackFlags[TestKernel::Modulated]);
    EXPECT_TRUE(*kernel.feedbackFlags[TestKernel::DryWet]) << "the selected destination";

    // A marker value of -1 must survive the fill once UI feedback is off.
    kernel.feedbackBuffers[TestKernel::Modulated][0] = -1.0f;
    kernel.uiFeedbackEnabled = false;
    kernel.fillModulationFeedbacks(&kernel.buffers, { { TestKernel::Modulated, false } });
    EXPECT_EQ(kernel.feedbackBuffers[TestKernel::Modulated][0], -1.0f);
}

TEST(DSPKernel, MidiLayerSilencesOutputsFromOffset)
{
    TestKernel kernel;
    float left[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
    BufferList outputs;
    outputs[0] = left;
    kernel.setBuffers(&outputs);
    // With offset 2 and 4 frames, output frames 2 to 5 are zeroed and frames 1 and 6 keep their
    // value.
    kernel.process(4, 2, 0);
    EXPECT_EQ(left[1], 1.0f);
    EXPECT_EQ(left[2], 0.0f) << "output silenced from the offset on";
    EXPECT_EQ(left[5], 0.0f);
    EXPECT_EQ(left[6], 1.0f);

    BufferList input;
    // Configured with one input bus and two output buses, the kernel reports that it does not
    // accept MIDI.
    kernel.setBuffers(std::vector<BufferList*> { &input }, std::vector<BufferList*> { &outputs, &outputs });
    EXPECT_FALSE(kernel.acceptsMidi());
}

// A synchronised rate ramps through its table like any table parameter; an immediate one
// hands the product the musical fraction at the rounded, clamped index.
TEST(DSPKernel, SyncRateParameterHandsOverItsFraction)
{
    // A FilterDSPKernel built with two SyncRateParameter entries over the same four fractions. Id
    // 0 is immediate with default index 1, and id 1 is ramped with default index 2. process()
    // checks the parameter blocks out into buffers.
    class SyncKernel : public FilterDSPKernel
    {
    public:
        SyncKernel()
        {
            auto* list = new TestKernel::List(2);
            ParameterTemplate immediate;
            immediate.max = 3;
            immediate.flags = ParameterFlags::Immediate;
            list->setEntry(new SyncRateParameter(0, "SyncRate", immediate, 1, fractions));
            ParameterTemplate ramped = immediate;
            ramped.flags = 0;
            list->setEntry(new SyncRateParameter(1, "SyncRamp", ramped, 2, fractions));
            // allocParameters() comes first and initParameters() last in the constructor, as the
            // death tests above require.
            allocParameters(list, &buffers);
            initParameters();
        }
        void clear() override {}
        void updateParameter(unsigned long id, float value) override { updates.emplace_back(id, value); }
        void process(unsigned long frames, unsigned long offset, long bus) override
        {
            FilterDSPKernel::process(frames, offset, bus);
            getParameters()->checkOutBuffers(frames, &buffers);
        }

        const std::vector<std::pair<int, int>> fractions { { 1, 16 }, { 1, 8 }, { 3, 16 }, { 1, 4 } };
        ParameterBufferList buffers;
        std::vector<std::pair<unsigned long, float>> updates;
    };

    SyncKernel kernel;
    ASSERT_EQ(kernel.updates.size(), 1u);
    EXPECT_EQ(kernel.updates[0].second, 0.125f) << "the default index 1 during construction";

    const struct
    {
        float index;
        float fraction;
    } cases[] = { { 2.0f, 0.1875f }, { 2.5f, 0.25f }, { -4.0f, 0.0625f }, { 9.0f, 0.25f }, { std::nanf(""), 0.25f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        kernel.updates.clear();
        kernel.setParameter(0, c.index);
        kernel.process(4, 0, 0);
        ASSERT_EQ(kernel.updates.size(), 1u);
        EXPECT_EQ(kernel.updates[0].second, c.fraction);
    }

    // The ramped parameter still holds its default index 2, so its block carries 3/16.
    kernel.process(4, 0, 0);
    EXPECT_EQ(kernel.buffers[1][0], 0.1875f) << "the ramped one's block holds the quotient";
    EXPECT_EQ(kernel.getParameter(1), 2.0f) << "its UI value stays the index";
}
