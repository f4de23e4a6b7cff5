// Saves a PNG of the editor as a host shows it: the built bundle loaded by the test host, its
// editor opened in a real window on an X server (scripts/screenshot.sh starts Xvfb), audio
// running, and the screen's pixels under the plug-in's window written out.
//
// Usage: tolven_editor_screenshot <picture.png>
#include <gtest/gtest.h>

#include <cstdio>

#include "support/JuceEnvironment.h"
#include "window/EditorHost.h"
#include "window/XDriver.h"

namespace
{
juce::String target;
} // namespace

TEST(EditorScreenshot, SavesThePluginWindow)
{
    WindowTest::EditorHost host;
    ASSERT_TRUE(host.loaded());
    ASSERT_TRUE(host.openEditor());
    // The animated parts run a while with audio going through.
    WindowTest::EditorHost::settle(1000);

    const auto bounds = host.editorScreenBounds();
    const juce::File png = juce::File::getCurrentWorkingDirectory().getChildFile(target);
    ASSERT_TRUE(png.getParentDirectory().createDirectory());
    ASSERT_TRUE(WindowTest::saveScreenArea(bounds, png));
    const auto picture = juce::ImageFileFormat::loadFrom(png);
    ASSERT_TRUE(picture.isValid());
    EXPECT_GT(WindowTest::countColours(picture), 20) << "the picture is flat";
    std::printf("Saved %s (%d x %d)\n", png.getFullPathName().toRawUTF8(), bounds.getWidth(), bounds.getHeight());
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: %s <picture.png>\n", argv[0]);
        return 2;
    }
    target = juce::String::fromUTF8(argv[1]);
    ::testing::AddGlobalTestEnvironment(new TestSupport::JuceEnvironment());
    return RUN_ALL_TESTS();
}
