#pragma once

// The race of the UI stress tests: automation (host parameter changes, the kernel's live values)
// on a thread of its own, as on the audio thread, against the editor's tick on the message
// thread, so that every hand-off between the two runs under ThreadSanitizer.

#include <atomic>
#include <functional>
#include <thread>

namespace UITest
{
/** Runs automation on another thread while tick runs over and over on this one (the message
    thread). The automation starts once the first tick has begun, so that the two overlap; the
    ticks go on until it is done. Returns the number of ticks (at least one). */
inline int tickDuringAutomation(const std::function<void()>& automation, const std::function<void()>& tick)
{
    std::atomic<bool> ticking { false };
    std::atomic<bool> done { false };
    std::thread other(
        [&]
        {
            while (!ticking.load())
                std::this_thread::yield();
            automation();
            done.store(true);
        });
    int ticks = 0;
    do
    {
        ticking.store(true);
        tick();
        ++ticks;
    } while (!done.load());
    other.join();
    return ticks;
}
} // namespace UITest
