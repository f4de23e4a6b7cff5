// The wavetable and table waveshaper displays given a product's table while its reload flag is
// down, as every editor after the first finds it: the frame count is the handed table's, so
// the waves read stay inside the table (this program also runs under AddressSanitizer, where a
// read past the table's end fails) and the current wave at the end of the table is its last
// frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/ParameterTemplates.h"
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

/** Frame f holds the constant (f + 1) / 20; exactly the frames' samples are allocated. */
std::vector<float> tableOf(int frames)
{
    std::vector<float> samples(static_cast<std::size_t>(400 * frames));
    for (int f = 0; f < frames; ++f)
        std::fill_n(samples.begin() + 400 * f, 400, static_cast<float>(f + 1) / 20.0f);
    return samples;
}

/** The sample values a wave path stands for, read back through the window's drawing of them
    (n stacked frames, depth z in 3D). */
std::vector<float> valuesOf(const juce::Path& path, float height, bool threeD, float n, float z)
{
    std::vector<float> values;
    for (const auto& sub : UITest::subPaths(path))
        for (const auto& p : sub.points)
        {
            const float y = p.y / height;
            values.push_back(threeD ? (y - (z * n + 1.0f) / (n + 2.0f)) * n / -0.38f : (0.5f - y) / 0.45f);
        }
    return values;
}
} // namespace

TEST(TableHandOver, TheFrameCountIsTheHandedTablesWithTheReloadFlagDown)
{
    const struct
    {
        bool shaper;
        int frames;
    } cases[] = { { false, 1 }, { false, 10 }, { true, 1 }, { true, 10 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.shaper ? "table waveshaper, " : "wavetable, ") + juce::String(c.frames)
                     + " frames");
        UITest::Processor processor { tableEntries() };
        auto table = tableOf(c.frames);
        int frames = c.frames;
        bool reload = false;
        bool changed = false;
        // The mode each display starts in: handing it over changes nothing, so nothing raises
        // the reload flag.
        bool mode = !c.shaper;

        std::unique_ptr<TableViewContainer> view;
        if (c.shaper)
        {
            auto shaper = std::make_unique<TableWaveshaperViewContainer>(
                processor.parameter(Position), processor.parameter(Shape), processor.parameter(Symmetry), "Table");
            shaper->attach(processor.treeState);
            shaper->setTableData(table.data(), &frames, &reload, &mode, &changed);
            view = std::move(shaper);
        }
        else
        {
            auto wavetable = std::make_unique<WavetableViewContainer>(processor.parameter(Position),
                                                                      processor.parameter(Shape), "Table");
            wavetable->attach(processor.treeState);
            wavetable->setWavetableData(table.data(), &frames, &reload, &mode);
            view = std::move(wavetable);
        }
        view->setBounds(0, 0, 400, 260);
        auto& window = *view->window;
        ASSERT_FALSE(reload);
        ASSERT_EQ(window.threeD, mode);

        const auto shown = std::min<std::size_t>(static_cast<std::size_t>(c.frames), window.maxDisplayedFrames);
        EXPECT_EQ(window.frameCount, static_cast<std::size_t>(c.frames));
        EXPECT_EQ(window.displayedFrames, shown);

        // The live position at the table's end: the current wave is the last frame.
        LiveValues::store(processor.testKernel().feedback(Position), 1.0f);
        view->update();
        juce::ignoreUnused(UITest::paintToImage(*view));
        const float n = static_cast<float>(shown);
        const float z = c.frames == 1 ? 0.5f : 0.0f;
        const auto values =
            valuesOf(window.currentWavePath, static_cast<float>(window.getHeight()), window.threeD, n, z);
        ASSERT_EQ(values.size(), 400u);
        float furthest = 0.0f;
        for (float v : values)
            furthest = std::max(furthest, std::abs(v - table.back()));
        EXPECT_LT(furthest, 1e-3f) << "the current wave is the last frame";
        if (window.threeD)
        {
            EXPECT_EQ(UITest::subPaths(window.framesPath).size(), shown);
        }
    }
}
