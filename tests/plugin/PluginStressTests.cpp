// The processor under concurrent use, as hosts drive it: audio blocks on one thread,
// automation from the host's thread, state saves and restores from another, and the
// editor's queued writes flushed by the timer on the message thread. Built and run under
// ThreadSanitizer as well.
#include "plugin/PluginTestSupport.h"

#include "dsp/parameters/Parameter.h"
#include "product/ChorusParameterList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

using Id = ChorusParameterList::Id;

TEST(PluginProcessorStress, AutomationStateAndQueuedWritesWhileAudioRuns)
{
    ProbeProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    const auto saved = [&]
    {
        juce::MemoryBlock block;
        processor.getStateInformation(block);
        return block;
    }();

    std::atomic<bool> running { true };
    std::atomic<bool> allFinite { true };
    std::atomic<int> blocks { 0 };

    std::thread audio([&]
                      {
                          juce::AudioBuffer<float> buffer(2, 512);
                          juce::MidiBuffer midi;
                          float phase = 0.0f;
                          const int sizes[] = { 512, 64, 1, 0, 300 };
                          for (int n = 0; running; ++n)
                          {
                              const int frames = sizes[n % 5];
                              buffer.setSize(2, frames, false, false, true);
                              for (int i = 0; i < frames; ++i, phase += 0.03f)
                                  for (int c = 0; c < 2; ++c)
                                      buffer.setSample(c, i, 0.5f * std::sin(phase));
                              processor.processBlock(buffer, midi);
                              for (int c = 0; c < 2; ++c)
                                  for (int i = 0; i < frames; ++i)
                                      if (!std::isfinite(buffer.getSample(c, i)))
                                          allFinite = false;
                              ++blocks;
                          }
                      });

    std::thread automation([&]
                           {
                               std::mt19937 random(1);
                               const auto& parameters = static_cast<juce::AudioProcessor&>(processor).getParameters();
                               while (running)
                               {
                                   auto* p = parameters[static_cast<int>(random() % static_cast<unsigned>(parameters.size()))];
                                   p->beginChangeGesture();
                                   p->setValueNotifyingHost(static_cast<float>(random() % 1000) / 999.0f);
                                   p->endChangeGesture();
                                   std::this_thread::yield();
                               }
                           });

    std::thread state([&]
                      {
                          while (running)
                          {
                              juce::MemoryBlock block;
                              processor.getStateInformation(block);
                              processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
                              std::this_thread::sleep_for(std::chrono::milliseconds(5));
                          }
                      });

    // The message thread: the editor's queued writes and the 60 Hz tick.
    std::mt19937 random(2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end)
    {
        processor.setParameterValue(Id::ModulationDepthLeft, static_cast<float>(random() % 100), -1);
        processor.setParameterValue(Id::ModulationDepthRight, static_cast<float>(random() % 100), Id::ModulationDepthLeft);
        processor.setParameterValue(Id::DelayLineCount, static_cast<float>(1 + random() % 4), -1);
        processor.timerCallback();
        (void) processor.getParameterValue(Id::DryWet);
        // The editor reads the restored name while the host's thread writes it.
        (void) processor.presetManager->getRestoredPresetName();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    running = false;
    audio.join();
    automation.join();
    state.join();

    EXPECT_TRUE(allFinite.load());
    EXPECT_GT(blocks.load(), 10);
    EXPECT_TRUE(processor.areWritesEnabled());
}

TEST(PluginProcessorStress, HostRestoresStateWhileTheUserUndoesAndRandomizes)
{
    // The host's thread restores a saved state in a loop while the message thread
    // randomizes, undoes and redoes: both reach the tree's undo history.
    ProbeProcessor processor;
    const auto saved = [&]
    {
        juce::MemoryBlock block;
        processor.getStateInformation(block);
        return block;
    }();

    std::atomic<bool> running { true };
    std::atomic<int> restores { 0 };
    std::thread host([&]
                     {
                         while (running)
                         {
                             processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
                             ++restores;
                         }
                     });

    int steps = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end)
    {
        processor.randomize();
        processor.undo();
        processor.redo();
        processor.undo();
        // Hand-offs to the message thread (a history clear after a host restore) run here.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        ++steps;
    }

    running = false;
    host.join();

    EXPECT_GT(restores.load(), 10);
    EXPECT_GT(steps, 10);
    EXPECT_TRUE(processor.areWritesEnabled());
}
