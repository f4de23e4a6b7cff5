// The editor as a user meets it in a host: the built bundle loaded by a test host, its editor
// in a real window on an X server, real pointer and keyboard input through the X server, and
// the host's parameter values and the plug-in's state read after each step. Where a step
// changes what the window shows, the screen's pixels are compared with the same editor painted
// in-process from the same state (the layout probe).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/JuceTestHelpers.h"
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
using Button = WindowTest::XInput::Button;

const char* const hostParameters[] = { "InputGain",           "InputFilterFrequency", "InputFilterResonance",
                                       "InputFilterType",     "DelayTime",            "DelayLineCount",
                                       "DelayLinesOffset",    "StereoWidth",          "Feedback",
                                       "ModulationRate",      "EqualDepths",          "ModulationDepthLeft",
                                       "ModulationDepthRight", "DryWet" };

bool isSlider(const Part& part)
{
    return part.type == "juce::Slider" || part.type == "CustomSlider" || part.type == "ReverseSlider";
}

bool isButton(const Part& part)
{
    return part.type.contains("Button") && !part.type.contains("LookAndFeel");
}

class EditorWindow : public ::testing::Test
{
protected:
    /** Where the pointer rests between steps: outside every editor. */
    static constexpr juce::Point<int> rest { 1200, 1000 };

    void SetUp() override
    {
        ASSERT_TRUE(host.loaded());
        ASSERT_TRUE(host.openEditor());
        ASSERT_FALSE(layout().empty());
        // The pointer rests outside the editor between steps (no hover looks in pictures).
        input.moveTo(rest);
        firstPicture = host.screenshot();
    }

    /** The editor's parts at its present size (probed once per size and run). */
    const EditorLayout& layout() { return layoutAt(host.editorSize()); }

    static const EditorLayout& layoutAt(juce::Point<int> size)
    {
        auto& cached = layouts[{ size.x, size.y }];
        if (cached.empty())
            cached = EditorLayout::probe(size);
        return cached;
    }

    const Part* withId(const juce::String& id) { return layout().find(EditorLayout::withId(id)); }

    /** The control of a parameter. */
    const Part* control(const juce::String& parameter)
    {
        return layout().find([&](const Part& p) { return p.parameter == parameter && p.showing; });
    }

    /** The knob or slider inside a parameter's control. */
    const Part* sliderOf(const juce::String& parameter)
    {
        const auto* c = control(parameter);
        return c != nullptr ? layout().findIn(*c, isSlider) : nullptr;
    }

    /** The buttons inside a part, left to right. */
    std::vector<const Part*> buttonsIn(const Part& within)
    {
        std::vector<const Part*> buttons;
        for (const auto& p : layout().all())
            if (isButton(p) && layout().isBelow(p, within))
                buttons.push_back(&p);
        std::sort(buttons.begin(), buttons.end(),
                  [](const Part* a, const Part* b) { return a->bounds.getX() < b->bounds.getX(); });
        return buttons;
    }

    /** A text button of the preset browser itself (not of its dialogs). */
    const Part* browserButton(const juce::String& text)
    {
        const auto* browser = withId("preset-browser");
        if (browser == nullptr)
            return nullptr;
        return layout().find([&](const Part& p) { return p.parent == browser->index && p.text == text; });
    }

    /** The preset list: the browser's wider list box, on the right. */
    const Part* presetList()
    {
        const auto* browser = withId("preset-browser");
        const Part* widest = nullptr;
        if (browser != nullptr)
            for (const auto& p : layout().all())
                if (p.type == "juce::ListBox" && p.parent == browser->index
                    && (widest == nullptr || p.bounds.getWidth() > widest->bounds.getWidth()))
                    widest = &p;
        return widest;
    }

    juce::Point<int> at(juce::Point<int> inEditor) const { return host.editorScreenBounds().getTopLeft() + inEditor; }
    juce::Point<int> at(const Part& part) const { return at(part.centre()); }

    void click(const Part& part, Button button = Button::left) { input.click(at(part), button); }

    /** Drags an editor's corner resizer by offset and waits until the drag has been taken
        whole: the editor keeps its aspect, so it takes one of the two distances whole and fits
        the other to it (no step before the last gives either), and its window on the screen
        has that size. */
    void dragCorner(EditorHost& editor, juce::Point<int> offset)
    {
        const auto before = editor.editorSize();
        const auto* corner = layoutAt(before).find(EditorLayout::ofType("juce::ResizableCornerComponent"));
        ASSERT_NE(corner, nullptr);
        const auto from = editor.editorScreenBounds().getTopLeft() + corner->centre();
        input.drag(from, from + offset);
        input.moveTo(rest);
        ASSERT_TRUE(EditorHost::waitUntil([&] {
            const auto size = editor.editorSize();
            const auto onScreen = editor.editorScreenBounds();
            return (size.x == before.x + offset.x || size.y == before.y + offset.y) && onScreen.getWidth() == size.x
                   && onScreen.getHeight() == size.y;
        })) << "the editor at " << editor.editorSize().toString() << ", its window at "
            << editor.editorScreenBounds().toString();
    }

    /** Clicks the undo or redo button once the window shows it lit: the editor enables it on
        its timer after the history changed, and a click before that meets a disabled button. */
    void clickOnceLit(const Part& button)
    {
        ASSERT_TRUE(EditorHost::waitUntil(
            [&] { return WindowTest::meanDifference(host.screenshot(), firstPicture, button.bounds) > 5.0; }))
            << button.id << " stays unlit";
        click(button);
    }

    /** A knob or slider dragged upwards by pixels (down when negative). */
    void dragUp(const Part& slider, int pixels)
    {
        const auto from = at(slider);
        input.drag(from, from - juce::Point<int>(0, pixels));
        input.moveTo(rest);
    }

    std::map<juce::String, float> values() const
    {
        std::map<juce::String, float> result;
        for (const char* name : hostParameters)
            result[name] = host.value(name);
        return result;
    }

    juce::String presetName() const
    {
        auto state = host.state();
        return state != nullptr ? state->getStringAttribute("PresetName") : juce::String();
    }

    bool isModified() const
    {
        auto state = host.state();
        return state != nullptr && state->getBoolAttribute("HasPresetBeenModified", false);
    }

