// The curve and step sequencers: levels from the pointer, snapping, curve modes in the
// footers, the glide into the next step, reference lines under the amount scaling, layout,
// colour groups and the flash, right clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ui/support/GraphicViewTestSupport.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/CurveSequencerContainer.h"
#include "ui/views/SequencerLook.h"
#include "ui/views/StepSequencerContainer.h"

namespace
{
using namespace GraphicViews;
using UITest::leftButton;
using UITest::mouseAt;

class CurveSequencer : public testing::Test, public Fixture
{
protected:
    /** With curves (32 entries) or levels only (16). */
    std::unique_ptr<CurveSequencerContainer> make(bool withCurves = true)
    {
        // Level0 is passed on its own, so the related list starts one past it: 1 + 31 gives the 32
        // entries with curves, and 1 + 15 gives the 16 levels only.
        auto related = parameters(Level0 + 1, withCurves ? 31 : 15);
        auto sequencer = std::make_unique<CurveSequencerContainer>(parameter(Level0), related, "Sequencer");
        // Attaching comes before the bounds and the first update, so that update already works
        // from the processor's tree state.
        sequencer->attach(processor.treeState);
        metrics.hold(*sequencer);
        sequencer->setBounds(0, 0, 420, 220);
        sequencer->update();
        return sequencer;
    }

    /** A press at (x, y) of the grid, a drag to (toX, toY) and the release there. */
    static void press(CurveSequencerGrid& grid, float x, float y, float toX, float toY)
    {
        // Even a plain click sends one drag before the release, so click and drag cases go through
        // the same three handlers.
        grid.mouseDown(mouseAt(grid, x, y, leftButton()));
        grid.mouseDrag(mouseAt(grid, toX, toY, leftButton()));
        grid.mouseUp(mouseAt(grid, toX, toY, leftButton()));
    }

