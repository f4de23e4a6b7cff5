// GoogleTest main for tests that need JUCE's message manager: the test's main
// thread becomes the message thread for the whole run.
#include <gtest/gtest.h>

#include "support/JuceEnvironment.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TestSupport::JuceEnvironment());
    return RUN_ALL_TESTS();
}