    /** The editor as its own code paints it for the plug-in's present state (with the overlays
        named shown, after a right click on the control of a parameter, its library searching
        for a text). */
    WindowTest::ProbeResult paintedNow(const juce::StringArray& shown = {}, const juce::String& rightClicked = {},
                                       const juce::String& search = {})
    {
        auto state = host.state();
        EXPECT_NE(state, nullptr);
        WindowTest::ProbeRequest request;
        request.size = host.editorSize();
        request.state = state.get();
        request.snapshot = true;
        request.shown = shown;
        request.rightClicked = rightClicked;
        request.search = search;
        return WindowTest::runProbe(request);
    }

    /** Waits until the window shows each part as it is painted. */
    bool waitUntilShown(const std::vector<const Part*>& parts, const WindowTest::ProbeResult& painted,
                        double tolerance = 2.0)
    {
        if (!painted.ok)
            return false;
        juce::Image picture;
        const Part* differing = nullptr;
        double difference = 0.0;
        const bool shown = EditorHost::waitUntil(
            [&] {
                picture = host.screenshot();
                for (const auto* part : parts)
                {
                    differing = part;
                    difference = WindowTest::meanDifference(picture, painted.snapshot, part->bounds);
                    if (difference >= tolerance)
                        return false;
                }
                return true;
            });
        if (!shown && differing != nullptr)
        {
            const auto folder = savePictures(picture, painted.snapshot, differing->type + differing->id);
            ADD_FAILURE() << "the window's " << differing->type << " " << differing->id
                          << " differs from the painted one by " << difference << " (pictures in " << folder << ")";
        }
        return shown;
    }

    bool waitUntilShownAsPainted(const std::vector<const Part*>& parts, const juce::StringArray& shown = {},
                                 const juce::String& rightClicked = {}, double tolerance = 2.0)
    {
        return waitUntilShown(parts, paintedNow(shown, rightClicked), tolerance);
    }

    bool waitUntilShownAsPainted(const Part& part, const juce::StringArray& shown = {},
                                 const juce::String& rightClicked = {}, double tolerance = 2.0)
    {
        return waitUntilShownAsPainted(std::vector<const Part*> { &part }, shown, rightClicked, tolerance);
    }

    /** Writes two pictures (by default the window's and the painted one) beside the test
        program, for a look. */
    static juce::String savePictures(const juce::Image& window, const juce::Image& painted, const juce::String& what,
                                     const juce::String& first = "window", const juce::String& second = "painted")
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto stem = (juce::String(test != nullptr ? test->name() : "test") + "-" + what)
                              .replaceCharacters(":<> ", "____");
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile("window-failures");
        folder.createDirectory();
        TestSupport::writePng(window, folder.getChildFile(stem + "-" + first + ".png"));
        TestSupport::writePng(painted, folder.getChildFile(stem + "-" + second + ".png"));
        return folder.getFullPathName();
    }

    /** Waits until the plug-in has applied the preset named (case does not matter). */
    bool waitForPreset(const juce::String& name)
    {
        return EditorHost::waitUntil([&] { return presetName().equalsIgnoreCase(name) && !isModified(); });
    }

    /** Clicks the equal-depths switch when it is not as wanted; whether it then is (and, when
        on, the right depth has taken the left one). */
    bool switchEqualDepths(bool on)
    {
        const auto* equal = control("EqualDepths");
        if (equal == nullptr)
            return false;
        if ((host.value("EqualDepths") > 0.5f) != on)
            click(*equal);
        return EditorHost::waitUntil([&] { return (host.value("EqualDepths") > 0.5f) == on && depthsSettled(); });
    }

    /** With equal depths on, the right depth has taken the left one (the plug-in writes the
        follower on its timer, after the leader). */
    bool depthsSettled() const
    {
        return host.value("EqualDepths") < 0.5f
               || host.value("ModulationDepthRight") == host.value("ModulationDepthLeft");
    }

    /** Every gesture a parameter began has ended. */
    bool allGesturesClosed() const
    {
        return std::all_of(std::begin(hostParameters), std::end(hostParameters), [&](const char* name) {
            const auto& report = host.report(name);
            return report.gesturesBegun.load() == report.gesturesEnded.load();
        });
    }

    /** A knob or slider dragged by dragUp, and the drag taken whole: its gesture has ended with
        the value changed. */
    void dragUpAndWait(const Part& slider, const char* parameter, int pixels)
    {
        host.clearReports();
        const auto before = host.value(parameter);
        dragUp(slider, pixels);
        const auto& report = host.report(parameter);
        ASSERT_TRUE(EditorHost::waitUntil([&] {
            return host.value(parameter) != before && report.gesturesEnded.load() >= 1 && allGesturesClosed();
        })) << parameter << ": " << describe(report);
    }

    /** A parameter's gestures and stray writes, for a failure's message. */
    static std::string describe(const EditorHost::Report& report)
    {
        return std::to_string(report.gesturesBegun.load()) + " begun, " + std::to_string(report.gesturesEnded.load())
               + " ended, " + std::to_string(report.writesOutsideGesture.load()) + " writes outside";
    }

    void openBrowser()
    {
        const auto* name = withId("preset-name");
        ASSERT_NE(name, nullptr);
        click(*name);
        const auto* browser = withId("preset-browser");
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(waitUntilShownAsPainted(*browser, { "preset-browser" }, {}, 6.0));
    }

    /** The browser as the editor paints it for the plug-in's present state, its library
        searching for text. */
    WindowTest::ProbeResult browserPaintedFor(const juce::String& text)
    {
        return paintedNow({ "preset-browser" }, {}, text);
    }

    /** Types into the browser's search field (replacing what it held) and waits until the list
        shows what the search finds: the field tells the plug-in of its text through the
        plug-in's message queue, so the next input may reach the plug-in first. An empty text
        clears the search typed before: the list then holds the whole library, scrolled where the window had
        it (the painted editor scrolls elsewhere), so the wait is for the list, shown as the
        search left it, to change. */
    void search(const juce::String& text)
    {
        const auto* browser = withId("preset-browser");
        ASSERT_NE(browser, nullptr);
        const auto* field = layout().find(
            [&](const Part& p) { return p.parent == browser->index && p.type == "juce::TextEditor"; });
        ASSERT_NE(field, nullptr);
        const auto cleared = searchText;
        juce::Image found;
        if (text.isEmpty())
        {
            ASSERT_NO_FATAL_FAILURE(waitUntilListShows(cleared));
            found = host.screenshot();
        }
        click(*field);
        input.key("ctrl+a");
        input.key("BackSpace");
        if (text.isNotEmpty())
            input.type(text);
        searchText = text;
        if (text.isNotEmpty())
        {
            ASSERT_NO_FATAL_FAILURE(waitUntilListShows(text));
            return;
        }
        const auto* list = presetList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(EditorHost::waitUntil(
            [&] { return WindowTest::meanDifference(host.screenshot(), found, list->bounds) > 2.0; }))
            << "the list still shows what \"" << cleared << "\" found";
    }

    /** Waits until the preset list shows what a search finds, as the editor paints it. */
    void waitUntilListShows(const juce::String& text)
    {
        const auto painted = browserPaintedFor(text);
        ASSERT_TRUE(painted.ok);
        const auto* list = painted.layout.find(EditorLayout::withId("preset-list"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(waitUntilShown({ list }, painted)) << "the list for \"" << text << "\"";
    }

    /** Clicks the preset list's first row (on its name, which selects the row). */
    void clickFirstPreset()
    {
        const auto* list = presetList();
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->rowHeight, 0);
        input.click(at(juce::Point<int>(list->bounds.getCentreX(), list->bounds.getY() + list->rowHeight / 2)));
    }

    /** Where the plug-in writes a user preset of that name. */
    static juce::File userPresetFile(const juce::String& name)
    {
        return WindowTest::userPresetFolder().getChildFile(name + ".chprs");
    }

    /** Every test meets the plug-in as a new user does: no user presets, no settings. */
    struct FreshUser
    {
        FreshUser() { WindowTest::clearUserFolders(); }
    } freshUser;
    EditorHost host;
    XInput input;
    /** The editor as it first showed: nothing to undo or redo (the undo and redo buttons unlit). */
    juce::Image firstPicture;
    /** The text search() last typed (the plug-in keeps it while it runs). */
    juce::String searchText;
    static inline std::map<std::pair<int, int>, EditorLayout> layouts;
};
} // namespace