    // Centre of step i under the grid's current length, so it follows setSequencerLength; e.g. a
    // grid 400 wide with length 16 puts step 2 at 2.5 × 25 = 62.5.
    static float stepCentre(const CurveSequencerGrid& grid, int i)
    {
        return (static_cast<float>(i) + 0.5f) * static_cast<float>(grid.getWidth()) / static_cast<float>(grid.length);
    }
};

TEST_F(CurveSequencer, TheLevelFollowsThePointerAndHoldsAtTheEdgesOfTheGrid)
{
    auto sequencer = make();
    auto& grid = *sequencer->grid;
    const float w = static_cast<float>(grid.getWidth());
    // The level is read over the top 88 % of the grid as (f − y) / f, so y = 0 gives 1 and y = f
    // gives 0; the strip below f is left to the footers.
    const float f = 0.88f * static_cast<float>(grid.getHeight());
    // The shape must be over 100 pixels tall so one pixel of rounding in the middle case stays
    // well inside the 1e-4 tolerance.
    ASSERT_GT(f, 100.0f);
    const struct
    {
        const char* name;
        float toX, toY;
        unsigned long step;
        float level;
    } cases[] = {
        { "middle of the shape", stepCentre(grid, 2), std::round(f / 2.0f), 2, (f - std::round(f / 2.0f)) / f },
        { "above the grid", stepCentre(grid, 3), -40.0f, 3, 1.0f },
        { "below the grid", stepCentre(grid, 4), static_cast<float>(grid.getHeight()) + 40.0f, 4, 0.0f },
        { "left of the grid", -30.0f, 0.0f, 0, 1.0f },
        { "right of the grid", w + 30.0f, 0.0f, 15, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        set(Level0 + c.step, 0.5f);
        // The drag always starts over step 5 near the top, and only the step under the release is
        // checked. So each case shows the level going to whichever step the pointer ends on,
        // clamped to 0..1 vertically and to the first or last step horizontally.
        press(grid, stepCentre(grid, 5), 10.0f, c.toX, c.toY);
        EXPECT_NEAR(processor.plain(Level0 + c.step), c.level, 1e-4f);
    }

    // With eight steps shown, a drag past the right edge must stop at step 7; step 15 lies beyond
    // the length and keeps its level.
    sequencer->setSequencerLength(8);
    set(Level0 + 7, 0.5f);
    set(Level0 + 15, 0.5f);
    press(grid, stepCentre(grid, 5), 10.0f, w + 30.0f, 0.0f);
    EXPECT_FLOAT_EQ(processor.plain(Level0 + 7), 1.0f) << "the last visible step";
    EXPECT_FLOAT_EQ(processor.plain(Level0 + 15), 0.5f);
}

TEST_F(CurveSequencer, SnapLandsOnTheNearestLineTheEarlierOnATieAndOnOneWithoutLines)
{
    auto sequencer = make();
    auto& grid = *sequencer->grid;
    sequencer->setSnap(true);
    const struct
    {
        float level, snapped;
    } cases[] = {
        { 0.98f, 1.0f }, { 0.7f, 2.0f / 3.0f }, { 0.55f, 0.5f }, { 0.02f, 0.0f },
        { 0.125f, 0.25f }, // halfway between 1/4 and 0: the earlier line
        { 0.875f, 1.0f },  // halfway between 1 and 3/4
    };
    // The expected values imply lines at 0, 1/4, 1/2, 2/3, 3/4 and 1. On a tie the line earlier in
    // the list wins, which here is the higher one: 0.125 goes to 1/4 and 0.875 goes to 1.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(grid.snapped(c.level), c.snapped) << c.level;

    // Through the mouse: a press near the bottom lands exactly on 0.
    const float f = 0.88f * static_cast<float>(grid.getHeight());
    // A press two pixels above the bottom gives a level of 2 / f, about 0.01, which snaps down to
    // the 0 line.
    press(grid, stepCentre(grid, 1), f - 2.0f, stepCentre(grid, 1), f - 2.0f);
    EXPECT_FLOAT_EQ(processor.plain(Level0 + 1), 0.0f);

    // With an empty line list, snapping has nowhere to land and the test expects 1 for any level.
    // The same bottom press then sets the full level, and every reference label is emptied.
    sequencer->setLines({});
    EXPECT_FLOAT_EQ(grid.snapped(0.1f), 1.0f);
    press(grid, stepCentre(grid, 1), f - 2.0f, stepCentre(grid, 1), f - 2.0f);
    EXPECT_FLOAT_EQ(processor.plain(Level0 + 1), 1.0f);
    for (auto* label : grid.labels)
        EXPECT_TRUE(label->getText().isEmpty());
}

TEST_F(CurveSequencer, FooterClicksCycleTheModeAndDragsCopyIt)
{
    auto sequencer = make();
    auto& grid = *sequencer->grid;
    // Three pixels above the grid's bottom lies inside the footer strip under the shape, so
    // presses here change the curve mode instead of the level.
    const float footerY = static_cast<float>(grid.getHeight()) - 3.0f;
    const float x3 = stepCentre(grid, 3);
    for (int expected : { 1, 2, 3, 4, 0 })
    {
        // Each click advances Curve3 by one from the default 0 and wraps from 4 back to 0, five
        // modes in all, while the level stays at its default 0.5.
        press(grid, x3, footerY, x3, footerY);
        EXPECT_FLOAT_EQ(processor.plain(Curve0 + 3), static_cast<float>(expected));
        EXPECT_FLOAT_EQ(processor.plain(Level0 + 3), 0.5f) << "a footer never sets a level";
    }

    set(Curve0 + 1, 4.0f);
    // A drag that starts on a footer carries that footer's mode to every step it crosses, even
    // once the pointer leaves the footer row. Because the release is not over step 1, that step's
    // own mode does not cycle.
    grid.mouseDown(mouseAt(grid, stepCentre(grid, 1), footerY, leftButton()));
    grid.mouseDrag(mouseAt(grid, stepCentre(grid, 2), footerY, leftButton()));
    grid.mouseDrag(mouseAt(grid, stepCentre(grid, 3), 5.0f, leftButton())); // above the footer still copies
    grid.mouseUp(mouseAt(grid, stepCentre(grid, 3), 5.0f, leftButton()));
    EXPECT_FLOAT_EQ(processor.plain(Curve0 + 1), 4.0f) << "released elsewhere: no advance";
    EXPECT_FLOAT_EQ(processor.plain(Curve0 + 2), 4.0f);
    EXPECT_FLOAT_EQ(processor.plain(Curve0 + 3), 4.0f);

    // Without curve parameters there is no footer: the bottom row sets the level.
    auto levelsOnly = make(false);
    auto& plainGrid = *levelsOnly->grid;
    // With no curve parameters the footer gets zero height, so the bottom row of the grid maps to
    // a level near 0, and the step reports Hold.
    EXPECT_EQ(levelsOnly->steps[0]->footer->getHeight(), 0);
    press(plainGrid, stepCentre(plainGrid, 0), static_cast<float>(plainGrid.getHeight()) - 1.0f,
          stepCentre(plainGrid, 0), static_cast<float>(plainGrid.getHeight()) - 1.0f);
    EXPECT_LT(processor.plain(Level0), 0.01f);
    EXPECT_EQ(levelsOnly->steps[0]->getCurveMode(), CurveSequencerStepFooter::Hold);
}

TEST_F(CurveSequencer, EachStepGlidesToTheNextAndTheFirstFeedsTheLastActiveStep)
{
    auto sequencer = make();
    sequencer->setSequencerLength(8);
    set(Level0 + 1, 0.3f);
    set(Curve0 + 0, static_cast<float>(CurveSequencerStepFooter::RampDown));
    // nextValue is recomputed only on update, so the changes just set are picked up here.
    sequencer->update();
    // Each step's nextValue is where the following step starts. Step 0 glides to step 1's level of
    // 0.3, and step 7, the last active step, wraps to step 0. Because step 0 ramps down, step 7
    // targets the ramp's start at the top rather than step 0's level.
    EXPECT_FLOAT_EQ(sequencer->steps[0]->nextValue, 0.3f);
    EXPECT_FLOAT_EQ(sequencer->steps[7]->nextValue, 1.0f) << "a ramp down starts at the top";
    EXPECT_FLOAT_EQ(sequencer->steps[15]->nextValue, 0.5f);
}

TEST_F(CurveSequencer, AmountScalesTheLinesAroundTheReferenceAndHidesThoseBelow)
{
    auto sequencer = make();
    auto& grid = *sequencer->grid;
    sequencer->setAmount(0.5f);
    // Painting lays out the reference labels, so the screenshot must come before any label
    // position or visibility is checked.
    saveShot(*sequencer, "curve-sequencer-amount-half"); // paints: lays out the labels
    const float f = 0.88f * static_cast<float>(grid.getHeight());
    const float fontHeight = grid.labelFont.getHeight();
    // At amount 0.5 a level of 0.5 is drawn at the bottom of the shape, so lines below it fall
    // outside and their labels are hidden.
    EXPECT_FLOAT_EQ(grid.displayLevel(0.5f), 0.0f);
    EXPECT_TRUE(grid.labels[3]->isVisible());
    // A label's top sits one and a half font heights above its line; e.g. f = 176 with a 14-pixel
    // font puts "1/2" at y = 155.
    EXPECT_EQ(grid.labels[3]->getY(), static_cast<int>(f - 1.5f * fontHeight)) << "\"1/2\" at the bottom";
    EXPECT_FALSE(grid.labels[6]->isVisible()) << "\"0\" below the shape";
    EXPECT_FALSE(grid.labels[5]->isVisible());
    EXPECT_TRUE(grid.labels[0]->isVisible());
}

TEST_F(CurveSequencer, TheLengthIsKeptWithinTheStepsAndLaysThemOut)
{
    auto sequencer = make();
    sequencer->setSequencerLength(8);
    const auto& grid = *sequencer->grid;
    EXPECT_EQ(grid.length, 8);
    const float stepWidth = static_cast<float>(grid.getWidth()) / 8.0f;
    for (int i = 0; i < 16; ++i)
    {
        const auto* step = sequencer->steps[static_cast<std::size_t>(i)];
        EXPECT_EQ(step->isVisible(), i < 8) << i;
        if (i < 8)
        {
            // Widths round up and positions round down, so neighbouring steps touch or overlap by
            // a pixel; e.g. 48.75 per step gives width 49, and step 3 at floor(146.25) = 146 plus
            // the left margin.
            EXPECT_EQ(step->getWidth(), static_cast<int>(std::ceil(stepWidth)));
            EXPECT_EQ(step->getX(), static_cast<int>(std::floor(stepWidth * static_cast<float>(i)) + sequencer->getLeftMargin()));
        }
    }
    // Out of range lengths: at least one step, at most sixteen; painting and ticking hold.
    for (const auto& [asked, kept] : { std::pair { 0, 1 }, { -3, 1 }, { 17, 16 }, { 1000, 16 } })
    {
        sequencer->setSequencerLength(asked);
        EXPECT_EQ(sequencer->sequencerLength, kept);
        EXPECT_EQ(sequencer->grid->length, kept);
        sequencer->onValueSet(0, 0.2f);
        sequencer->update();
        juce::ignoreUnused(UITest::paintToImage(*sequencer));
    }
}

TEST_F(CurveSequencer, TheStepRangeRescalesThePlainValueOnceWhateverTheOrderOfCalls)
{
    auto sequencer = make();
    auto* step = sequencer->steps[4];
    // The step shows the plain value divided into the range, so the default 0.5 reads 0.25 in
    // 0..2. The assertions check that it is divided only once, whether the range comes before or
    // after a value change.
    sequencer->setStepsRange(0.0f, 2.0f);
    EXPECT_FLOAT_EQ(step->getValue(), 0.25f) << "after attach";
    set(Level0 + 4, 1.0f);
    EXPECT_FLOAT_EQ(step->getValue(), 0.5f) << "after a host change";
    sequencer->setStepsRange(0.0f, 2.0f);
    EXPECT_FLOAT_EQ(step->getValue(), 0.5f) << "the same range again changes nothing";
    sequencer->setStepsRange(1.0f, 1.0f);
    // A range whose ends are equal would divide by zero width, so it is ignored and the previous
    // 0..2 stays in force.
    EXPECT_FLOAT_EQ(step->getValue(), 0.5f) << "an empty range is ignored";
    // Setting a step goes back through the range: 0.25 × 2 stores a plain 0.5.
    step->setValue(0.25f);
    EXPECT_FLOAT_EQ(processor.plain(Level0 + 4), 0.5f);
}

TEST(SequencerLook, StepsAreGroupedByTheResolution)
{
    const struct
    {
        float resolution;
        int group;
    } cases[] = { { 1.0f, 1 }, { 2.0f, 2 }, { 4.5f, 4 },   { 0.5f, 2 }, { 0.25f, 1 },
                  { 0.1f, 1 }, { 0.0f, 16 }, { -1.0f, 16 }, { NAN, 16 }, { 1e30f, 65536 } };
    // Whole resolutions of 1 or more truncate, and 1e30 is capped at 65536. Zero, negative and NaN
    // resolutions fall back to 16, while 0.5 gives 2 and 0.25 or 0.1 give 1.
    for (const auto& c : cases)
        EXPECT_EQ(SequencerLook::groupSize(c.resolution), c.group) << c.resolution;
}

TEST_F(CurveSequencer, TheFlashLastsTwelveFramesABeatAndAlwaysEnds)
{
    auto sequencer = make();
    sequencer->setMainColor(Tolven::orange);
    sequencer->setResolution(0.5f);
    const auto dark = Tolven::orange.darker(0.3f);
    // Resolution 0.5 makes groups of two steps, alternating between the main colour and that
    // colour darkened by 0.3: steps 0–1 and 4–5 are plain, 2–3 are dark.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(sequencer->steps[i]->colour, (i / 2) % 2 == 0 ? Tolven::orange : dark) << i;

    // The flash lasts twelve frames per beat, 12 / resolution. So 0.25 gives 48, 24 still lasts at
    // least one frame, and zero or negative resolutions use the 16-step fallback, 12 × 16 = 192.
    for (const auto& [resolution, frames] : { std::pair { 0.25f, 48.0f }, { 24.0f, 1.0f }, { 1.0f, 12.0f },
                                              { 0.0f, 192.0f }, { -2.0f, 192.0f } })
    {
        SCOPED_TRACE(resolution);
        sequencer->setResolution(resolution);
        sequencer->blinkStep(2);
        auto& blink = sequencer->steps[2]->blink;
        EXPECT_FLOAT_EQ(blink.length, frames);
        int ticks = 0;
        float first = -1.0f;
        // The 1000-tick cap turns a flash that never ends into a failure instead of a hang.
        while (blink.isBlinking && ticks < 1000)
        {
            sequencer->update();
            if (ticks++ == 0)
                first = blink.alpha;
        }
        EXPECT_FLOAT_EQ(first, 0.8f);
        // The first update shows alpha 0.8, the fade runs across the frames, and one more update
        // clears isBlinking with alpha at 0.
        EXPECT_EQ(ticks, static_cast<int>(frames) + 2) << "fades over the frames, ends one later";
        EXPECT_FLOAT_EQ(blink.alpha, 0.0f);
    }
    // Indices past either end of the sixteen steps must be ignored.
    sequencer->blinkStep(16);
    sequencer->blinkStep(-1);
}

TEST_F(CurveSequencer, ARightClickHandsTheLevelOrCurveUnderThePointerOnce)
{
    auto sequencer = make();
    RecordingDelegate delegate;
    sequencer->delegate = &delegate;
    auto& grid = *sequencer->grid;
    const auto time = juce::Time::getCurrentTime();
    const auto click = mouseAt(grid, stepCentre(grid, 6), 10.0f, UITest::rightButton(), time);
    // The same event, sharing one time stamp, arrives twice at the container and once at the grid,
    // and the test expects a single delegate call. The later event, 5 ms on and over the footer,
    // counts as a new click and hands over Curve6 instead of Level6.
    sequencer->mouseDown(click);
    sequencer->mouseDown(click);
    grid.mouseDown(click);
    sequencer->mouseDown(mouseAt(grid, stepCentre(grid, 6), static_cast<float>(grid.getHeight()) - 2.0f,
                                 UITest::rightButton(), time + juce::RelativeTime::milliseconds(5)));
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].parameter, parameter(Level0 + 6));
    EXPECT_EQ(delegate.calls[0][0].name, "Level6");
    EXPECT_EQ(delegate.calls[1][0].parameter, parameter(Curve0 + 6));
    EXPECT_FLOAT_EQ(processor.plain(Level0 + 6), 0.5f) << "the right button changes nothing";
}

