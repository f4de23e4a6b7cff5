// The dynamics displays: the single compressor's curve and level bar from the kernel's live
// values and its diagonal drag, the double compressor's knees, peak bar and threshold drag,
// and the multiband display's pick, push-along, flags and ratio lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "dsp/kernel/LiveValues.h"
#include "ui/support/GraphicViewTestSupport.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/CompressorViewContainer.h"
#include "ui/views/MultibandCompressorContainer.h"

namespace
{
using namespace GraphicViews;
using UITest::leftButton;
using UITest::mouseAt;

/** A press at y, a drag to toY and the release, all at x. */
void verticalDrag(juce::Component& target, float x, float y, float toY)
{
    const auto down = mouseAt(target, x, y, leftButton());
    target.mouseDown(down);
    // The drag keeps the press's position and time as its mouse-down position and time, so the
    // view sees one move from y to toY; the release reuses the drag event and so happens at toY.
    juce::MouseEvent drag(down.source, { x, toY }, leftButton(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                          down.eventTime, { x, y }, down.eventTime, 1, false);
    target.mouseDrag(drag);
    target.mouseUp(drag);
}

// Both coordinates must match within 1e-3.
void expectPoint(juce::Point<float> point, float x, float y)
{
    EXPECT_NEAR(point.x, x, 1e-3f);
    EXPECT_NEAR(point.y, y, 1e-3f);
}

// Each test gets its own processor over the graphic-view table, with the kit's metrics set while
// the fixture lives.
class Compressor : public testing::Test, public Fixture
{
protected:
    // The live id picks the display entry whose buffer feeds the view; the default gives
    // CompressorLive's five floats, and other ids let a test hand it no buffer or a buffer that is
    // too short.
    std::unique_ptr<CompressorViewContainer> makeSingle(unsigned long live = CompressorLive)
    {
        auto view = std::make_unique<CompressorViewContainer>(processor.display(live), parameter(Threshold),
                                                              parameter(Ratio), "Comp");
        view->attach(processor.treeState);
        metrics.hold(*view);
        view->setBounds(0, 0, 300, 200);
        return view;
    }

    std::unique_ptr<DoubleCompressorViewContainer> makeDouble(unsigned long live = PeakLive)
    {
        // Unlike the single display, the double one is updated once here, so tests can read its
        // curve and peak bar straight away.
        auto view = std::make_unique<DoubleCompressorViewContainer>(processor.display(live),
                                                                    parameter(Upper), parameter(Lower), "Twin");
        view->attach(processor.treeState);
        metrics.hold(*view);
        view->setBounds(0, 0, 300, 200);
        view->update();
        return view;
    }

    /** Writes the five live values of the single display as the kernel would. */
    void publish(float threshold, float slope, float knee, float level, float gain)
    {
        // The kernel's order is threshold, slope, knee, level, gain, each written through
        // LiveValues::store.
        float* buffer = processor.testKernel().feedback(CompressorLive);
        const float values[] = { threshold, slope, knee, level, gain };
        for (int i = 0; i < 5; ++i)
            LiveValues::store(buffer + i, values[i]);
    }
};

// With the scale running from -60 dB at the left and bottom to 0 dB at the right and top,
// threshold -20 lies at x = 40/60 = 2/3 w, on the diagonal at y = h/3. Slope 0.25 brings the right
// edge to -20 + 20 * 0.25 = -15 dB, so y = 15/60 h = h/4. A 6 dB gain lifts every point by 6/60 h
// = h/10.
TEST_F(Compressor, TheSingleCurveFollowsThresholdSlopeAndGain)
{
    auto view = makeSingle();
    auto& window = *view->window;
    const float w = static_cast<float>(window.getWidth());
    const float h = static_cast<float>(window.getHeight());

    // Before the kernel writes anything: the plain diagonal.
    auto start = endPoints(window.curvePath());
    expectPoint(start.front(), 0.0f, h);
    expectPoint(start.back(), w, 0.0f);

    publish(-20.0f, 0.25f, 0.0f, 0.0f, 0.0f);
    view->update();
    auto points = endPoints(window.curvePath());
    // Four end points: the bottom-left corner, the threshold point, a third point that is not
    // checked, and the right edge.
    ASSERT_EQ(points.size(), 4u);
    expectPoint(points[0], 0.0f, h);
    expectPoint(points[1], 2.0f / 3.0f * w, h / 3.0f);
    expectPoint(points[3], w, h / 4.0f);

    publish(-20.0f, 0.25f, 0.0f, 0.0f, 6.0f);
    view->update();
    auto lifted = endPoints(window.curvePath());
    for (std::size_t i = 0; i < points.size(); ++i)
        expectPoint(lifted[i], points[i].x, points[i].y - h / 10.0f);
    saveShot(*view, "compressor");
}

// From the cases, the extent grows linearly from 0 at 46.67 to 1 at 100, for example (73.33 -
// 46.67) / 53.33 = 0.5. Values below this range give 0 and values above it give 1, as 500 shows.
TEST_F(Compressor, TheLevelBarStartsAbove46Point67AndFillsAt100)
{
    auto view = makeSingle();
    const struct
    {
        float level, extent;
    } cases[] = { { 0.0f, 0.0f }, { 46.66f, 0.0f }, { 46.67f, 0.0f }, { 73.33f, 0.5f }, { 100.0f, 1.0f }, { 500.0f, 1.0f } };
    for (const auto& c : cases)
    {
        publish(-20.0f, 0.25f, 0.0f, c.level, 0.0f);
        view->update();
        EXPECT_NEAR(view->window->levelBarExtent(), c.extent, 1e-3f) << c.level;
    }
}

// NoBuffer has no buffer, and PeakLive's single float cannot hold five values; in both cases the
// view keeps no live pointer and shows no level bar. The paint call runs the drawing path without
// live values, and its image is discarded.
TEST_F(Compressor, WithoutItsLiveValuesTheSingleDisplayKeepsItsStaticPicture)
{
    for (unsigned long live : { NoBuffer, PeakLive }) // no buffer; a buffer too short for five values
    {
        auto view = makeSingle(live);
        EXPECT_EQ(view->window->liveThreshold, nullptr);
        view->update();
        EXPECT_FLOAT_EQ(view->window->levelBarExtent(), 0.0f);
        juce::ignoreUnused(UITest::paintToImage(*view));
    }
}

// getValue gives normalised values. Each drag is measured from the press point, not from the
// previous drag. The move (30, -30) along the diagonal is 42.43 px = 0.7071 * 60 long, and it
// shifts the threshold by that length over the diagonal d. The later move (10, 10) from the press
// is 0.7071 * 20 long, crosses the diagonal, and shifts the ratio by that length over d / 2, while
// the threshold returns to its value at the press.
TEST_F(Compressor, TheSingleDragMovesThresholdAlongAndRatioAcrossTheDiagonal)
{
    auto view = makeSingle();
    auto& window = *view->window;
    const float threshold = processor.host(Threshold)->getValue();
    const float ratio = processor.host(Ratio)->getValue();
    const auto down = mouseAt(window, 100.0f, 100.0f, leftButton());
    window.mouseDown(down);
    window.mouseDrag(mouseAt(window, 130.0f, 70.0f, leftButton())); // up-right along the diagonal
    const float d = std::sqrt(static_cast<float>(window.getWidth() * window.getWidth() + window.getHeight() * window.getHeight()));
    EXPECT_NEAR(processor.host(Threshold)->getValue(), threshold + 0.7071f * 60.0f / d, 1e-3f);
    EXPECT_NEAR(processor.host(Ratio)->getValue(), ratio, 1e-3f);
    window.mouseDrag(mouseAt(window, 110.0f, 110.0f, leftButton())); // down-right across it
    EXPECT_NEAR(processor.host(Threshold)->getValue(), threshold, 1e-3f);
    EXPECT_NEAR(processor.host(Ratio)->getValue(), ratio + 0.7071f * 20.0f / (d / 2.0f), 1e-3f);
}

// With a knee of 4, the lower threshold -32 (28/60 on the scale) has its knee end at 32/60, and
// the upper threshold -30 (30/60) has its knee start at 26/60. Because these overlap, both inner
// ends move to their midpoint, 29/60. After the lower threshold moves to -50, its knee ends at
// 10/60 + 4/60 = 14/60, and the two ends stay apart.
TEST_F(Compressor, OverlappingKneesMeetAtTheMidpointOfTheirInnerEnds)
{
    auto view = makeDouble();
    set(Upper, -30.0f);
    set(Lower, -32.0f);
    view->setKneeValue(4.0f);
    view->update();
    const float w = static_cast<float>(view->window->getWidth());
    const float h = static_cast<float>(view->window->getHeight());
    const auto points = endPoints(view->window->curvePath());
    ASSERT_EQ(points.size(), 6u);
    const float q = 29.0f / 60.0f; // between 32/60 (lower knee's end) and 26/60 (upper knee's start)
    expectPoint(points[2], q * w, (1.0f - q) * h);
    expectPoint(points[3], q * w, (1.0f - q) * h);

    // Apart, each knee ends on the diagonal at its own inner end.
    set(Lower, -50.0f);
    view->update();
    const auto apart = endPoints(view->window->curvePath());
    expectPoint(apart[2], 14.0f / 60.0f * w, (1.0f - 14.0f / 60.0f) * h);
    expectPoint(apart[3], 26.0f / 60.0f * w, (1.0f - 26.0f / 60.0f) * h);

    // Without the lower part: a 1:1 line from the bottom-left corner.
    view->setBelowCompressorVisibility(false);
    const auto oneToOne = endPoints(view->window->curvePath());
    expectPoint(oneToOne[0], 0.0f, h);
    saveShot(*view, "double-compressor");
}

// The slope is 1 / ratio, so 4 gives 0.25 and 0.5 gives 2. Zero, negative, NaN and infinite ratios
// must leave both slopes as they were, and the view must still paint.
TEST_F(Compressor, RatiosThatAreNoPositiveNumberLeaveTheSlopes)
{
    auto view = makeDouble();
    view->setAboveRatio(4.0f);
    view->setBelowRatio(0.5f);
    for (float bad : { 0.0f, -2.0f, NAN, INFINITY })
    {
        view->setAboveRatio(bad);
        view->setBelowRatio(bad);
    }
    EXPECT_FLOAT_EQ(view->window->aboveSlope, 0.25f);
    EXPECT_FLOAT_EQ(view->window->belowSlope, 2.0f);
    view->update();
    juce::ignoreUnused(UITest::paintToImage(*view));
}

// The extent is (peak + 60) / 60. The untouched buffer holds 0 dB, which gives 1, and -30 dB gives
// 0.5. Mute hides the bar without greying it; switching the compressor state off both hides the
// bar and greys the view. Switching it back on shows the stored peak again.
TEST_F(Compressor, ThePeakBarNeedsItsBufferAndFollowsStateAndMute)
{
    auto withBuffer = makeDouble();
    EXPECT_FLOAT_EQ(withBuffer->window->peakBarExtent(), 1.0f) << "0 dB";
    LiveValues::store(processor.testKernel().feedback(PeakLive), -30.0f);
    withBuffer->update();
    EXPECT_FLOAT_EQ(withBuffer->window->peakBarExtent(), 0.5f);

    withBuffer->setCompressorViewMute(true);
    EXPECT_FLOAT_EQ(withBuffer->window->peakBarExtent(), 0.0f);
    EXPECT_FALSE(withBuffer->window->isGrey);
    withBuffer->setCompressorViewMute(false);
    withBuffer->setCompressorViewState(false);
    EXPECT_FLOAT_EQ(withBuffer->window->peakBarExtent(), 0.0f);
    EXPECT_TRUE(withBuffer->window->isGrey);
    withBuffer->setCompressorViewState(true);
    EXPECT_FLOAT_EQ(withBuffer->window->peakBarExtent(), 0.5f);

    auto withoutBuffer = makeDouble(NoBuffer);
    EXPECT_EQ(withoutBuffer->window->peakBuffer, nullptr);
    EXPECT_FLOAT_EQ(withoutBuffer->window->peakBarExtent(), 0.0f) << "no peak: no bar";
}

// The 60 dB scale spans h, so h/6 is 10 dB and h/4 is 15 dB. Both thresholds move by the same
// offset, but each is clamped on its own, so the far drags leave both at 0 or both at -60 and lose
// the 20 dB gap. After each release, no parameter is left marked as dragged.
TEST_F(Compressor, TheDoubleDragMovesBothThresholdsByTheSameOffsetWithinTheScale)
{
    auto view = makeDouble();
    auto& window = *view->window;
    const float h = static_cast<float>(window.getHeight());
    const struct
    {
        const char* name;
        float dy, upper, lower;
    } cases[] = {
        { "up 10 dB", -h / 6.0f, -10.0f, -30.0f },
        { "down 15 dB", h / 4.0f, -35.0f, -55.0f },
        { "far up", -2.0f * h, 0.0f, 0.0f },
        { "far down", 2.0f * h, -60.0f, -60.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        set(Upper, -20.0f);
        set(Lower, -40.0f);
        verticalDrag(window, 50.0f, h / 2.0f, h / 2.0f + c.dy);
        EXPECT_NEAR(processor.plain(Upper), c.upper, 1e-3f);
        EXPECT_NEAR(processor.plain(Lower), c.lower, 1e-3f);
        EXPECT_TRUE(window.drag.draggedParameters.empty());
    }
    // The right button reaches the delegate with both thresholds and moves nothing.
    set(Upper, -20.0f);
    RecordingDelegate delegate;
    view->delegate = &delegate;
    // The same right press reaches the window once and the container twice, yet the delegate must
    // be called only once. That call carries two entries, the upper threshold by its display name
    // and then the lower parameter, and no value may change.
    const auto right = mouseAt(window, 50.0f, 10.0f, UITest::rightButton());
    window.mouseDown(right);
    view->mouseDown(right);
    view->mouseDown(right);
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "UPPER THRESHOLD");
    EXPECT_EQ(delegate.calls[0][1].parameter, parameter(Lower));
    EXPECT_NEAR(processor.plain(Upper), -20.0f, 1e-3f);
}

class Multiband : public testing::Test, public Fixture
{
protected:
    // With 12 parameters, each band takes four: lower threshold, upper threshold, lower ratio and
    // upper ratio. With 6, each band takes only the two thresholds and skips the ratios; for
    // example, i = 3 gives band 1, slot 1, which is Band0 + 5, the middle band's upper threshold.
    std::unique_ptr<MultibandCompressorContainer> make(unsigned long count = 12, unsigned long live = BandLive)
    {
        std::vector<Parameter*> related;
        for (unsigned long i = 0; i < count; ++i)
        {
            const unsigned long band = count == 12 ? i / 4 : i / 2;
            const unsigned long within = count == 12 ? i % 4 : i % 2;
            related.push_back(parameter(Band0 + 4 * band + within));
        }
        auto view = std::make_unique<MultibandCompressorContainer>(processor.display(live), related, "Bands");
        view->attach(processor.treeState);
        metrics.hold(*view);
        view->setBounds(0, 0, 300, 240);
        view->update();
        return view;
    }

    // Each band has four entries from Band0, so band 1's lower threshold is Band0 + 4 and its
    // upper threshold Band0 + 5.
    unsigned long lower(int band) const { return Band0 + 4 * static_cast<unsigned long>(band); }
    unsigned long upper(int band) const { return lower(band) + 1; }
};

TEST_F(Multiband, APressPicksTheNearThresholdOrBothAndPushesTheOtherAlong)
{
    auto view = make();
    auto& band = *view->bands[1]->view;
    const float h = static_cast<float>(band.getHeight());
    // yOf maps -60..0 dB onto h..0, so -30 dB lies at h/2.
    const auto yOf = [h](float db) { return (1.0f - (db + 60.0f) / 60.0f) * h; };
    // With the upper threshold at -30 and the lower at -40, a press near one threshold picks it,
    // and a press midway, at -35, picks both. The picked threshold moves by the drag offset and
    // pushes the other along so that they meet rather than cross: lower -40 + 20 takes the upper
    // to -20 as well.
    const struct
    {
        const char* name;
        float atDb, dragDb, upper, lower;
    } cases[] = {
        { "2 dB above the lower", -38.0f, 5.0f, -30.0f, -35.0f },
        { "midway: both", -35.0f, 5.0f, -25.0f, -35.0f },
        { "above the upper", -20.0f, -5.0f, -35.0f, -40.0f },
        { "below the lower", -50.0f, -10.0f, -30.0f, -50.0f },
        { "lower dragged through the upper", -40.0f, 20.0f, -20.0f, -20.0f },
        { "upper dragged through the lower", -30.0f, -25.0f, -55.0f, -55.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        set(upper(1), -30.0f);
        set(lower(1), -40.0f);
        verticalDrag(band, 10.0f, yOf(c.atDb), yOf(c.atDb + c.dragDb));
        EXPECT_NEAR(processor.plain(upper(1)), c.upper, 1e-3f);
        EXPECT_NEAR(processor.plain(lower(1)), c.lower, 1e-3f);
    }
    set(upper(1), -30.0f);
    set(lower(1), -40.0f);
    // Hovering at the midway point flags both thresholds, and leaving the band clears both flags.
    band.mouseMove(mouseAt(band, 10.0f, yOf(-35.0f), {}));
    EXPECT_TRUE(band.hoverUpper && band.hoverLower);
    band.mouseExit(mouseAt(band, 10.0f, yOf(-35.0f), {}));
    EXPECT_FALSE(band.hoverUpper || band.hoverLower);
}

TEST_F(Multiband, SoloMuteAndCompressorStateSetTheBandFlags)
{
    auto view = make();
    // Soloing band 1 mutes the other two, and clearing the solo unmutes them.
    view->setBandSolo(1, true);
    EXPECT_EQ(view->getMuteValue(), (std::vector<bool> { true, false, true }));
    view->setBandSolo(1, false);
    EXPECT_EQ(view->getMuteValue(), (std::vector<bool> { false, false, false }));
    for (const auto* band : view->bands)
        EXPECT_FALSE(band->solo || band->soloMuted);

    view->setupAllBandSolo(false, true, true);
    EXPECT_TRUE(view->bands[1]->solo);
    view->setupAllBandSolo(false, false, false);
    view->setBandMute(2, true);
    view->setBandCompressorState(0, false);
    // The band flags change only when computeBandDatas runs. After it runs, the muted band 2 greys
    // its peak and thresholds, band 0, whose compressor is off, hides its thresholds, and band 1
    // is left as it was.
    EXPECT_FALSE(view->bands[2]->peakIsGrey) << "flags follow only after computeBandDatas";
    view->computeBandDatas();
    EXPECT_TRUE(view->bands[2]->peakIsGrey && view->bands[2]->thresholdsAreGrey);
    EXPECT_FALSE(view->bands[0]->thresholdsDisplay);
    EXPECT_TRUE(view->bands[1]->thresholdsDisplay && !view->bands[1]->peakIsGrey);
    view->setSpecificThresholdVisibility(1, 1, false);
    EXPECT_FALSE(view->bands[1]->zoneVisibility[1]);

    // Indexes outside the three bands change nothing.
    for (int bad : { -1, 3, 100 })
    {
        view->setBandSolo(bad, true);
        view->setBandMute(bad, true);
        view->setBandCompressorState(bad, false);
        view->setBandColour(bad, Tolven::red);
        view->setBandGrey(bad, true);
        view->setSpecificThresholdVisibility(bad, 0, false);
        view->setSpecificThresholdVisibility(0, bad, false);
    }
    // The only mute left is band 2's from setBandMute, because the bad indexes changed nothing.
    EXPECT_EQ(view->getMuteValue(), (std::vector<bool> { false, false, true }));
    view->update();
    saveShot(*view, "multiband");
}

TEST_F(Multiband, RatioLinesDivideTheZonesByTheRatio)
{
    auto view = make();
    auto& band = *view->bands[0]->view;
    const float h = static_cast<float>(band.getHeight());
    set(upper(0), -30.0f);
    set(Band0 + 3, 2.0f);
    // Upper threshold -30 lies at h/2. With an upper ratio of 2, the first line lies halfway to
    // the top and the second on the top edge; the other six have negative heights, which puts them
    // above the view.
    const float yU = h / 2.0f;
    const auto heights = band.ratioLineHeights(true);
    ASSERT_EQ(heights.size(), 8u);
    EXPECT_NEAR(heights[0], yU / 2.0f, 1e-3f) << "halfway to the top";
    EXPECT_NEAR(heights[1], 0.0f, 1e-3f) << "on the top edge";
    for (std::size_t c = 2; c < 8; ++c)
        EXPECT_LT(heights[c], 0.0f);

    set(Band0 + 3, 0.0f);
    // A ratio of 0 gives no lines, and the view must still paint.
    EXPECT_TRUE(band.ratioLineHeights(true).empty()) << "ratio 0: no lines";
    juce::ignoreUnused(UITest::paintToImage(*view));

    // Bands built without ratios take the ratio style without lines.
    auto plain = make(6);
    // A container built from the six threshold parameters starts with style 0. Switching it to
    // style 1 turns ratio lines on, but with no ratio parameter there are no heights to draw.
    EXPECT_EQ(plain->uiStyle, 0);
    plain->setUIStyleInBands(1);
    EXPECT_TRUE(plain->bands[0]->ratioLines);
    EXPECT_TRUE(plain->bands[0]->view->ratioLineHeights(true).empty());
    plain->update();
    juce::ignoreUnused(UITest::paintToImage(*plain));
}

TEST_F(Multiband, LiveValuesReachTheBandsOnlyWhereTheBufferReaches)
{
    auto view = make();
    // BandLive holds two floats per band, so band 1 reads its peak from index 2 and its level from
    // index 3.
    float* live = processor.testKernel().feedback(BandLive);
    LiveValues::store(live + 2, -12.0f);
    LiveValues::store(live + 3, -18.0f);
    view->update();
    EXPECT_FLOAT_EQ(view->bands[1]->view->peak, -12.0f);
    EXPECT_FLOAT_EQ(view->bands[1]->view->level, -18.0f);

    // PeakLive's single float cannot hold even the first band's two values, so every band, like
    // every band with no buffer at all, keeps a null pointer.
    auto short_ = make(12, PeakLive); // one float: not even the first band's two
    auto none = make(12, NoBuffer);
    for (auto* band : short_->bands)
        EXPECT_EQ(band->liveValues, nullptr);
    for (auto* band : none->bands)
        EXPECT_EQ(band->liveValues, nullptr);
    none->update();

    // Without live values: no level bar (it would stand at 0 dB, full height) and no marker.
    const auto levelColourAt = [](MultibandCompressorBandView& band)
    {
        const auto image = UITest::paintToImage(band);
        return image.getPixelAt(band.getWidth() / 2, band.getHeight() / 2);
    };
    // The untouched buffer holds 0 dB, so with live values the level bar fills the band and its
    // centre pixel is green. Without live values there is no bar, so the centre pixel is some
    // other colour.
    EXPECT_EQ(levelColourAt(*view->bands[0]->view).getARGB(), Tolven::green.getARGB());
    EXPECT_NE(levelColourAt(*none->bands[0]->view).getARGB(), Tolven::green.getARGB());
}
} // namespace