TEST_F(EditorWindow, OpensAtItsDesignSizeShowingWhatTheEditorPaints)
{
    EXPECT_EQ(host.editorSize(), juce::Point<int>(692, 330));
    EXPECT_EQ(host.editorScreenBounds().getWidth(), 692);
    EXPECT_EQ(host.editorScreenBounds().getHeight(), 330);

    // INPUT, CHORUS and MIX side by side below the header, 2 : 5 : 1.
    std::vector<juce::Rectangle<int>> sections;
    for (const char* title : { "INPUT", "CHORUS", "MIX" })
    {
        const auto* label = layout().find(EditorLayout::withText(title));
        ASSERT_NE(label, nullptr) << title;
        EXPECT_TRUE(label->showing) << title;
        const auto* section = layout().parentOf(*label);
        ASSERT_NE(section, nullptr) << title;
        sections.push_back(section->bounds);
    }
    EXPECT_LT(sections[0].getRight(), sections[1].getX() + 2);
    EXPECT_LT(sections[1].getRight(), sections[2].getX() + 2);
    EXPECT_NEAR(sections[0].getWidth(), 692 * 2 / 8, 2);
    EXPECT_NEAR(sections[1].getWidth(), 692 * 5 / 8, 2);
    EXPECT_NEAR(sections[2].getWidth(), 692 * 1 / 8, 2);
    EXPECT_NEAR(sections[0].getY(), 330 * 35 / 360, 2);
    const auto* name = withId("preset-name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "RAINBOW");

    // The header and every control but the animated display, as painted.
    std::vector<const Part*> parts { withId("header") };
    for (const char* parameter : hostParameters)
        if (const auto* c = control(parameter))
            parts.push_back(c);
    ASSERT_NE(parts.front(), nullptr);
    EXPECT_EQ(parts.size(), 14u); // the header and 13 controls (the resonance has the filter view's)
    EXPECT_TRUE(waitUntilShownAsPainted(parts));

    // The modulation display moves on its own.
    const auto* display = control("Oscilloscope");
    ASSERT_NE(display, nullptr);
    const auto first = host.screenshot();
    EXPECT_TRUE(EditorHost::waitUntil(
        [&] { return WindowTest::meanDifference(host.screenshot(), first, display->bounds) > 1.0; }));
}

TEST_F(EditorWindow, AKnobDragMarksThePresetAndUndoAndRedoTakeItBackAndForth)
{
    const auto* time = sliderOf("DelayTime");
    const auto* undo = withId("undo");
    const auto* redo = withId("redo");
    const auto* name = withId("preset-name");
    ASSERT_TRUE(time != nullptr && undo != nullptr && redo != nullptr && name != nullptr);
    const auto before = host.value("DelayTime");
    EXPECT_FALSE(isModified());

    dragUp(*time, 40);
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.value("DelayTime") > before + 0.02f; }));
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.report("DelayTime").gesturesEnded.load() >= 1; }));
    EXPECT_EQ(host.report("DelayTime").gesturesBegun.load(), host.report("DelayTime").gesturesEnded.load());
    const auto changed = host.value("DelayTime");
    EXPECT_TRUE(isModified());
    // "*RAINBOW" in the bar; the undo button lit.
    const auto painted = paintedNow();
    const auto* paintedName = painted.layout.find(EditorLayout::withId("preset-name"));
    ASSERT_NE(paintedName, nullptr);
    EXPECT_EQ(paintedName->text, "*RAINBOW");
    EXPECT_TRUE(waitUntilShown({ name }, painted));

    ASSERT_NO_FATAL_FAILURE(clickOnceLit(*undo));
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.value("DelayTime") == before; })) << host.value("DelayTime");
    ASSERT_NO_FATAL_FAILURE(clickOnceLit(*redo));
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.value("DelayTime") == changed; })) << host.value("DelayTime");
}

