#pragma once

// The GoogleTest environment that makes the test's main thread JUCE's message thread for the
// whole run (the JUCE-initialising test main and the screenshot program register it).

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <memory>

namespace TestSupport
{
class JuceEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
} // namespace TestSupport