TEST_F(CurveSequencer, ThePlayheadMovesFromStepToStep)
{
    auto sequencer = make();
    // livePlayhead points at this array of position and level, and each update reads it again. So
    // the array must outlive the updates, and changing it between updates moves the playhead.
    float playhead[2] = { 2.25f, 0.6f };
    sequencer->livePlayhead = playhead;
    sequencer->update();
    // Position 2.25 falls in step 2 at a quarter of its width, and every other step gets −1.
    EXPECT_FLOAT_EQ(sequencer->steps[2]->playheadPosition, 0.25f);
    EXPECT_FLOAT_EQ(sequencer->steps[2]->playheadLevel, 0.6f);
    playhead[0] = 3.5f;
    sequencer->update();
    EXPECT_FLOAT_EQ(sequencer->steps[2]->playheadPosition, -1.0f);
    EXPECT_FLOAT_EQ(sequencer->steps[3]->playheadPosition, 0.5f);
    // Positions before the first step, past the last, or NaN leave the previous playhead drawn
    // where it was.
    for (float outside : { -1.0f, 16.0f, NAN })
    {
        playhead[0] = outside;
        sequencer->update();
    }
    EXPECT_FLOAT_EQ(sequencer->steps[3]->playheadPosition, 0.5f);
    sequencer->setRandomness(0.3f);
    playhead[0] = 3.5f;
    saveShot(*sequencer, "curve-sequencer");
}

