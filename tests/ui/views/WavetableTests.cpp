// The wavetable and table waveshaper displays: the interpolated wave, the stacked frames, the
// click mapping, the mode button and the cached paths, and both built through the factory,
// painted and clicked.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "product/ContainerBuilder.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/SliderContainer.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/TableTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/WavetableViewContainer.h"

namespace
{
using UITest::Position;
using UITest::Shape;
using UITest::Symmetry;
using UITest::tableEntries;

/** A table of frames: frame f holds the constant (f + 1) / 10, except frame 1, a ramp. */
struct Table
{
    // Frames lie back to back, 400 samples each; frame f sample i sits at index 400 f + i. Frame 1
    // ramps i / 400; every other frame holds (f + 1) / 10, so frame 0 is 0.1 and frame 2 is 0.3.
    explicit Table(int count) : frames(count), samples(static_cast<std::size_t>(400 * count))
    {
        for (int f = 0; f < count; ++f)
            for (int i = 0; i < 400; ++i)
                samples[static_cast<std::size_t>(400 * f + i)] =
                    f == 1 ? static_cast<float>(i) / 400.0f : static_cast<float>(f + 1) / 10.0f;
    }
    // Reads the same layout as the constructor: at(2, 5) returns sample 805, which is 0.3.
    float at(int frame, int i) const { return samples[static_cast<std::size_t>(400 * frame + i)]; }

    // The count the window reads through frameCountSource, kept apart from the sample vector so a
    // test can report fewer frames than are stored, down to zero.
    int frames;
    std::vector<float> samples;
    // Starts true so the window's first update reads the table; the window's update sets it back
    // to false, as the frame-count test checks.
    bool reload = true;
    // The visualisation flag handed to the view; the mode-button test sees it turn true when the
    // button switches to 3D.
    bool mode = true;
    // Set by a test to announce new table contents; the view's update clears it and drops the
    // cached frame paths.
    bool changed = false;
};

class Wavetable : public testing::Test
{
protected:
    template <typename T>
    std::unique_ptr<T> build(int kind, std::vector<ParameterBase*> related)
    {
        // The kind number selects which control the builder makes. A result of the wrong type is
        // deleted here and null is returned, so the caller's ASSERT_NE stops the test; only a
        // matching control is registered with the metrics.
        auto* control = builder.build(processor.entry(Position), "Table", kind, std::move(related), {}, {});
        auto* typed = dynamic_cast<T*>(control);
        if (typed == nullptr)
            delete control;
        else
            metrics.hold(*typed);
        return std::unique_ptr<T>(typed);
    }

    /** The sample values a 2D wave path stands for (y = (0.5 - 0.45 v) H). */
    static std::vector<float> valuesOf(const juce::Path& path, float height)
    {
        // Inverts y = (0.5 - 0.45 v) H over the points of all sub-paths in order. With H = 200, y
        // = 91 gives (0.5 - 0.455) / 0.45 = 0.1.
        std::vector<float> values;
        for (const auto& sub : UITest::subPaths(path))
            for (const auto& p : sub.points)
                values.push_back((0.5f - p.y / height) / 0.45f);
        return values;
    }

    UITest::ScopedMetrics metrics;
    UITest::Processor processor { tableEntries() };
    ContainerBuilder builder;
};
} // namespace

