#include <gtest/gtest.h>

#include "dsp/kernel/TestKernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

// One thread changes parameters (ramped, immediate, a frequency ramping in note numbers, a
// value table) and requests clears while another runs blocks and a third reads the values
// back. Every value seen anywhere must be one that was requested (no torn hand-off), every
// block must stay inside the range spanned by the requests, and once the changes stop the
// audio side settles exactly on the last request. Run under ThreadSanitizer as well.
TEST(ParameterStress, ChangesWhileBlocksRun)
{
    TestKernel kernel;
    kernel.init(2, 48000);
    kernel.updates.clear();
    kernel.updates.reserve(1 << 20);

    const std::vector<float> dryWets { 0.0f, 25.0f, 50.0f, 75.0f, 100.0f };
    const std::vector<float> lineCounts { 1.0f, 2.0f, 3.0f, 4.0f };
    const std::vector<float> frequencies { 100.0f, 1000.0f, 10000.0f };
    const std::vector<float> tableIndices { 0.0f, 1.0f, 2.0f, 3.0f };

    std::atomic<bool> stop { false };
    std::atomic<int> audioFailures { 0 };
    std::atomic<int> readerFailures { 0 };
    std::atomic<long> blocks { 0 };

    std::thread audio([&] {
        while (!stop.load(std::memory_order_acquire))
        {
            kernel.process(64, 0, 0);
            const float* dryWet = kernel.block(TestKernel::DryWet);
            const float* table = kernel.block(TestKernel::Table);
            for (int i = 0; i < 64; ++i)
            {
                if (!(dryWet[i] >= 0.0f && dryWet[i] <= 100.0f))
                    audioFailures.fetch_add(1);
                if (!(table[i] >= 0.25f && table[i] <= 2.0f))
                    audioFailures.fetch_add(1);
            }
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });

    const auto contains = [](const std::vector<float>& set, float value) {
        return std::find(set.begin(), set.end(), value) != set.end();
    };

    std::thread reader([&] {
        while (!stop.load(std::memory_order_acquire))
        {
            if (!contains(dryWets, kernel.getParameter(TestKernel::DryWet)))
                readerFailures.fetch_add(1);
            if (!contains(lineCounts, kernel.getParameter(TestKernel::Lines)))
                readerFailures.fetch_add(1);
            if (!contains(tableIndices, kernel.getParameter(TestKernel::Table)))
                readerFailures.fetch_add(1);
            const float frequency = kernel.getParameter(TestKernel::Frequency);
            if (!std::any_of(frequencies.begin(), frequencies.end(),
                             [&](float f) { return std::fabs(frequency - f) <= f * 1e-4f; })
                && std::fabs(frequency - 400.0f) > 400.0f * 1e-4f)
                readerFailures.fetch_add(1);
        }
    });

    std::mt19937 random(42);
    const auto pick = [&](const std::vector<float>& set) { return set[random() % set.size()]; };
    const int changes = 20000;
    for (int i = 0; i < changes || blocks.load() < 2000; ++i)
    {
        kernel.setParameter(TestKernel::DryWet, pick(dryWets));
        kernel.setParameter(TestKernel::Lines, pick(lineCounts));
        kernel.setParameter(TestKernel::Frequency, pick(frequencies));
        kernel.setParameter(TestKernel::Table, pick(tableIndices));
        if (i % 97 == 0)
            kernel.requestClear();
        if (i % 64 == 0)
            std::this_thread::yield();
    }
    kernel.setParameter(TestKernel::DryWet, 75.0f);
    kernel.setParameter(TestKernel::Lines, 3.0f);
    kernel.setParameter(TestKernel::Table, 2.0f);

    // Let the audio side take the final requests and finish their ramps.
    const long settledFrom = blocks.load() + 40;
    while (blocks.load() < settledFrom)
        std::this_thread::yield();
    stop.store(true, std::memory_order_release);
    audio.join();
    reader.join();

    EXPECT_EQ(audioFailures.load(), 0);
    EXPECT_EQ(readerFailures.load(), 0);
    EXPECT_EQ(kernel.block(TestKernel::DryWet)[63], 75.0f);
    EXPECT_EQ(kernel.block(TestKernel::Table)[63], 1.0f);
    ASSERT_FALSE(kernel.updates.empty());
    EXPECT_EQ(kernel.updates.back().second, 3.0f);
    for (const auto& [id, value] : kernel.updates)
        ASSERT_TRUE(id == TestKernel::Lines && contains(lineCounts, value)) << id << " " << value;
    EXPECT_GT(kernel.clears.load(), 0);
}
