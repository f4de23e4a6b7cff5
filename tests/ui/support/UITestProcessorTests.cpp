// The editor tests' processor: what the controls attach to.
#include <gtest/gtest.h>

#include "ui/support/UITestProcessor.h"

// DelayLineCount uses the count-one-to-four template, so the host int starts at 1 and its default
// of 2 reads back as plain 2; Display, being display-only, has no host parameter, while the kernel
// still allocates its two-float buffer.
TEST(UITestProcessor, TreeHoldsEveryHostTypeAndTheKernelItsLiveValues)
{
    UITest::Processor processor;
    auto* voices = processor.host(UITest::Voices);
    ASSERT_NE(voices, nullptr);
    EXPECT_NE(dynamic_cast<juce::AudioParameterInt*>(voices), nullptr);
    EXPECT_EQ(voices->getNormalisableRange().start, 1.0f);
    EXPECT_NE(dynamic_cast<juce::AudioParameterBool*>(processor.host(UITest::Enabled)), nullptr);
    EXPECT_NE(dynamic_cast<juce::AudioParameterFloat*>(processor.host(UITest::Mix)), nullptr);
    EXPECT_EQ(processor.host(UITest::Display), nullptr);
    EXPECT_NE(processor.testKernel().feedback(UITest::Display), nullptr);
    EXPECT_EQ(processor.plain(UITest::Voices), 2.0f);
    EXPECT_NE(processor.treeState.undoManager, nullptr);
}
