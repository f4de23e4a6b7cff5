// The listeners a control registers with the parameter tree: every one added is removed in one
// call, a second call is harmless, and the helper's own end removes what is still there.
#include <gtest/gtest.h>

#include <memory>

#include "ui/kit/ParameterListeners.h"
#include "ui/support/UITestProcessor.h"

namespace
{
struct CountingListener : juce::AudioProcessorValueTreeState::Listener
{
    void parameterChanged(const juce::String& id, float) override { heard.add(id); }
    juce::StringArray heard;
};

void nudge(UITest::Processor& processor, unsigned long id)
{
    auto* host = processor.host(id);
    host->setValueNotifyingHost(host->getValue() > 0.5f ? 0.0f : 1.0f);
}
} // namespace

TEST(ParameterListeners, RemovesEveryListenerItAddedOnceOnly)
{
    UITest::Processor processor;
    CountingListener owner;
    auto listeners = std::make_unique<ParameterListeners>(owner);
    listeners->add(processor.treeState, "DryWet");
    listeners->add(processor.treeState, "Gain");
    // A name the tree does not know is taken and ignored, as the tree does.
    listeners->add(processor.treeState, "NoSuchParameter");
    nudge(processor, UITest::Mix);
    nudge(processor, UITest::Gain);
    nudge(processor, UITest::Cutoff);
    EXPECT_EQ(owner.heard, juce::StringArray({ "DryWet", "Gain" }));

    listeners->removeAll();
    listeners->removeAll();
    nudge(processor, UITest::Mix);
    nudge(processor, UITest::Gain);
    EXPECT_EQ(owner.heard.size(), 2);

    // Added again after a removal, and left for the helper's end to take away.
    listeners->add(processor.treeState, "Cutoff");
    nudge(processor, UITest::Cutoff);
    EXPECT_EQ(owner.heard.size(), 3);
    listeners.reset();
    nudge(processor, UITest::Cutoff);
    EXPECT_EQ(owner.heard.size(), 3);
}

TEST(ParameterListeners, AddAndReportHandsOverThePresentPlainValue)
{
    UITest::Processor processor;
    processor.setPlain(UITest::Gain, 6.0f);
    struct Recording : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged(const juce::String& id, float value) override { heard.emplace_back(id, value); }
        std::vector<std::pair<juce::String, float>> heard;
    } owner;
    ParameterListeners listeners(owner);

    EXPECT_EQ(listeners.addAndReport(processor.treeState, "NoSuchParameter"), nullptr);
    EXPECT_TRUE(owner.heard.empty());

    EXPECT_EQ(listeners.addAndReport(processor.treeState, "Gain"), processor.host(UITest::Gain));
    ASSERT_EQ(owner.heard.size(), 1u);
    EXPECT_EQ(owner.heard[0].first, "Gain");
    EXPECT_FLOAT_EQ(owner.heard[0].second, 6.0f);
    nudge(processor, UITest::Gain);
    EXPECT_EQ(owner.heard.size(), 2u) << "and it listens from then on";
}