class StepSequencer : public testing::Test, public Fixture
{
protected:
    std::unique_ptr<StepSequencerContainer> make()
    {
        // Step0 plus seven related parameters gives eight steps. The length is set before
        // attaching, so the first layout already shows all eight.
        auto sequencer = std::make_unique<StepSequencerContainer>(parameter(Step0), parameters(Step0 + 1, 7), "Steps");
        sequencer->setSequencerLength(8);
        sequencer->attach(processor.treeState);
        metrics.hold(*sequencer);
        sequencer->setBounds(0, 0, 400, 160);
        return sequencer;
    }
};

TEST_F(StepSequencer, AClickTogglesBetweenTheEndsAndADragSetsTheValue)
{
    auto sequencer = make();
    auto& step = *sequencer->steps[3];
    const float h = static_cast<float>(step.getHeight());
    ASSERT_GT(h, 100.0f);
    const struct
    {
        const char* name;
        float start, downY, upY, expected;
    } cases[] = {
        { "click above the minimum", 50.0f, 40.0f, 40.0f, 0.0f },
        { "click at the minimum", 0.0f, 40.0f, 40.0f, 100.0f },
        { "drag within 0.5 % is a click", 30.0f, 40.0f, 40.0f + 0.004f * h, 0.0f },
        { "drag to the middle", 0.0f, 10.0f, h / 2.0f, 50.0f },
        { "drag above the step", 20.0f, 40.0f, -30.0f, 100.0f },
        { "drag below the step", 80.0f, 40.0f, h + 30.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        set(Step0 + 3, c.start);
        const auto down = mouseAt(step, 20.0f, c.downY, leftButton());
        step.mouseDown(down);
        // The drag event is built by hand so that its press point is (20, downY) and its time is
        // the press time. The distance from there to upY then decides between click and drag: 0.4
        // % of the height still counts as a click, under the 0.5 % limit.
        juce::MouseEvent drag(down.source, { 20.0f, c.upY }, leftButton(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &step, &step,
                              down.eventTime, { 20.0f, c.downY }, down.eventTime, 1, false);
        step.mouseDrag(drag);
        step.mouseUp(drag);
        // Step values span 0..100. A click drops any value above the minimum to 0 and raises the
        // minimum to 100, while a drag sets the value from the pointer, clamped at both ends.
        EXPECT_NEAR(processor.plain(Step0 + 3), c.expected, 0.5f);
    }
    // The right button reaches the delegate and changes nothing.
    RecordingDelegate delegate;
    // The step keeps its own delegate, so the right click is reported by the step directly, even
    // with the container's delegate cleared.
    sequencer->delegate = nullptr;
    sequencer->attach(processor.treeState);
    step.delegate = &delegate;
    set(Step0 + 3, 50.0f);
    const auto right = mouseAt(step, 20.0f, 40.0f, UITest::rightButton());
    step.mouseDown(right);
    step.mouseUp(right);
    EXPECT_FLOAT_EQ(processor.plain(Step0 + 3), 50.0f);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0][0].parameter, parameter(Step0 + 3));
}