TEST_F(Wavetable, TheWaveIsInterpolatedBetweenTheNearestFramesAndStaysInsideTheTable)
{
    // Three frames: frame 0 holds 0.1 throughout, frame 1 ramps from 0 to 0.9975, frame 2 holds
    // 0.3, so every blend of neighbours gives a distinct expected value.
    Table table(3);
    WavetableWindow window;
    metrics.hold(window);
    window.setSize(400, 200);
    // 2D display, so addWave draws a single interpolated wave rather than stacked frames.
    window.threeD = false;
    window.tableData = table.samples.data();
    window.frameCountSource = &table.frames;
    window.reloadFlag = &table.reload;
    window.update();
    ASSERT_EQ(window.frameCount, 3u);

    // The position is scaled over frameCount - 1 frames: 0.5 lands exactly on frame 1, and 0.25
    // lands at 0.5, halfway between frames 0 and 1.
    const struct
    {
        float position;
        float weights[3];
    } cases[] = {
        { 0.5f, { 0.0f, 1.0f, 0.0f } },
        { 0.25f, { 0.5f, 0.5f, 0.0f } },
        { 1.0f, { 0.0f, 0.0f, 1.0f } },
        // Out of range or not a number: the nearest end of the table, never before or past it.
        { -0.5f, { 1.0f, 0.0f, 0.0f } },
        { std::nanf(""), { 1.0f, 0.0f, 0.0f } },
        { 7.0f, { 0.0f, 0.0f, 1.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        juce::Path path;
        window.addWave(path, c.position);
        const auto values = valuesOf(path, 200.0f);
        // One point per table sample.
        ASSERT_EQ(values.size(), 400u);
        // Samples 0, 57, ..., 399, eight in all. For example, at position 0.25 and i = 228 the
        // expected value is 0.5 × 0.1 + 0.5 × 0.57 = 0.335.
        for (int i = 0; i < 400; i += 57)
        {
            const float expected = c.weights[0] * table.at(0, i) + c.weights[1] * table.at(1, i)
                                   + c.weights[2] * table.at(2, i);
            EXPECT_NEAR(values[static_cast<std::size_t>(i)], expected, 1e-4f) << i;
        }
    }
}

TEST_F(Wavetable, StackedFramesFollowTheFrameCount)
{
    const struct
    {
        int frames;
        bool shaper;
        std::size_t waves;
    } cases[] = { { 10, false, 6 }, { 10, true, 5 }, { 3, false, 3 }, { 1, false, 1 }, { 0, false, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frames);
        // At least one frame of samples is always stored, so the zero-frame case still points at
        // readable data after its count is overwritten.
        Table table(std::max(c.frames, 1));
        table.frames = c.frames;
        std::unique_ptr<TableWindow> window;
        if (c.shaper)
            window = std::make_unique<TableWaveshaperWindow>();
        else
            window = std::make_unique<WavetableWindow>();
        metrics.hold(*window);
        window->setSize(300, 200);
        window->threeD = true;
        window->tableData = table.samples.data();
        window->frameCountSource = &table.frames;
        window->reloadFlag = &table.reload;
        window->update();
        EXPECT_FALSE(table.reload);
        // The frame paths are built during painting, so the image is discarded and only the cached
        // paths are inspected.
        juce::ignoreUnused(UITest::paintToImage(*window));
        EXPECT_EQ(UITest::subPaths(window->framesPath).size(), c.waves);
        if (c.frames <= 1)
        {
            // One frame: one wave at depth 0.5, and the current wave lies on it.
            const auto stacked = UITest::subPaths(window->framesPath)[0].points;
            const auto current = UITest::subPaths(window->currentWavePath)[0].points;
            EXPECT_EQ(stacked, current);
        }
    }
}

TEST_F(Wavetable, ClicksSetBothParametersAndTheRightButtonNothing)
{
    // Kind 26 builds the wavetable container. Position is the built control's own entry, and Shape
    // comes in as its related parameter.
    auto view = build<WavetableViewContainer>(26, { processor.entry(Shape) });
    ASSERT_NE(view, nullptr);
    view->attach(processor.treeState);
    view->setBounds(0, 0, 300, 220);
    auto& window = *view->window;
    const float w = static_cast<float>(window.getWidth());
    const float h = static_cast<float>(window.getHeight());
    const struct
    {
        float x, y, position, shape;
    } cases[] = { { 0.0f, 0.0f, 100.0f, -100.0f }, { w, h, 0.0f, 100.0f }, { w / 2, h / 4, 75.0f, 0.0f } };
    for (const auto& c : cases)
    {
        window.mouseDown(UITest::mouseAt(window, c.x, c.y, UITest::leftButton()));
        EXPECT_NEAR(processor.plain(Position), c.position, 1e-3f);
        EXPECT_NEAR(processor.plain(Shape), c.shape, 1e-3f);
    }
    window.mouseDrag(UITest::mouseAt(window, w / 4, h / 2, UITest::leftButton()));
    EXPECT_NEAR(processor.plain(Position), 50.0f, 1e-3f);
    EXPECT_NEAR(processor.plain(Shape), -50.0f, 1e-3f);

    UITest::RecordingDelegate delegate;
    view->delegate = &delegate;
    // Right-button presses and drags on the window must leave both values from the last left drag
    // untouched.
    window.mouseDown(UITest::mouseAt(window, 0.0f, 0.0f, UITest::rightButton()));
    window.mouseDrag(UITest::mouseAt(window, w, h, UITest::rightButton()));
    EXPECT_NEAR(processor.plain(Position), 50.0f, 1e-3f);
    EXPECT_NEAR(processor.plain(Shape), -50.0f, 1e-3f);
    // The right click reaches the editor once (through the container), with both parameters.
    view->mouseDown(UITest::mouseAt(*view, 10.0f, 10.0f, UITest::rightButton(), juce::Time(1234), &window));
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "WAVE POSITION");
    EXPECT_EQ(delegate.calls[0][1].name, "WAVE SHAPE");
}

TEST_F(Wavetable, TheButtonSwitchesModeAndLiveValuesRebuildThePaths)
{
    // Kind 27 builds the table waveshaper, which takes Shape and Symmetry as its related
    // parameters.
    auto view = build<TableWaveshaperViewContainer>(27, { processor.entry(Shape), processor.entry(Symmetry) });
    ASSERT_NE(view, nullptr);
    view->attach(processor.treeState);
    view->setBounds(0, 0, 400, 260);
    Table table(4);
    table.mode = false;
    // The view keeps these raw pointers, so the table must outlive it. Mode false means 2D, which
    // is why the button starts off.
    view->setTableData(table.samples.data(), &table.frames, &table.reload, &table.mode, &table.changed);
    EXPECT_FALSE(view->visualisationButton->getToggleState());
    view->update();
    auto shot = UITest::paintToImage(*view);
    UITest::saveScreenshot(shot, "table-waveshaper-2d");
    auto& window = *view->window;
    // In 2D no stacked frames are cached; the waveshaper's background path is built instead.
    EXPECT_TRUE(window.framesPath.isEmpty());
    EXPECT_FALSE(static_cast<TableWaveshaperWindow&>(window).backgroundPath.isEmpty());

    // The click turns 3D on, tells the product and reloads at the next tick.
    view->visualisationButton->triggerClick();
    // The mode change reaches the window asynchronously, so messages are pumped before checking.
    UITest::pumpMessages(30);
    EXPECT_TRUE(view->visualisationButton->getToggleState());
    EXPECT_TRUE(table.mode);
    EXPECT_TRUE(window.threeD);
    EXPECT_TRUE(table.reload);
    view->update();
    EXPECT_FALSE(table.reload);
    shot = UITest::paintToImage(*view);
    UITest::saveScreenshot(shot, "table-waveshaper-3d");
    EXPECT_FALSE(window.framesPath.isEmpty());

    // A new live position rebuilds only the current wave; a new second value all waves.
    float* livePosition = processor.testKernel().feedback(Position);
    float* liveShape = processor.testKernel().feedback(Shape);
    // Changing only the position clears the current wave and keeps the stacked frames. Painting in
    // between rebuilds the paths before the next change is tested.
    LiveValues::store(livePosition, 0.4f);
    view->update();
    EXPECT_TRUE(window.currentWavePath.isEmpty());
    EXPECT_FALSE(window.framesPath.isEmpty());
    juce::ignoreUnused(UITest::paintToImage(*view));
    LiveValues::store(liveShape, 0.3f);
    view->update();
    EXPECT_TRUE(window.currentWavePath.isEmpty());
    EXPECT_TRUE(window.framesPath.isEmpty());
    juce::ignoreUnused(UITest::paintToImage(*view));
    // A changed table discards the frame paths even with no new live values.
    table.changed = true;
    view->update();
    EXPECT_FALSE(table.changed);
    EXPECT_TRUE(window.framesPath.isEmpty());

    EXPECT_EQ(view->symmetrySwitch->lookAndFeel.onText, "Asym");
    EXPECT_EQ(view->symmetrySwitch->lookAndFeel.offText, "Sym");
    EXPECT_EQ(view->symmetrySwitch->parameter, processor.entry(Symmetry));

    // The factory's entries reach the window: a click at its top right sets both to their top.
    window.mouseDown(UITest::mouseAt(window, static_cast<float>(window.getWidth()), 0.0f, UITest::leftButton()));
    EXPECT_NEAR(processor.plain(Position), 100.0f, 1e-3f);
    EXPECT_NEAR(processor.plain(Shape), 100.0f, 1e-3f);
}

TEST_F(Wavetable, TheWavetableFromTheFactoryPaintsItsFrames)
{
    auto view = build<WavetableViewContainer>(26, { processor.entry(Shape) });
    ASSERT_NE(view, nullptr);
    view->attach(processor.treeState);
    view->setMainColor(Tolven::orange);
    view->setBounds(0, 0, 400, 300);
    // Without data: the outline alone.
    auto empty = UITest::paintToImage(*view);
    Table table(8);
    view->setWavetableData(table.samples.data(), &table.frames, &table.reload, &table.mode);
    LiveValues::store(processor.testKernel().feedback(Position), 0.5f);
    view->update();
    const auto image = UITest::paintToImage(*view);
    UITest::saveScreenshot(image, "wavetable");
    const auto orange = [](juce::Colour c) { return UITest::isColour(c, Tolven::orange, 50); };
    // The window's bounds are shrunk by 3 pixels to leave out its outline. Any pixel within 50 of
    // orange counts, and the data-less image must have none of them.
    EXPECT_EQ(UITest::countPixels(empty, view->window->getBounds().reduced(3), orange), 0);
    EXPECT_GT(UITest::countPixels(image, view->window->getBounds().reduced(3), orange), 100);
    // The row below the window stays inside the control.
    EXPECT_LE(view->horizontalSlider->getBottom(), view->getHeight());
    EXPECT_LE(view->visualisationButton->getBottom(), view->getHeight());
}
