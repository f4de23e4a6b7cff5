// The double filter: the combined response against the DSP library's single-band magnitudes,
// bands without switches, where the handles are drawn and which one a press picks, the drag's
// writes and the right click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/parameters/Parameter.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/PeripheryTestTable.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/DoubleFilterContainer.h"

namespace
{
using namespace UITest;

/** A double filter over both bands of the table, attached, its view 220 x 100 (20 pixels an
    octave from 12 Hz). */
class DoubleFilter : public testing::Test
{
protected:
    // The helpers forward ids to the processor; band ids are consecutive in table order.
    Parameter* parameter(unsigned long id) { return processor.parameter(id); }
    FilterParameterGroup band(bool a, bool withSwitch = true)
    {
        const unsigned long base = a ? CutoffA : CutoffB;
        // The three ids after the cutoff go in as given; the fourth, the band's on switch, is left
        // null when withSwitch is false, which makes that band always on.
        return { parameter(base), parameter(base + 1), parameter(base + 2), withSwitch ? parameter(base + 3) : nullptr };
    }
    void set(unsigned long id, float plainValue) { processor.setPlain(id, plainValue); }
    void attach(DoubleFilterContainer& container)
    {
        // The view is sized only after attach, then update rebuilds the paths at 220 x 100.
        metrics.hold(container);
        container.setBounds(0, 0, 240, 140);
        container.attach(processor.treeState);
        container.view->setBounds(0, 0, 220, 100);
        container.update();
    }
    /** dB of one band of the DSP library's coefficients at f. */
    static double bandDb(float frequency, float resonance, float gain, BiquadFilterType type, float f)
    {
        BiquadCoefficients c;
        c.sampleRate = 44100.0;
        c.calculateParams(frequency, resonance, gain, type);
        // The library takes frequency as a fraction of Nyquist at 44.1 kHz (11025 Hz is 0.5); 20
        // log10 turns the magnitude into dB.
        return 20.0 * std::log10(c.magnitudeForFrequency(static_cast<double>(f) / 22050.0));
    }

    UITest::ScopedMetrics metrics;
    Processor processor { peripheryTable() };
};
} // namespace

TEST_F(DoubleFilter, CombinedCurveIsTheClampedSumOfTheBandsAndFlatWithBothOff)
{
    DoubleFilterContainer filter(band(true), band(false), "Filters");
    attach(filter);
    auto& view = *filter.view;
    set(ResonanceA, 12.0f);
    set(ResonanceB, 6.0f);
    set(CutoffA, 2000.0f);
    set(CutoffB, 2000.0f);
    filter.update();
    // Painting builds the path; the image itself is thrown away.
    juce::ignoreUnused(paintToImage(filter));
    saveScreenshot(paintToImage(filter), "double-filter");

    // Cutoffs are read back from the processor, which holds the values the view draws.
    const float fA = processor.plain(CutoffA);
    const float fB = processor.plain(CutoffB);
    const auto points = subPaths(view.filterPath).at(0).points;
    // 220 columns plus the start and closing corners, so column i is point i + 1.
    ASSERT_EQ(points.size(), 220u + 2u);
    bool clampedSomewhere = false;
    for (int i = 0; i < 220; i += 7)
    {
        SCOPED_TRACE(i);
        // 20 pixels an octave from 12 Hz: column 140 is 12 * 2^7 = 1536 Hz, capped at the view's
        // maximum.
        const float f = std::min(12.0f * std::exp2(static_cast<float>(i) / 20.0f), DoubleFilterView::maxFrequency);
        const double sum = bandDb(fA, 12.0f, 0.0f, BiquadFilterType::LowPass, f)
                           + bandDb(fB, 6.0f, 0.0f, BiquadFilterType::HighPass, f);
        const double expected = std::clamp(sum, -24.0, 24.0);
        // Proves the clamp was exercised: at least one sampled column sums below -24 dB.
        clampedSomewhere = clampedSomewhere || sum < -24.0;
        // The view's row for the clamped sum must match the drawn point to 0.01 pixel.
        EXPECT_NEAR(view.locationForDBValue(static_cast<float>(expected)), points[static_cast<std::size_t>(i) + 1].y,
                    1e-2);
    }
    EXPECT_TRUE(clampedSomewhere);

    // Both off: flat at 0 dB, the middle of the view.
    set(EnabledA, 0.0f);
    set(EnabledB, 0.0f);
    filter.update();
    juce::ignoreUnused(paintToImage(filter));
    const auto flat = subPaths(view.filterPath).at(0).points;
    // Only interior points are checked; x = 0 and x = 220 are the path's corners.
    for (const auto& p : flat)
    {
        if (p.x > 0.0f && p.x < 220.0f)
        {
            EXPECT_EQ(p.y, 50.0f) << p.x;
        }
    }
    // A band that is off draws no handle.
    EXPECT_TRUE(view.handlePathA.isEmpty());
    EXPECT_TRUE(view.handlePathB.isEmpty());
    saveScreenshot(paintToImage(filter), "double-filter-off");

    // Neither band on: a press drags nothing.
    const float before = processor.plain(CutoffA);
    // With both bands off a press starts no drag and writes no cutoff.
    view.mouseDown(mouseAt(view, 150, 20, leftButton()));
    EXPECT_FALSE(view.isDragging);
    EXPECT_EQ(processor.plain(CutoffA), before);
}