TEST_F(EditorWindow, WithEqualDepthsTheRightDepthFollowsTheLeft)
{
    const auto* left = sliderOf("ModulationDepthLeft");
    ASSERT_NE(left, nullptr);

    // Off: the depths are independent.
    ASSERT_TRUE(switchEqualDepths(false));
    const auto right = host.value("ModulationDepthRight");
    ASSERT_NO_FATAL_FAILURE(dragUpAndWait(*left, "ModulationDepthLeft", -30));
    EditorHost::settle(200);
    EXPECT_EQ(host.value("ModulationDepthRight"), right);

    // On: the right depth takes the left one, and follows it.
    ASSERT_TRUE(switchEqualDepths(true));
    host.clearReports();
    const auto before = host.value("ModulationDepthLeft");
    dragUp(*left, 40);
    ASSERT_TRUE(EditorHost::waitUntil([&] {
        return host.value("ModulationDepthLeft") != before
               && host.value("ModulationDepthRight") == host.value("ModulationDepthLeft");
    })) << host.value("ModulationDepthLeft") << " " << host.value("ModulationDepthRight");
    // The follower's value reaches the host as an edit of its own.
    EXPECT_GE(host.report("ModulationDepthRight").gesturesBegun.load(), 1);
}

TEST_F(EditorWindow, ASwitchClickAndAPadDragAreOneGestureAndOneUndoStepEach)
{
    const auto* time = sliderOf("DelayTime");
    const auto* equal = control("EqualDepths");
    const auto* pad = control("InputFilterFrequency");
    const auto* undo = withId("undo");
    ASSERT_TRUE(time != nullptr && equal != nullptr && pad != nullptr && undo != nullptr);
    ASSERT_GT(host.value("EqualDepths"), 0.5f);
    const auto timeBefore = host.value("DelayTime");

    // The earlier edit, its value not yet taken by the tree when the click comes.
    dragUp(*time, 40);
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.report("DelayTime").gesturesEnded.load() >= 1; }));
    const auto timeEdited = host.value("DelayTime");
    ASSERT_NE(timeEdited, timeBefore);

    host.clearReports();
    click(*equal);
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.report("EqualDepths").gesturesEnded.load() >= 1; }));
    EXPECT_LT(host.value("EqualDepths"), 0.5f);
    EditorHost::settle(100);
    EXPECT_EQ(host.report("EqualDepths").gesturesBegun.load(), 1);
    EXPECT_EQ(host.report("EqualDepths").gesturesEnded.load(), 1);
    ASSERT_NO_FATAL_FAILURE(clickOnceLit(*undo));
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.value("EqualDepths") > 0.5f; }));
    EXPECT_EQ(host.value("DelayTime"), timeEdited) << "the edit before the click stays";

    host.clearReports();
    const auto resonanceBefore = host.value("InputFilterResonance");
    dragUp(*pad, 30);
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.report("InputFilterResonance").gesturesEnded.load() >= 1; }));
    EXPECT_NE(host.value("InputFilterResonance"), resonanceBefore);
    EditorHost::settle(100);
    for (const char* axis : { "InputFilterFrequency", "InputFilterResonance" })
    {
        SCOPED_TRACE(axis);
        EXPECT_LE(host.report(axis).gesturesBegun.load(), 1);
        EXPECT_EQ(host.report(axis).gesturesBegun.load(), host.report(axis).gesturesEnded.load());
    }
    EXPECT_EQ(host.report("InputFilterResonance").gesturesBegun.load(), 1);
    ASSERT_NO_FATAL_FAILURE(clickOnceLit(*undo));
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.value("InputFilterResonance") == resonanceBefore; }));
    EXPECT_EQ(host.value("DelayTime"), timeEdited) << "the edit before the drag stays";
}

TEST_F(EditorWindow, TheFilterTypeButtonsSwitchTheFilterAndItsCurve)
{
    const auto* type = control("InputFilterType");
    const auto* view = control("InputFilterFrequency");
    ASSERT_TRUE(type != nullptr && view != nullptr);
    const auto buttons = buttonsIn(*type);
    ASSERT_EQ(buttons.size(), 2u);

    for (int choice : { 1, 0 })
    {
        SCOPED_TRACE(choice);
        click(*buttons[static_cast<size_t>(choice)]);
        ASSERT_TRUE(EditorHost::waitUntil([&] { return host.value("InputFilterType") == static_cast<float>(choice); }));
        EXPECT_TRUE(waitUntilShownAsPainted({ view, type }));
    }
}

TEST_F(EditorWindow, TheBrowserFindsAndAppliesPresetsAndTheArrowsStepThroughThem)
{
    openBrowser();
    search("seasick");
    clickFirstPreset();
    ASSERT_TRUE(waitForPreset("Seasick")) << presetName();

    WindowTest::ProbeRequest request;
    request.size = host.editorSize();
    request.preset = "Seasick";
    const auto expected = WindowTest::runProbe(request);
    ASSERT_TRUE(expected.ok);
    for (const char* parameter : hostParameters)
        EXPECT_NEAR(host.value(parameter), expected.values.at(parameter), 1.0e-4f) << parameter;

    // The arrows step through the whole list again once the search is cleared.
    search({});
    const auto* next = withId("preset-next");
    const auto* previous = withId("preset-previous");
    ASSERT_TRUE(next != nullptr && previous != nullptr);
    click(*next);
    ASSERT_TRUE(EditorHost::waitUntil([&] { return !presetName().equalsIgnoreCase("Seasick"); }));
    const auto stepped = presetName();
    EXPECT_FALSE(isModified());
    click(*previous);
    ASSERT_TRUE(waitForPreset("Seasick")) << stepped << " " << presetName();
}

TEST_F(EditorWindow, AReopenedEditorsBrowserShowsTheSearchItsListFollows)
{
    openBrowser();
    search("slow");
    host.closeEditor();
    ASSERT_TRUE(host.openEditor());

    const auto* name = withId("preset-name");
    const auto* browser = withId("preset-browser");
    ASSERT_TRUE(name != nullptr && browser != nullptr);
    click(*name);
    // The plug-in's library still searches: what the window must show is that editor, painted
    // with the field reading the search and the list holding what it finds.
    const auto painted = browserPaintedFor("slow");
    ASSERT_TRUE(painted.ok);
    const auto* field = painted.layout.find(EditorLayout::withId("preset-search"));
    const auto* list = painted.layout.find(EditorLayout::withId("preset-list"));
    ASSERT_TRUE(field != nullptr && list != nullptr);
    EXPECT_EQ(field->text, "slow");
    EXPECT_EQ(list->rows, 3);
    EXPECT_TRUE(waitUntilShown({ browser }, painted, 6.0));
}

