// The granulizer, firefly and phaser displays: their mappings and texts, what the mended
// faults did (colour index, NaN frequency, own height, even notch counts), and each built
// through the factory, painted and dragged once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "product/ContainerBuilder.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/FireflyViewContainer.h"
#include "ui/views/GranulizerViewContainer.h"
#include "ui/views/MusicUtils.h"
#include "ui/views/PhaserViewContainer.h"

namespace
{
// Each value matches the position of its entry in displayTable, which the fixture's processor is
// built from; entry, host, plain and feedback take these ids, so the enum and the table must keep
// the same order.
enum DisplayId : unsigned long
{
    Frequency = 0,
    Depth = 1,
    Voices = 2,
    Firefly = 3,
};

// The Firefly entry has no parameter template and 4 as its fourth field;
// FireflyFollowsTheKernelBuffer writes four floats into that entry's feedback buffer, while a
// table with 2 there leaves the firefly view reading nothing.
std::vector<UITest::Entry> displayTable()
{
    const ParameterTemplates t;
    // Linear for the host, so that the host keeps exact values.
    auto frequency = t.frequency;
    // Wide enough for the phaser drag: from the 440 Hz default, 63.5 semitones up is 440 · 2^(63.5
    // / 12) ≈ 17.2 kHz, inside 5 to 30000.
    frequency.min = 5.0f;
    frequency.max = 30000.0f;
    frequency.fromNormalised = nullptr;
    frequency.toNormalised = nullptr;
    return {
        { "PhaserFrequency", frequency, 440.0f },
        { "PhaserDepth", t.percent, 50.0f },
        { "Voices", t.countOneToFour, 2.0f },
        { "Firefly", {}, 0.0f, 4, true },
    };
}

class SmallDisplays : public testing::Test
{
protected:
    // Builds whatever the factory makes for the entry and kind; a kind that yields another class
    // fails the dynamic_cast, that control is deleted and null comes back, which the tests catch
    // with ASSERT_NE. The caller owns the result through the unique_ptr.
    template <typename T>
    std::unique_ptr<T> build(unsigned long id, int kind, std::vector<ParameterBase*> related = {})
    {
        auto* control = builder.build(processor.entry(id), "Display", kind, std::move(related), {}, {});
        auto* typed = dynamic_cast<T*>(control);
        if (typed == nullptr)
            delete control;
        else
            metrics.hold(*typed);
        return std::unique_ptr<T>(typed);
    }

    // Declared first, so it is constructed before and destroyed after the processor, the builder
    // and every view that build returns, each of which is handed to it through hold.
    UITest::ScopedMetrics metrics;
    UITest::Processor processor { displayTable() };
    ContainerBuilder builder;
};

/** A 40-byte grain record as a granular engine writes it. */
struct Record
{
    // Ten 4-byte slots in the order setGrains reads them: the tests pass each record's address as
    // a float pointer, so colourIndex and reverse are 32-bit integers sitting inside that float
    // block.
    float depth, length, lateral;
    std::int32_t colourIndex;
    float height, thickness, progress;
    std::int32_t reverse;
    float fadeShape, spare;
};
// The records are read as ten consecutive 4-byte slots, so any padding would shift every later
// field.
static_assert(sizeof(Record) == 40);

// Counts pixels in the area whose alpha exceeds 40; a positive count means something was drawn
// there.
int countOpaque(const juce::Image& image, juce::Rectangle<int> area)
{
    return UITest::countPixels(image, area, [](juce::Colour c) { return c.getAlpha() > 40; });
}
} // namespace

// --- granulizer ---------------------------------------------------------------------------