TEST_F(DoubleFilter, BandsWithoutSwitchesAreOn)
{
    DoubleFilterContainer filter(band(true, false), band(false, false), "Filters");
    attach(filter);
    auto& view = *filter.view;
    EXPECT_EQ(view.switchA, nullptr);
    // A null switch counts as enabled, so both handles are drawn.
    EXPECT_TRUE(view.isEnabled(true));
    EXPECT_TRUE(view.isEnabled(false));
    juce::ignoreUnused(paintToImage(filter));
    EXPECT_FALSE(view.handlePathA.isEmpty());
    EXPECT_FALSE(view.handlePathB.isEmpty());
    // The low-pass at 1 kHz takes the top of the spectrum down.
    EXPECT_GT(subPaths(view.filterPath).at(0).points.at(219).y, 90.0f);

    // A press right on band A's handle drags band A.
    const auto a = view.handleCentre(true);
    // y = 20 on a 100-pixel axis spanning +24..-24 dB writes the resonance: 24 - 20 * 48 / 100 =
    // 14.4.
    view.mouseDown(mouseAt(view, a.x, 20, leftButton()));
    EXPECT_TRUE(view.isDragging);
    EXPECT_TRUE(view.draggingBandA);
    EXPECT_NEAR(processor.plain(ResonanceA), 14.4f, 1e-3);
    view.mouseUp(mouseAt(view, a.x, 20, leftButton()));
    saveScreenshot(paintToImage(filter), "double-filter-no-switches");
}

