// The editor as a user meets it in a host: the built bundle loaded by a test host, its editor
// in a real window on an X server, real pointer and keyboard input through the X server, and
// the host's parameter values and the plug-in's state read after each step.
#include <gtest/gtest.h>

#include <map>

#include "window/EditorHost.h"
#include "window/EditorLayout.h"
#include "window/UserFolders.h"
#include "window/XDriver.h"

namespace
{
using WindowTest::EditorHost;
using WindowTest::EditorLayout;
using WindowTest::Part;
using WindowTest::XInput;

class EditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.loaded());
        ASSERT_TRUE(host.openEditor());
    }

    /** The editor's parts at its present size (probed once per size). */
    const EditorLayout& layout()
    {
        const auto size = host.editorSize();
        auto& cached = layouts[{ size.x, size.y }];
        if (cached.empty())
            cached = EditorLayout::probe(size);
        return cached;
    }

    /** The editor as its own code paints it for the hosted plug-in's present state, with the
        overlays named shown. */
    WindowTest::ProbeResult reference(const juce::StringArray& shown = {})
    {
        auto state = host.state();
        EXPECT_NE(state, nullptr);
        WindowTest::ProbeRequest request;
        request.size = host.editorSize();
        request.state = state.get();
        request.snapshot = true;
        request.shown = shown;
        return WindowTest::runProbe(request);
    }

    /** A point of the editor on the screen. */
    juce::Point<int> onScreen(juce::Point<int> inEditor) const
    {
        return host.editorScreenBounds().getTopLeft() + inEditor;
    }

    juce::Point<int> onScreen(const Part& part) const { return onScreen(part.centre()); }

    bool isModified()
    {
        auto state = host.state();
        return state != nullptr && state->getBoolAttribute("HasPresetBeenModified", false);
    }

    /** Every test meets the plug-in as a new user does: no user presets, no settings. */
    struct FreshUser
    {
        FreshUser() { WindowTest::clearUserFolders(); }
    } freshUser;
    EditorHost host;
    XInput input;
    static inline std::map<std::pair<int, int>, EditorLayout> layouts;
};

/** The slider the generic editor shows for a parameter: the one beside its name. */
const Part* genericSlider(const EditorLayout& layout, const juce::String& parameterName)
{
    const auto* name = layout.find([&](const Part& p) { return p.type == "juce::Label" && p.text == parameterName; });
    if (name == nullptr)
        return nullptr;
    const auto* row = layout.parentOf(*name);
    return row != nullptr ? layout.findIn(*row, EditorLayout::ofType("juce::Slider")) : nullptr;
}
} // namespace

TEST_F(EditorWindow, OpensAsARealWindowThatShowsWhatTheEditorPaints)
{
    const auto bounds = host.editorScreenBounds();
    EXPECT_EQ(bounds.getWidth(), host.editorSize().x);
    EXPECT_EQ(bounds.getHeight(), host.editorSize().y);

    const auto picture = host.screenshot();
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.getWidth(), bounds.getWidth());
    // Text, sliders and panels: far more than a flat fill's colours.
    EXPECT_GT(WindowTest::countColours(picture), 20);

    // The same editor painted in-process from the same state.
    const auto painted = reference();
    ASSERT_TRUE(painted.ok);
    EXPECT_LT(WindowTest::meanDifference(picture, painted.snapshot, picture.getBounds()), 2.0);
}

TEST_F(EditorWindow, DraggingASliderChangesTheHostValueInsideAGesture)
{
    const auto* slider = genericSlider(layout(), "DelayTime");
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->showing);
    const float before = host.value("DelayTime");
    EXPECT_FALSE(isModified());

    const auto from = onScreen(slider->centre());
    input.drag(from, from + juce::Point<int>(slider->bounds.getWidth() / 4, 0));
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.value("DelayTime") > before + 0.05f; }))
        << host.value("DelayTime");
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.report("DelayTime").gesturesEnded.load() >= 1; }));
    EXPECT_EQ(host.report("DelayTime").gesturesBegun.load(), host.report("DelayTime").gesturesEnded.load());
    EXPECT_TRUE(isModified());
    // Nothing else moved.
    EXPECT_EQ(host.report("DryWet").changes.load(), 0);
}

TEST_F(EditorWindow, ClosingAndReopeningKeepsTheSizeAndTheValue)
{
    const auto* slider = genericSlider(layout(), "Feedback");
    ASSERT_NE(slider, nullptr);
    const auto from = onScreen(slider->centre());
    input.drag(from, from + juce::Point<int>(slider->bounds.getWidth() / 5, 0));
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.report("Feedback").gesturesEnded.load() >= 1; }));
    const float changed = host.value("Feedback");
    const auto size = host.editorSize();

    host.closeEditor();
    EXPECT_TRUE(host.editorScreenBounds().isEmpty());
    ASSERT_TRUE(host.openEditor());
    EXPECT_EQ(host.editorSize(), size);
    EXPECT_EQ(host.editorScreenBounds().getWidth(), size.x);
    EXPECT_EQ(host.value("Feedback"), changed);
    EXPECT_TRUE(isModified());
}