TEST(Granulizer, SpaceToScreenMapsThePerspective)
{
    const float w = 200.0f;
    const float h = 100.0f;
    const float nan = std::nanf("");
    // The cases fit screen x = w/2 · (1 + x/z) and screen y = h/2 · (1 − y/z): for (0, 0.01, 0.1),
    // y/z = 0.1 gives 50 · 0.9 = 45, and for (−24, −4, 2), x/z = −12 gives 100 − 1200 = −5.5 w. A
    // zero depth and a NaN coordinate both come back as (−1, −1).
    const struct
    {
        float x, y, z;
        juce::Point<float> expected;
    } cases[] = {
        { 0.0f, 0.0f, 0.1f, { 100.0f, 50.0f } },
        { 0.1f, 0.0f, 0.1f, { 200.0f, 50.0f } },
        { 0.0f, 0.01f, 0.1f, { 100.0f, 45.0f } },
        // The cross line at depth 2 reaches far past both edges.
        { -24.0f, -4.0f, 2.0f, { -5.5f * w, 150.0f } },
        { 24.0f, -4.0f, 2.0f, { 6.5f * w, 150.0f } },
        { 1.0f, 1.0f, 0.0f, { -1.0f, -1.0f } },
        { nan, 0.0f, 1.0f, { -1.0f, -1.0f } },
    };
    for (const auto& c : cases)
    {
        const float point[3] = { c.x, c.y, c.z };
        const auto p = GrainsComponent::spaceToScreen(w, h, point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(Granulizer, GrainsSwellFromNothingAndBack)
{
    GranulizerGrain grain;
    grain.thickness = 1.0f;
    grain.length = 2000.0f;
    grain.fadeShape = 0.0f;
    // With fadeShape 0 the width is 0 at progress 0 and at progress 1 and peaks at 6 halfway, for
    // thickness 1 and a second argument of 1.
    for (const auto& [progress, expected] : { std::pair { 0.0f, 0.0f }, { 0.5f, 6.0f }, { 1.0f, 0.0f } })
    {
        grain.progress = progress;
        EXPECT_NEAR(GrainsComponent::strokeThickness(grain, 1.0f), expected, 1e-5f) << progress;
    }
    // A fade shape shortens the fade: a quarter in, the grain is already at full thickness.
    grain.fadeShape = 1.0f;
    grain.progress = 0.25f;
    EXPECT_NEAR(GrainsComponent::strokeThickness(grain, 1.0f), 6.0f, 1e-5f);
}

TEST(Granulizer, RecordsAreCopiedFieldByField)
{
    Record records[2] = { { 100.0f, 500.0f, 0.5f, 2, 0.45f, 1.0f, 0.5f, 1, 0.0f, 9.0f },
                          { 0.0f, 10.0f, 0.0f, 1, 0.5f, 1.0f, 0.5f, 0, 0.0f, 0.0f } };
    // The null middle pointer is skipped, so three pointers yield two grains, in their order.
    float* pointers[3] = { reinterpret_cast<float*>(&records[0]), nullptr, reinterpret_cast<float*>(&records[1]) };
    GranulizerViewContainer view(nullptr, "Grains");
    view.setGrains(3, pointers);
    ASSERT_EQ(view.grains->grainList.size(), 2u);
    const auto& first = view.grains->grainList[0];
    EXPECT_EQ(first.colourIndex, 2);
    EXPECT_TRUE(first.reverse);
    EXPECT_FALSE(view.grains->grainList[1].reverse);
    // spare is the last of the ten slots, so its arrival shows the record was copied to its end.
    EXPECT_EQ(first.spare, 9.0f);
    // A count of zero empties the list instead of keeping the previous grains.
    view.setGrains(0, pointers);
    EXPECT_TRUE(view.grains->grainList.empty());
}

TEST(Granulizer, AGrainWithoutAColourIsNotDrawn)
{
    // Depth 0 lies at z = 0.1 by the formula (no collapse): the grain is drawn at the centre.
    GrainsComponent grains;
    grains.setBounds(0, 0, 100, 100);
    Record record { 0.0f, 2000.0f, 0.0f, 0, 0.6f, 2.0f, 0.5f, 0, 0.0f, 0.0f };
    float* pointer = reinterpret_cast<float*>(&record);
    // The depth-0 grain lands around the centre (50, 50), inside this 80 by 80 square.
    const juce::Rectangle<int> inner(10, 10, 80, 80);
    for (int index : { 0, 3, 4, -1, 1 << 30 })
    {
        record.colourIndex = index;
        // setGrains copies the record, so it has to be called again after each colourIndex change
        // for the new index to reach the component.
        grains.setGrains(1, &pointer);
        const auto image = UITest::paintToImage(grains);
        // Only indices 0 and 3 leave opaque pixels; 4, −1 and 1 << 30 draw nothing in the square.
        EXPECT_EQ(countOpaque(image, inner) > 0, index == 0 || index == 3) << index;
    }
}

TEST_F(SmallDisplays, GranulizerFromTheFactoryPaintsGridAndGrains)
{
    // Kind 18 makes the factory build a GranulizerViewContainer; the Firefly entry only supplies
    // the processor entry.
    auto view = build<GranulizerViewContainer>(Firefly, 18);
    ASSERT_NE(view, nullptr);
    view->attach(processor.treeState);
    view->setBounds(0, 0, 240, 160);
    // Three grains with depths 0, 20000 and 5000, lateral positions 0, −1 and 1 and colour indices
    // 0, 1 and 2.
    Record records[3] = { { 0.0f, 3000.0f, 0.0f, 0, 0.5f, 2.0f, 0.5f, 0, 0.0f, 0.0f },
                          { 20000.0f, 3000.0f, -1.0f, 1, 0.3f, 2.0f, 0.5f, 1, 0.0f, 0.0f },
                          { 5000.0f, 3000.0f, 1.0f, 2, 0.6f, 2.0f, 0.5f, 0, 0.0f, 0.0f } };
    float* pointers[3] = { reinterpret_cast<float*>(&records[0]), reinterpret_cast<float*>(&records[1]),
                           reinterpret_cast<float*>(&records[2]) };
    view->setGrains(3, pointers);
    const auto image = UITest::paintToImage(*view);
    UITest::saveScreenshot(image, "granulizer");
    EXPECT_GT(UITest::countPixels(image, image.getBounds(),
                                  [](juce::Colour c) { return UITest::isColour(c, Tolven::red, 60); }),
              10);
    // After layout and painting, the background holds a non-empty grid path.
    EXPECT_FALSE(view->background->gridPath.isEmpty());
    UITest::RecordingDelegate delegate;
    view->delegate = &delegate;
    view->mouseDown(UITest::mouseAt(*view, 50.0f, 50.0f, UITest::leftButton()));
    view->mouseDown(UITest::mouseAt(*view, 50.0f, 50.0f, UITest::rightButton()));
    // A left press and a right press give exactly one delegate call between them.
    EXPECT_EQ(delegate.calls.size(), 1u);
}

// --- firefly ------------------------------------------------------------------------------

TEST(Firefly, NoteNames)
{
    const struct
    {
        int note;
        const char* name;
        float octave;
    } cases[] = { { 60, "C", 4.0f }, { 69, "A", 4.0f }, { 59, "B", 3.0f }, { 0, "C", -1.0f }, { -1500, "C", -126.0f } };
    for (const auto& c : cases)
        EXPECT_EQ(MusicUtils::noteNumberToNoteName(c.note), juce::String(c.name) + juce::String(c.octave)) << c.note;
}

TEST(Firefly, FrequencyTexts)
{
    const auto text = [](const char* name, float octave, const char* deviation, const char* hertz)
    { return juce::String(name) + juce::String(octave) + "\n" + deviation + "\n" + hertz; };
    // The middle line is the deviation in semitones with two decimals: 452 Hz lies 12 · log2(452 /
    // 440) ≈ 0.466 above A4 and prints +0.47; exact A4 prints −0.00, while 0 Hz prints 0.00 under
    // the lowest name, C−126.
    const struct
    {
        float hertz;
        juce::String expected;
    } cases[] = {
        { 440.0f, text("A", 4.0f, "-0.00", "440.0Hz") },
        { 466.16f, text("A#", 4.0f, "-0.00", "466.2Hz") },
        { 452.0f, text("A", 4.0f, "+0.47", "452.0Hz") },
        { 0.0f, text("C", -126.0f, "0.00", "0.0Hz") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FireflyViewContainer::frequencyText(c.hertz), c.expected) << c.hertz;
    // Frequencies that are no number name the lowest note instead of rounding garbage to an int.
    for (float odd : { std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
        EXPECT_TRUE(FireflyViewContainer::frequencyText(odd).startsWith(juce::String("C") + juce::String(-126.0f)))
            << odd;
}

TEST(Firefly, LabelsScaleWithTheControlItselfAlsoWithoutAParent)
{
    UITest::ScopedMetrics metrics;
    FireflyViewContainer view(nullptr, "Firefly");
    view.setBounds(0, 0, 200, 100);
    // Each label takes a quarter of the 200-pixel width and sits on the bottom edge: 82 + 18 =
    // 100.
    EXPECT_EQ(view.leftLabel->getBounds(), juce::Rectangle<int>(0, 82, 50, 18));
    EXPECT_EQ(view.rightLabel->getBounds(), juce::Rectangle<int>(150, 82, 50, 18));
    juce::Component section;
    section.setSize(400, 600);
    section.addAndMakeVisible(view);
    view.setBounds(0, 0, 200, 100);
    // Under a 400 by 600 parent the height stays 18, so it follows the view's own 100 pixels and
    // not the parent's size.
    EXPECT_EQ(view.leftLabel->getHeight(), 18);
    // section is destroyed before view, since it was declared later, so the view is detached from
    // it first.
    section.removeChildComponent(&view);
}

TEST_F(SmallDisplays, FireflyFollowsTheKernelBuffer)
{
    // Kind 25 builds the firefly view; attach then finds the entry's four-float feedback buffer.
    auto view = build<FireflyViewContainer>(Firefly, 25);
    ASSERT_NE(view, nullptr);
    view->attach(processor.treeState);
    ASSERT_NE(view->amounts, nullptr);
    // The two amounts come first and the two frequencies follow, matching the four stores below.
    ASSERT_EQ(view->frequencies, view->amounts + 2);
    view->setBounds(0, 0, 400, 200);
    float* buffer = processor.testKernel().feedback(Firefly);
    LiveValues::store(buffer + 0, 0.5f);
    // The second amount is NaN; its wings are checked below to show it drawn as amount 0.
    LiveValues::store(buffer + 1, std::nanf(""));
    LiveValues::store(buffer + 2, 440.0f);
    LiveValues::store(buffer + 3, 452.0f);
    // The labels and wing bounds checked below are read after this update, so the stores must come
    // before it.
    view->update();
    EXPECT_EQ(view->leftLabel->getText(), FireflyViewContainer::frequencyText(440.0f));
    EXPECT_EQ(view->rightLabel->getText(), FireflyViewContainer::frequencyText(452.0f));
    view->highlighted = true;
    // The highlight is checked on wings[0] after this second update.
    view->update();
    const auto image = UITest::paintToImage(*view);
    UITest::saveScreenshot(image, "firefly");
    // Amount 0.5: wing 0 from 0.375 W to 0.5 W - 1, wing 1 from 0.5 W to 0.625 W; a NaN amount
    // shows as 0 (the middle half).
    EXPECT_EQ(view->wings[0]->getBounds(), juce::Rectangle<int>(150, 0, 49, 200));
    EXPECT_EQ(view->wings[1]->getBounds(), juce::Rectangle<int>(200, 0, 50, 200));
    // Wings 2 and 3 belong to the NaN amount: 0.25 · 400 = 100 to 0.75 · 400 = 300, split at the
    // middle.
    EXPECT_EQ(view->wings[2]->getBounds(), juce::Rectangle<int>(100, 0, 99, 200));
    EXPECT_EQ(view->wings[3]->getBounds(), juce::Rectangle<int>(200, 0, 100, 200));
    EXPECT_TRUE(view->wings[0]->highlighted);
    // Green pixels must appear within the first amount's wings, x 150 to 250.
    EXPECT_GT(UITest::countPixels(image, { 150, 0, 100, 200 },
                                  [](juce::Colour c) { return UITest::isColour(c, Tolven::green, 60); }),
              20);
    UITest::RecordingDelegate delegate;
    view->delegate = &delegate;
    view->mouseDown(UITest::mouseAt(*view, 200.0f, 100.0f, UITest::leftButton()));
    view->mouseDown(UITest::mouseAt(*view, 200.0f, 100.0f, UITest::rightButton()));
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(SmallDisplays, FireflyReadsNothingFromABufferTooSmall)
{
    // Two slots cannot hold two amounts and two frequencies, so attach leaves both pointers null.
    UITest::Processor small({ { "Firefly", {}, 0.0f, 2, true } });
    FireflyViewContainer view(small.display(0), "Firefly");
    view.attach(small.treeState);
    EXPECT_EQ(view.amounts, nullptr);
    EXPECT_EQ(view.frequencies, nullptr);
}

// --- phaser -------------------------------------------------------------------------------

TEST(Phaser, GridPositions)
{
    // The positions are linear in log frequency: 20 to 1000 Hz is log10(50) ≈ 1.699 of the 3
    // decades to 20000, and (0.5617 − 0.0199) / (0.9766 − 0.0199) ≈ 0.566 ≈ 1.699 / 3.
    EXPECT_NEAR(PhaserViewContainer::gridPosition(20.0f), 0.0199f, 1e-4f);
    EXPECT_NEAR(PhaserViewContainer::gridPosition(1000.0f), 0.5617f, 1e-4f);
    EXPECT_NEAR(PhaserViewContainer::gridPosition(20000.0f), 0.9766f, 1e-4f);
}

TEST(Phaser, NotchesSpreadSymmetricallyAroundTheCentre)
{
    PhaserViewContainer view(nullptr, nullptr, "Phaser");
    float centres[2] = { 70.0f, 90.0f };
    float spreads[2] = { 24.0f, 49.0f };
    view.setValues(centres, spreads);
    // Maps a note to the display's 0 to 1 range, note 13 at 0 and 138 at 1; the centre 70 sits at
    // 57 / 125 = 0.456.
    const auto at = [](float note) { return (note - 13.0f) / 125.0f; };

    view.setNotchesCount(1);
    ASSERT_EQ(view.notchPositions(0).size(), 1u);
    EXPECT_FLOAT_EQ(view.notchPositions(0)[0], at(70.0f));

    // Even counts stay away from atanh(1): every notch is finite and they mirror each other.
    for (int count : { 2, 4, 6 })
    {
        view.setNotchesCount(count);
        const auto notches = view.notchPositions(0);
        ASSERT_EQ(notches.size(), static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < notches.size(); ++i)
        {
            EXPECT_TRUE(std::isfinite(notches[i])) << count;
            // Notch i lies as far above the centre as notch count − 1 − i lies below it.
            EXPECT_NEAR(notches[i] - at(70.0f), at(70.0f) - notches[notches.size() - 1 - i], 1e-5f) << count;
        }
    }
    view.setNotchesCount(4);
    const auto four = view.notchPositions(0);
    // For four notches the atanh arguments are −0.75, −0.25, 0.25 and 0.75, the midpoints of four
    // equal slices of (−1, 1), scaled by 1.3 at spread 24; notch 0 lies above the centre since
    // atanh(−0.75) is negative and is subtracted.
    EXPECT_NEAR(four[0], at(70.0f - 1.3f * std::atanh(-0.75f)), 1e-5f);
    EXPECT_NEAR(four[1], at(70.0f - 1.3f * std::atanh(-0.25f)), 1e-5f);
    // A spread 25 above 24 divides the offsets by 10.
    const auto wide = view.notchPositions(1);
    EXPECT_NEAR(wide[0], at(90.0f - 0.13f * std::atanh(-0.75f)), 1e-5f);

    view.setFeedback(-50.0f);
    // −50 and +50 give the same factor, 4, so the sign of the feedback does not change it at this
    // size.
    EXPECT_FLOAT_EQ(view.barWidthFactor, 4.0f);
    view.setFeedback(50.0f);
    EXPECT_FLOAT_EQ(view.barWidthFactor, 4.0f);
}

TEST_F(SmallDisplays, PhaserDragMovesTheFrequencyBySemitones)
{
    // Kind 22 builds the phaser from the Depth entry, with the Frequency entry passed as the
    // related parameter the drag moves.
    auto view = build<PhaserViewContainer>(Depth, 22, { processor.entry(Frequency) });
    ASSERT_NE(view, nullptr);
    view->attach(processor.treeState);
    // 254 pixels wide; the drag below covers 127 of them.
    view->setBounds(0, 0, 254, 120);
    float centres[2] = { 60.0f, 84.0f };
    float spreads[2] = { 30.0f, 30.0f };
    view->setValues(centres, spreads);
    view->setNotchesCount(4);
    view->setDepth(80.0f);
    const auto image = UITest::paintToImage(*view);
    UITest::saveScreenshot(image, "phaser");
    // The bars are the only coloured (saturated) pixels: the grid and frame are white.
    EXPECT_GT(UITest::countPixels(image, { 0, 0, 254, 120 },
                                  [](juce::Colour c) { return c.getAlpha() > 150 && c.getSaturation() > 0.3f; }),
              40);

    auto* host = processor.host(Frequency);
    // Turns the plain frequency at the press into semitones on a log scale; 0.0577622652 is the
    // reciprocal of 17.31234 and 8.1757994 · 0.1223122 ≈ 1, so expected undoes this conversion
    // after adding 63.5.
    const float pressNote = 17.31234f * std::log(0.1223122f * processor.plain(Frequency));
    view->mouseDown(UITest::mouseAt(*view, 50.0f, 60.0f, UITest::leftButton()));
    // 127 pixels to the right, half the width, is expected to add 63.5 semitones: half a semitone
    // per pixel.
    view->mouseDrag(UITest::mouseAt(*view, 177.0f, 60.0f, UITest::leftButton()));
    const float expected = 8.1757994f * std::exp(0.0577622652f * (pressNote + 63.5f));
    // Allowed error is 0.1 percent of the expected frequency.
    EXPECT_NEAR(processor.plain(Frequency), expected, expected * 1e-3f);

    // The right button changes nothing and reaches the delegate once.
    UITest::RecordingDelegate delegate;
    view->delegate = &delegate;
    const float before = host->getValue();
    view->mouseDown(UITest::mouseAt(*view, 10.0f, 60.0f, UITest::rightButton()));
    view->mouseDrag(UITest::mouseAt(*view, 200.0f, 60.0f, UITest::rightButton()));
    // The right-button drag leaves the frequency host exactly where it was.
    EXPECT_EQ(host->getValue(), before);
    EXPECT_EQ(delegate.calls.size(), 1u);
}