TEST_F(DoubleFilter, APressPicksTheNearerDrawnHandleAndATieGoesToB)
{
    DoubleFilterContainer filter(band(true), band(false), "Filters");
    attach(filter);
    auto& view = *filter.view;
    const auto a = view.handleA;
    const auto b = view.handleB;
    // The handles share a row and an even gap, so the midpoint is a whole pixel and the tie is
    // exact.
    ASSERT_EQ(a.y, b.y);
    ASSERT_EQ((a.x - b.x) % 2, 0) << a.x << " " << b.x;
    // Cutoff A (1 kHz) lies right of B (200 Hz), so middle + 1 is towards A.
    const int middle = (a.x + b.x) / 2;

    const struct
    {
        const char* name;
        int x, y;
        bool pickA;
    } cases[] = {
        { "on A", a.x, a.y, true },
        { "on B", b.x, b.y, false },
        { "tie halfway", middle, a.y, false },
        { "a pixel towards A", middle + 1, a.y, true },
        { "a pixel towards B", middle - 1, a.y, false },
        { "tie above the middle", middle, a.y - 30, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        set(CutoffA, 1000.0f);
        set(CutoffB, 200.0f);
        set(ResonanceA, 0.0f);
        set(ResonanceB, 0.0f);
        // Values are reset and the handles rebuilt for every case, since a press may write the
        // resonance.
        filter.update();
        view.mouseDown(mouseAt(view, static_cast<float>(c.x), static_cast<float>(c.y), leftButton()));
        EXPECT_EQ(view.draggingBandA, c.pickA);
        view.mouseUp(mouseAt(view, static_cast<float>(c.x), static_cast<float>(c.y), leftButton()));
    }
}

TEST_F(DoubleFilter, APeakBandsHandleSitsAtItsGainWhereItIsPickedAndDragged)
{
    DoubleFilterContainer filter(band(true), band(false), "Filters");
    // Band index 0 is band A; its type is set before attach so the first paths are built as a
    // peak.
    filter.setType(0, BiquadFilterType::Peak);
    attach(filter);
    auto& view = *filter.view;
    set(CutoffA, 1000.0f);
    set(CutoffB, 800.0f);
    set(ResonanceA, -24.0f);
    set(GainA, 12.0f);
    filter.update();
    juce::ignoreUnused(paintToImage(filter));
    saveScreenshot(paintToImage(filter), "double-filter-peak");

    // Drawn at the gain (+12 dB: a quarter down), not at the resonance (the bottom edge).
    const auto drawn = view.handlePathA.getBounds().getCentre();
    const auto a = view.handleCentre(true);
    // +12 dB sits at (24 - 12) / 48 * 100 = 25 pixels down; the resonance of -24 would put it at
    // the bottom edge.
    EXPECT_NEAR(drawn.y, 25.0f, 0.5f);
    EXPECT_NEAR(a.y, 25.0f, 1e-3);
    EXPECT_NEAR(drawn.x, a.x, 0.5f);

    // A press on the drawn handle picks band A although band B's handle is nearer to where the
    // resonance would put A; the vertical drag writes the gain.
    view.mouseDown(mouseAt(view, a.x, 25, leftButton()));
    EXPECT_TRUE(view.draggingBandA);
    // Moving to y = 40 writes the gain 24 - 40 * 0.48 = 4.8 and leaves the resonance alone.
    view.mouseDrag(mouseAt(view, a.x, 40, leftButton()));
    EXPECT_NEAR(processor.plain(GainA), 4.8f, 1e-3);
    EXPECT_EQ(processor.plain(ResonanceA), -24.0f);
    view.mouseUp(mouseAt(view, a.x, 40, leftButton()));
}

TEST_F(DoubleFilter, DragWritesFrequencyLinearInPitchAndRightClickNamesBFirst)
{
    DoubleFilterContainer filter(band(true), band(false), "Filters");
    attach(filter);
    auto& view = *filter.view;
    // The press at B's handle column picks B before the drag.
    view.mouseDown(mouseAt(view, view.handleCentre(false).x, 50, leftButton()));
    ASSERT_FALSE(view.draggingBandA);
    view.mouseDrag(mouseAt(view, 110, 50, leftButton()));
    // The middle of 20..20000 Hz in pitch.
    EXPECT_NEAR(processor.plain(CutoffB), 632.46f, 0.5f);
    view.mouseUp(mouseAt(view, 110, 50, leftButton()));

    RecordingDelegate delegate;
    filter.delegate = &delegate;
    // The right click on the container, with an event from the view, gives one call of two
    // entries: cutoff B, then cutoff A.
    filter.mouseDown(mouseAt(view, 10, 10, rightButton(), juce::Time::getCurrentTime(), &view));
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "FILTER CUTOFF B");
    EXPECT_EQ(delegate.calls[0][0].parameter, parameter(CutoffB));
    EXPECT_EQ(delegate.calls[0][1].name, "FILTER CUTOFF A");
    filter.delegate = nullptr;
}