TEST_F(EditorWindow, APresetIsSavedUnderANewNameOverwrittenAndDeleted)
{
    const auto file = userPresetFile("Window Test");
    ASSERT_FALSE(file.exists());
    openBrowser();
    const auto* saveAs = browserButton("SAVE AS...");
    ASSERT_NE(saveAs, nullptr);
    click(*saveAs);
    EditorHost::settle(200);
    // The name field has the keyboard focus.
    input.key("ctrl+a");
    input.type("Window Test");
    input.key("Return");
    ASSERT_TRUE(EditorHost::waitUntil([&] { return file.existsAsFile(); }));
    ASSERT_TRUE(waitForPreset("Window Test")) << presetName();
    const auto saved = file.loadFileAsString();

    // Overwrite: a change, then SAVE and its confirmation.
    const auto* done = browserButton("DONE");
    ASSERT_NE(done, nullptr);
    click(*done);
    const auto* feedback = sliderOf("Feedback");
    ASSERT_NE(feedback, nullptr);
    dragUp(*feedback, 30);
    ASSERT_TRUE(EditorHost::waitUntil([&] { return isModified(); }));
    openBrowser();
    const auto* save = browserButton("SAVE");
    const auto* confirm = layout().find(EditorLayout::ofType("ConfirmDialog"));
    ASSERT_TRUE(save != nullptr && confirm != nullptr);
    click(*save);
    EditorHost::settle(200);
    const auto confirmButtons = buttonsIn(*confirm); // the action at the left, CANCEL at the right
    ASSERT_EQ(confirmButtons.size(), 2u);
    click(*confirmButtons[0]);
    ASSERT_TRUE(EditorHost::waitUntil([&] { return file.loadFileAsString() != saved && !isModified(); }));
    WindowTest::ProbeRequest request;
    request.size = host.editorSize();
    request.preset = "Window Test";
    const auto written = WindowTest::runProbe(request);
    ASSERT_TRUE(written.ok);
    EXPECT_NEAR(written.values.at("Feedback"), host.value("Feedback"), 1.0e-4f);

    // Delete and its confirmation.
    const auto* remove = browserButton("DELETE");
    ASSERT_NE(remove, nullptr);
    click(*remove);
    EditorHost::settle(200);
    click(*confirmButtons[0]);
    EXPECT_TRUE(EditorHost::waitUntil([&] { return !file.exists(); }));
}

TEST_F(EditorWindow, AFavouriteStarIsKeptInTheSettingsFile)
{
    openBrowser();
    search("seasick");
    const auto* list = presetList();
    ASSERT_NE(list, nullptr);
    // The star's place in a row, from any row of the list; the one row left is at the top.
    const auto* row = layout().find(
        [&](const Part& p) { return p.type == "BrowserListBoxItem" && layout().isBelow(p, *list); });
    ASSERT_NE(row, nullptr);
    const auto* star = layout().findIn(*row, EditorLayout::ofType("BrowserItemButton"));
    ASSERT_NE(star, nullptr);
    const auto offset = star->centre() - row->bounds.getPosition();
    EXPECT_FALSE(WindowTest::favouritesInSettings().containsIgnoreCase("Seasick"));
    input.click(at(juce::Point<int>(row->bounds.getX(), list->bounds.getY()) + offset));
    EXPECT_TRUE(EditorHost::waitUntil([] { return WindowTest::favouritesInSettings().containsIgnoreCase("/Seasick"); }))
        << WindowTest::favouritesInSettings();
}

TEST_F(EditorWindow, RandomizeIsTakenBackByOneUndo)
{
    const auto* randomize = withId("randomize");
    const auto* undo = withId("undo");
    ASSERT_TRUE(randomize != nullptr && undo != nullptr);
    const auto before = values();
    host.clearReports();
    click(*randomize);
    // Whole: every value's gesture closed and the followers written.
    ASSERT_TRUE(EditorHost::waitUntil([&] {
        int differing = 0;
        for (const auto& [name, value] : values())
            differing += value != before.at(name) ? 1 : 0;
        return differing >= 3 && allGesturesClosed() && depthsSettled();
    }));
    EditorHost::settle(200);
    ASSERT_NO_FATAL_FAILURE(clickOnceLit(*undo));
    EXPECT_TRUE(EditorHost::waitUntil([&] { return values() == before; }));
}

TEST_F(EditorWindow, TheValueEditorWritesATypedValueAndTheDefault)
{
    const auto* time = sliderOf("DelayTime");
    ASSERT_NE(time, nullptr);
    click(*time, Button::right);
    // The value editor opens over the page with the value in its field.
    const auto opened = [&] {
        WindowTest::ProbeRequest request;
        request.size = host.editorSize();
        request.rightClicked = "DelayTime";
        return WindowTest::runProbe(request).layout;
    }();
    const auto* row = opened.find(EditorLayout::withId("value-row-0"));
    ASSERT_NE(row, nullptr);
    const auto* title = opened.findIn(*row, [](const Part& p) { return p.type == "juce::Label" && p.text == "TIME"; });
    const auto* defaultButton = opened.findIn(*row, EditorLayout::withId("value-default"));
    ASSERT_TRUE(title != nullptr && defaultButton != nullptr);
    // (The value field differs: here it has the keyboard focus.)
    EXPECT_TRUE(waitUntilShownAsPainted({ title, defaultButton }, {}, "DelayTime"));

    host.clearReports();
    input.type("20");
    input.key("Return");
    ASSERT_TRUE(EditorHost::waitUntil([&] { return host.text("DelayTime") == "20ms"; })) << host.text("DelayTime");
    // A recorded edit of its own.
    EXPECT_GE(host.report("DelayTime").gesturesBegun.load(), 1);
    EXPECT_TRUE(EditorHost::waitUntil([&] { return host.report("DelayTime").gesturesEnded.load() >= 1; }));

    click(*time, Button::right);
    EditorHost::settle(200);
    input.click(at(*defaultButton));
    const auto* parameter = host.parameter("DelayTime");
    ASSERT_NE(parameter, nullptr);
    EXPECT_TRUE(EditorHost::waitUntil([&] { return host.value("DelayTime") == parameter->getDefaultValue(); }))
        << host.text("DelayTime");
}

