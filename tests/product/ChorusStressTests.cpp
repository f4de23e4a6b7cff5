#include "ChorusTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using Id = ChorusParameterList::Id;

// The immediate parameters arrive from another thread while blocks run: each block uses one
// consistent set (never a line whose ring was not prepared, never a count outside 1..4), and
// the output stays finite. Under ThreadSanitizer this also proves the hand-off race-free.
TEST(ChorusStress, ImmediateParametersChangeWhileBlocksRun)
{
    ChorusTestRig rig;
    std::atomic<bool> running { true };
    std::thread writer([&] {
        unsigned int k = 0;
        while (running.load())
        {
            rig.kernel->setParameter(Id::DelayLineCount, static_cast<float>(k % 6));
            rig.kernel->setParameter(Id::EqualDepths, static_cast<float>(k % 2));
            rig.kernel->setParameter(Id::InputFilterType, static_cast<float>((k / 2) % 2));
            rig.kernel->updateParameter(Id::DelayLineCount, static_cast<float>(k % 7));
            rig.kernel->setParameter(Id::DelayTime, static_cast<float>(1 + k % 30));
            rig.kernel->requestClear();
            ++k;
            std::this_thread::yield();
        }
    });
    ChorusTestRig::Stereo signal = ChorusTestRig::noise(512);
    for (int block = 0; block < 3000; ++block)
    {
        rig.processBlock(signal[0].data(), signal[1].data(), signal[0].data(), signal[1].data(), 512);
        for (const auto& channel : signal)
            for (float x : channel)
                ASSERT_TRUE(std::isfinite(x));
        const int lines = rig.kernel->getActiveLines();
        ASSERT_GE(lines, 1);
        ASSERT_LE(lines, 4);
    }
    running = false;
    writer.join();
}
} // namespace