TEST_F(StepSequencer, FourOfEightStepsShareTheWidthInColourGroups)
{
    auto sequencer = make();
    sequencer->setSequencerLength(4);
    const float left = sequencer->getLeftMargin();
    const float stepWidth = (400.0f - left - sequencer->getRightMargin()) / 4.0f;
    for (int i = 0; i < 8; ++i)
    {
        const auto* step = sequencer->steps[static_cast<std::size_t>(i)];
        EXPECT_EQ(step->isVisible(), i < 4) << i;
        if (i < 4)
        {
            // Unlike the curve sequencer, positions and widths here truncate, over the width left
            // between both margins.
            EXPECT_EQ(step->getX(), static_cast<int>(static_cast<float>(i) * stepWidth + left));
            EXPECT_EQ(step->getWidth(), static_cast<int>(stepWidth));
        }
    }
    sequencer->setSequencerLength(20);
    // The length is capped at the eight steps present.
    EXPECT_EQ(sequencer->sequencerLength, 8) << "no more than the steps";
    sequencer->setSequencerLength(0);
    // Length 0 is kept here and hides every step, whereas the curve sequencer keeps at least one.
    for (const auto* step : sequencer->steps)
        EXPECT_FALSE(step->isVisible());
    sequencer->setSequencerLength(8);

    sequencer->setMainColor(Tolven::mauve);
    sequencer->setResolution(0.5f);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(sequencer->steps[i]->colour, (i / 2) % 2 == 0 ? juce::Colours::white : Tolven::mauve) << i;
    sequencer->setResolution(0.0f);
    for (const auto* step : sequencer->steps)
        EXPECT_EQ(step->colour, juce::Colours::white);

    sequencer->blinkStep(2);
    // Index 99 is out of range and must leave step 2's flash untouched.
    sequencer->blinkStep(99);
    int ticks = 0;
    while (sequencer->steps[2]->blink.isBlinking && ticks < 100)
    {
        sequencer->update();
        ++ticks;
    }
    // At resolution 0 this flash ends after twelve updates, not the 192-frame figure the curve
    // sequencer uses.
    EXPECT_EQ(ticks, 12);
    set(Step0 + 1, 75.0f);
    sequencer->update();
    saveShot(*sequencer, "step-sequencer");
}

} // namespace