TEST_F(EditorWindow, TheValueEditorTakesTheSwitchesAndTheFilterType)
{
    const auto* equal = control("EqualDepths");
    const auto* type = control("InputFilterType");
    const auto* overlay = withId("value-editor");
    ASSERT_TRUE(equal != nullptr && type != nullptr && overlay != nullptr);

    click(*equal, Button::right);
    EditorHost::settle(300);
    // A click beside the panel closes it without writing anything: once the switch it
    // covered shows again, nothing has changed.
    const auto before = values();
    input.click(at(overlay->bounds.getPosition() + juce::Point<int>(5, 5)));
    EXPECT_TRUE(waitUntilShownAsPainted(*equal));
    EditorHost::settle(200);
    EXPECT_EQ(values(), before);

    click(*type, Button::right);
    EditorHost::settle(300);
    const auto target = host.value("InputFilterType") < 0.5f ? 1.0f : 0.0f;
    input.type(target > 0.5f ? "1" : "0");
    input.key("Return");
    EXPECT_TRUE(EditorHost::waitUntil([&] { return host.value("InputFilterType") == target; }));
    // Still alive: the window is up and audio runs.
    const int blocks = host.blocksProcessed();
    EXPECT_TRUE(EditorHost::waitUntil([&] { return host.blocksProcessed() > blocks + 3; }));
    EXPECT_FALSE(host.editorScreenBounds().isEmpty());
}

TEST_F(EditorWindow, TheLogoOpensAndClosesTheAboutBox)
{
    const auto* logo = withId("app-logo");
    const auto* about = withId("about");
    const auto* gain = control("InputGain"); // under the box, and not animated
    ASSERT_TRUE(logo != nullptr && about != nullptr && gain != nullptr);
    click(*logo);
    EXPECT_TRUE(waitUntilShownAsPainted(*about, { "about" }));
    click(*logo);
    EXPECT_TRUE(waitUntilShownAsPainted(*gain));
}

TEST_F(EditorWindow, AResizedEditorReopensAtItsSize)
{
    ASSERT_NO_FATAL_FAILURE(dragCorner(host, { 180, 90 }));
    const auto size = host.editorSize();
    EXPECT_GT(size.x, 800);
    // The aspect is kept, within the limits.
    EXPECT_NEAR(static_cast<double>(size.y) / size.x, 330.0 / 692.0, 0.01);
    EXPECT_LE(size.x, 1038);

    host.closeEditor();
    ASSERT_TRUE(host.openEditor());
    EXPECT_EQ(host.editorSize(), size);
    EXPECT_EQ(host.editorScreenBounds().getWidth(), size.x);
    const auto* header = withId("header");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(waitUntilShownAsPainted(*header));
}

TEST_F(EditorWindow, AChangeAndItsMarkOutliveClosingTheEditor)
{
    const auto* width = sliderOf("StereoWidth");
    ASSERT_NE(width, nullptr);
    ASSERT_NO_FATAL_FAILURE(dragUpAndWait(*width, "StereoWidth", -30));
    EXPECT_TRUE(isModified());
    const auto changed = host.value("StereoWidth");

    host.closeEditor();
    ASSERT_TRUE(host.openEditor());
    EXPECT_EQ(host.value("StereoWidth"), changed);
    const auto* name = withId("preset-name");
    const auto* control = this->control("StereoWidth");
    ASSERT_TRUE(name != nullptr && control != nullptr);
    // "*RAINBOW" and the knob where it was left.
    const auto painted = paintedNow();
    const auto* paintedName = painted.layout.find(EditorLayout::withId("preset-name"));
    ASSERT_NE(paintedName, nullptr);
    EXPECT_EQ(paintedName->text, "*RAINBOW");
    EXPECT_TRUE(waitUntilShown({ name, control }, painted));
}


TEST_F(EditorWindow, AControlHeldWhenTheHostClosesTheEditorEndsItsGestureAndTheNextEditorTakesItsFirstPress)
{
    struct Row
    {
        const char* parameter;
        int pixelsMoved;
    };
    // A knob moved, a knob and the mix slider held where they were pressed.
    const Row rows[] = { { "ModulationRate", 30 }, { "DelayLineCount", 0 }, { "DryWet", 0 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.parameter);
        const auto* slider = sliderOf(row.parameter);
        ASSERT_NE(slider, nullptr);
        const auto& report = host.report(row.parameter);
        host.clearReports();

        const auto from = at(slider->bounds.getCentre() + juce::Point<int>(0, slider->bounds.getHeight() / 4));
        input.press(from, from - juce::Point<int>(0, row.pixelsMoved));
        ASSERT_TRUE(EditorHost::waitUntil([&] { return report.gesturesBegun.load() >= 1; }));
        host.closeEditor();
        input.release();
        input.moveTo(rest);
        EditorHost::settle(100);
        EXPECT_EQ(report.gesturesBegun.load(), 1);
        EXPECT_TRUE(report.balanced()) << describe(report);

        // The next editor's first press drags.
        ASSERT_TRUE(host.openEditor());
        host.clearReports();
        const auto before = host.value(row.parameter);
        dragUp(*slider, before > 0.5f ? -60 : 60);
        ASSERT_TRUE(EditorHost::waitUntil([&] { return host.value(row.parameter) != before; }))
            << "the first press of the next editor is taken";
        ASSERT_TRUE(EditorHost::waitUntil([&] { return report.gesturesEnded.load() >= 1; }));
        EditorHost::settle(100);
        EXPECT_EQ(report.gesturesBegun.load(), 1);
        EXPECT_TRUE(report.balanced());
    }
}

