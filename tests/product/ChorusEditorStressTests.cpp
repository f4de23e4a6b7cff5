// The chorus's editor under host automation: parameter changes arrive on another thread while
// the message thread opens editors, ticks, paints and closes them, and the processor sends the
// equal depths' queued writes. Built and run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

#include "dsp/kernel/DSPKernel.h"
#include "dsp/parameters/ParameterList.h"
#include "plugin/PluginProcessor.h"
#include "presets/PresetManagerTestSupport.h"
#include "product/ChorusEditor.h"
#include "product/ChorusProcessor.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"

TEST(ChorusEditorStress, AutomationWhileEditorsOpenTickAndClose)
{
    presettest::TemporaryHome home;
    std::unique_ptr<juce::AudioProcessor> holder(createPluginFilter());
    auto& processor = *static_cast<PluginProcessor*>(holder.get());

    // The filter type, the delay lines, the equal-depths switch and both depths, the time.
    std::vector<juce::RangedAudioParameter*> automated;
    for (int index : { 4, 5, 6, 11, 12, 13 })
        automated.push_back(processor.treeState.getParameter(
            processor.kernel->getParameters()->parameters.at(static_cast<size_t>(index))->name));

    std::atomic<bool> done { false };
    std::thread automation(
        [&]
        {
            std::mt19937 random(11);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            while (!done.load())
                for (auto* parameter : automated)
                    parameter->setValueNotifyingHost(unit(random));
        });

    for (int round = 0; round < 8; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(holder->createEditor());
        auto& chorus = *static_cast<ChorusEditor*>(editor.get());
        for (int t = 0; t < 6; ++t)
        {
            chorus.timerCallback();
            UITest::paintToImage(chorus);
            UITest::pumpMessages(3);
        }
        editor.reset();
        UITest::pumpMessages(3);
    }
    done = true;
    automation.join();
    SUCCEED();
}