TEST_F(EditorWindow, EachActionReachesTheHostInBalancedGesturesAndOneUndoAndRedoReplayItExactly)
{
    const auto* equal = control("EqualDepths");
    const auto* left = sliderOf("ModulationDepthLeft");
    const auto* right = sliderOf("ModulationDepthRight");
    const auto* mix = sliderOf("DryWet");
    const auto* randomize = withId("randomize");
    const auto* undo = withId("undo");
    const auto* redo = withId("redo");
    ASSERT_TRUE(equal != nullptr && left != nullptr && right != nullptr && mix != nullptr && randomize != nullptr
                && undo != nullptr && redo != nullptr);

    struct Row
    {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> act;
        /** Parameters that must reach the host inside exactly one gesture. */
        std::vector<const char*> oneGesture = {};
    };
    const Row rows[] = {
        { "switching equal depths on while the depths differ",
          [&] {
              ASSERT_TRUE(switchEqualDepths(false));
              ASSERT_NO_FATAL_FAILURE(dragUpAndWait(*right, "ModulationDepthRight", 40));
              ASSERT_NE(host.value("ModulationDepthRight"), host.value("ModulationDepthLeft"));
          },
          [&] {
              click(*equal);
              ASSERT_TRUE(EditorHost::waitUntil([&] {
                  return host.value("ModulationDepthRight") == host.value("ModulationDepthLeft");
              }));
          },
          { "EqualDepths", "ModulationDepthRight" } },
        { "a drag of the left depth with the host's automation of the right depth in the middle",
          [&] { ASSERT_TRUE(switchEqualDepths(true)); },
          [&] {
              const auto before = host.value("ModulationDepthLeft");
              const auto from = at(*left);
              input.press(from, from - juce::Point<int>(0, 25));
              ASSERT_TRUE(EditorHost::waitUntil([&] {
                  return host.value("ModulationDepthLeft") != before
                         && host.value("ModulationDepthRight") == host.value("ModulationDepthLeft");
              }));
              // The host plays one value of the right depth while the user holds the left one:
              // the audio thread takes it with its next blocks.
              host.parameter("ModulationDepthRight")->setValue(before > 0.5f ? 0.05f : 0.95f);
              const int blocks = host.blocksProcessed();
              ASSERT_TRUE(EditorHost::waitUntil([&] { return host.blocksProcessed() > blocks + 2; }));
              const auto held = host.value("ModulationDepthLeft");
              input.moveTo(from - juce::Point<int>(0, 35));
              ASSERT_TRUE(EditorHost::waitUntil([&] {
                  return host.value("ModulationDepthLeft") != held
                         && host.value("ModulationDepthRight") == host.value("ModulationDepthLeft");
              })) << "the move is taken";
              const auto letGo = host.value("ModulationDepthLeft");
              input.release();
              input.moveTo(rest);
              const auto& leftReport = host.report("ModulationDepthLeft");
              ASSERT_TRUE(EditorHost::waitUntil([&] {
                  return leftReport.gesturesEnded.load() >= 1 && allGesturesClosed()
                         && host.value("ModulationDepthRight") == host.value("ModulationDepthLeft");
              })) << "the release is taken: " << describe(leftReport);
              EditorHost::settle(200);
              EXPECT_EQ(host.value("ModulationDepthLeft"), letGo) << "where the user let go";
              EXPECT_EQ(host.value("ModulationDepthRight"), letGo);
          },
          { "ModulationDepthLeft", "ModulationDepthRight" } },
        // Right after the drag above: nothing it began is still open.
        { "a drag of the left depth with equal depths on", [&] { ASSERT_TRUE(switchEqualDepths(true)); },
          [&] {
              const auto before = host.value("ModulationDepthLeft");
              dragUp(*left, -50);
              ASSERT_TRUE(EditorHost::waitUntil([&] {
                  return host.value("ModulationDepthLeft") != before
                         && host.value("ModulationDepthRight") == host.value("ModulationDepthLeft");
              }));
          },
          { "ModulationDepthLeft", "ModulationDepthRight" } },
        { "a double-click on the mix slider",
          [&] {
              // Away from the default, which the double-click's first press must not land on.
              ASSERT_NO_FATAL_FAILURE(dragUpAndWait(*mix, "DryWet", -30));
          },
          [&] {
              input.doubleClick(at(mix->bounds.getCentre() - juce::Point<int>(0, mix->bounds.getHeight() / 4)));
              const auto* parameter = host.parameter("DryWet");
              ASSERT_NE(parameter, nullptr);
              ASSERT_TRUE(EditorHost::waitUntil([&] {
                  return std::abs(parameter->getValue() - parameter->getDefaultValue()) < 1.0e-4f;
              })) << "the default: " << host.text("DryWet");
          } },
        { "the dice", [] {}, [&] { click(*randomize); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(row.prepare());
        EditorHost::settle(100);
        const auto before = values();
        host.clearReports();
        ASSERT_NO_FATAL_FAILURE(row.act());
        // The action has reached the host whole (every gesture it began has ended, the
        // followers are written); then nothing more may come.
        EXPECT_TRUE(
            EditorHost::waitUntil([&] { return values() != before && allGesturesClosed() && depthsSettled(); }));
        EditorHost::settle(200);
        const auto after = values();
        ASSERT_NE(after, before) << "the action changes something";
        for (const char* name : hostParameters)
        {
            SCOPED_TRACE(name);
            const auto& report = host.report(name);
            EXPECT_TRUE(report.balanced()) << describe(report);
            if (after.at(name) != before.at(name))
            {
                EXPECT_GE(report.gesturesBegun.load(), 1);
            }
        }
        for (const char* name : row.oneGesture)
            EXPECT_EQ(host.report(name).gesturesBegun.load(), 1) << name;

        // One undo gives back exactly what was before, and nothing answers it later; one
        // redo gives the action back the same way.
        ASSERT_NO_FATAL_FAILURE(clickOnceLit(*undo));
        EXPECT_TRUE(EditorHost::waitUntil([&] { return values() == before; })) << "undo";
        EditorHost::settle(200);
        EXPECT_EQ(values(), before) << "after the undo";
        ASSERT_NO_FATAL_FAILURE(clickOnceLit(*redo));
        EXPECT_TRUE(EditorHost::waitUntil([&] { return values() == after; })) << "redo";
        EditorHost::settle(200);
        EXPECT_EQ(values(), after) << "after the redo";
    }
}


namespace
{
/**
    Two instances of the plug-in in one host process, as a user opens the plug-in on two tracks:
    the first editor where every test puts it, the second in a window of its own below it. Both
    instances run in the one loaded plug-in binary.
*/
class TwoEditorWindows : public EditorWindow
{
protected:
    static constexpr juce::Point<int> secondPlace { 40, 500 };

    /** What the first editor shows: its open browser, then its page once the browser is closed,
        each as an editor of its size paints it, with the pointer away. */
    struct Look
    {
        juce::Image browser;
        juce::Image page;
    };

    /** Takes the first editor's look. Given an earlier look, each picture is taken once it
        matches the earlier one (or at the deadline, for the test to compare): the window
        repaints when its message loop gets to it, a pointer's leaving included. */
    void lookOfFirst(Look& look, const Look* earlier = nullptr)
    {
        const auto* name = withId("preset-name");
        const auto* browser = withId("preset-browser");
        ASSERT_TRUE(name != nullptr && browser != nullptr);
        click(*name);
        input.moveTo(rest);
        // The browser open, and the name clicked to open it no longer lit by the pointer.
        const auto painted = paintedNow({ "preset-browser" });
        ASSERT_TRUE(waitUntilShown({ browser }, painted, 6.0));
        ASSERT_TRUE(waitUntilShown({ name }, painted));
        look.browser = pictureOfFirst(earlier != nullptr ? &earlier->browser : nullptr);

        const auto* done = browserButton("DONE");
        ASSERT_NE(done, nullptr);
        click(*done);
        input.moveTo(rest);
        std::vector<const Part*> parts { withId("header"), name };
        for (const char* parameter : hostParameters)
            if (const auto* c = control(parameter))
                parts.push_back(c);
        ASSERT_TRUE(waitUntilShownAsPainted(parts));
        look.page = pictureOfFirst(earlier != nullptr ? &earlier->page : nullptr);
    }

    /** The first editor's picture: at once, or once it matches like (at the latest at the
        deadline). */
    juce::Image pictureOfFirst(const juce::Image* like)
    {
        auto picture = host.screenshot();
        if (like != nullptr)
            EditorHost::waitUntil([&] {
                picture = host.screenshot();
                return differingPixels(picture, *like) == 0;
            });
        return picture;
    }

    /** Pixels that differ between two pictures of the first editor, leaving out the animated
        modulation display (-1 when they are not of one size). */
    int differingPixels(const juce::Image& a, const juce::Image& b)
    {
        if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
            return -1;
        const auto* display = control("Oscilloscope");
        const auto animated = display != nullptr ? display->bounds : juce::Rectangle<int>();
        const juce::Image::BitmapData pa(a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb(b, juce::Image::BitmapData::readOnly);
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (!animated.contains(x, y) && pa.getPixelColour(x, y) != pb.getPixelColour(x, y))
                    ++count;
        return count;
    }

    /** The first editor looks as it did (pictures beside the test program when not). */
    void expectSameLook(const Look& before, const Look& after)
    {
        const auto same = [&](const juce::Image& earlier, const juce::Image& later, const juce::String& what) {
            const int differing = differingPixels(earlier, later);
            if (differing != 0)
            {
                ADD_FAILURE() << "the " << what << " differs in " << differing << " pixels (pictures in "
                              << savePictures(earlier, later, what, "before", "after") << ")";
            }
        };
        same(before.browser, after.browser, "browser");
        same(before.page, after.page, "page");
    }

    /** Waits until the second editor shows its header and controls as an editor of its size
        paints them. */
    bool secondShownAsPainted()
    {
        auto state = second.state();
        WindowTest::ProbeRequest request;
        request.size = second.editorSize();
        request.state = state.get();
        request.snapshot = true;
        const auto painted = WindowTest::runProbe(request);
        if (!painted.ok)
            return false;
        std::vector<const Part*> parts { painted.layout.find(EditorLayout::withId("header")) };
        for (const char* parameter : hostParameters)
        {
            const auto isControl = [&](const Part& p) { return p.parameter == parameter && p.showing; };
            if (const auto* c = painted.layout.find(isControl))
                parts.push_back(c);
        }
        return EditorHost::waitUntil([&] {
            const auto picture = second.screenshot();
            return std::all_of(parts.begin(), parts.end(), [&](const Part* part) {
                return part != nullptr && WindowTest::meanDifference(picture, painted.snapshot, part->bounds) < 2.0;
            });
        });
    }

    /** Both windows in one picture, into TOLVEN_UI_SCREENSHOTS when it is set. */
    void saveBoth(const juce::String& name)
    {
        const char* folder = std::getenv("TOLVEN_UI_SCREENSHOTS");
        if (folder == nullptr || *folder == '\0')
            return;
        const auto file = juce::File(juce::String(folder)).getChildFile(name + ".png");
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(WindowTest::saveScreenArea(host.editorScreenBounds().getUnion(second.editorScreenBounds()), file));
    }

    EditorHost second;
};
} // namespace

TEST_F(TwoEditorWindows, AnEditorKeepsItsLookWhileAnotherIsResizedByItsCorner)
{
    ASSERT_TRUE(second.loaded());
    ASSERT_TRUE(second.openEditor(secondPlace));
    input.moveTo(rest);
    Look before;
    ASSERT_NO_FATAL_FAILURE(lookOfFirst(before));

    ASSERT_NO_FATAL_FAILURE(dragCorner(second, { 180, 90 }));
    EXPECT_GT(second.editorSize().x, 800);
    EXPECT_EQ(host.editorSize(), juce::Point<int>(692, 330));
    EXPECT_TRUE(secondShownAsPainted()) << "the enlarged one at its own size";
    saveBoth("two-editors");

    Look after;
    ASSERT_NO_FATAL_FAILURE(lookOfFirst(after, &before));
    expectSameLook(before, after);
}

TEST_F(TwoEditorWindows, AnEditorOpenedBesideAnEnlargedOneLeavesItsLook)
{
    ASSERT_NO_FATAL_FAILURE(dragCorner(host, { 180, 90 }));
    Look before;
    ASSERT_NO_FATAL_FAILURE(lookOfFirst(before));

    ASSERT_TRUE(second.loaded());
    ASSERT_TRUE(second.openEditor(secondPlace));
    input.moveTo(rest);
    EXPECT_EQ(second.editorSize(), juce::Point<int>(692, 330));

    Look after;
    ASSERT_NO_FATAL_FAILURE(lookOfFirst(after, &before));
    expectSameLook(before, after);
}
