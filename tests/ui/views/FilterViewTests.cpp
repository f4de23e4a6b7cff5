// The filter pad: the response drawn with the library's own biquad functions, the drag's pitch
// mapping, the label, the live curve, and type changes applied at the editor's tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/maths/DSPMath.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "ui/support/ControlTestSupport.h"
#include "ui/support/UITestProcessor.h"
#include "ui/support/ViewTestSupport.h"
#include "ui/views/FilterContainer.h"

namespace
{
enum FilterId : unsigned long
{
    Frequency = 0,
    Resonance = 1,
    WideFrequency = 2,
    WideResonance = 3,
    LiveFrequency = 4,
    LiveResonance = 5,
};

/** The product's two axes, a pair whose ranges reach past what the view draws, and a pair
    with live-value buffers in the kernel. */
std::vector<UITest::Entry> filterTable()
{
    const ParameterTemplates t;
    // Linear for the host, so that the host keeps exact values (a curve rounds the normalised
    // value to its grid).
    auto wideFrequency = t.frequency;
    wideFrequency.min = 5.0f;
    wideFrequency.max = 30000.0f;
    wideFrequency.fromNormalised = nullptr;
    wideFrequency.toNormalised = nullptr;
    auto wideResonance = t.bipolarDecibels;
    wideResonance.min = -40.0f;
    wideResonance.max = 40.0f;
    return {
        { "InputFilterFrequency", t.frequency, 1000.0f },
        { "InputFilterResonance", t.bipolarDecibels, 0.0f },
        { "WideFrequency", wideFrequency, 1000.0f },
        { "WideResonance", wideResonance, 0.0f },
        { "LiveFrequency", t.frequency, 1000.0f, 1 },
        { "LiveResonance", t.bipolarDecibels, 0.0f, 1 },
    };
}

using UITest::RecordingDelegate;

class FilterPad : public testing::Test
{
protected:
    Parameter* parameter(unsigned long id) { return processor.parameter(id); }

    /** A filter pad over the frequency and resonance entries x and y, attached, in the
        product's size. */
    std::unique_ptr<FilterContainer> makePad(unsigned long x, unsigned long y)
    {
        auto pad = std::make_unique<FilterContainer>(parameter(x), parameter(y), "Filter");
        metrics.hold(*pad);
        pad->setBounds(0, 0, 170, 180);
        pad->attach(processor.treeState);
        return pad;
    }

    /** The host parameter's own plain value (what the view reads). */
    float hostValue(unsigned long id) { return dynamic_cast<juce::AudioParameterFloat*>(processor.host(id))->get(); }

    void setHost(unsigned long id, float plain) { processor.setPlain(id, plain); }

    /** The response's points, one per column, without the start and the closing corners. */
    static std::vector<juce::Point<float>> columns(const FilterView& view, const juce::Path& path)
    {
        auto parts = UITest::subPaths(path);
        EXPECT_EQ(parts.size(), 1u);
        if (parts.empty())
            return {};
        auto points = parts[0].points;
        points.erase(points.begin());
        points.resize(static_cast<std::size_t>(view.getWidth()));
        return points;
    }

    /** The row the view must draw for column i of a response, computed here with the same
        library functions on the view's axis (w / 11 pixels per octave). */
    static float expectedRow(const FilterView& view, float frequency, float resonance, BiquadFilterType type,
                             int order, int i)
    {
        BiquadCoefficients c;
        c.sampleRate = 44100.0f;
        c.calculateParams(frequency, resonance, 0.0f, type);
        const float w = static_cast<float>(view.getWidth());
        const float h = static_cast<float>(view.getHeight());
        const float f = std::min(12.0f * std::exp2(static_cast<float>(i) / (w / 11.0f)), 44100.0f / 2.01f);
        // Capped at +24 dB; floored at -72 dB, where the row is already a view's height below it.
        const double db = std::clamp(20.0 * std::log10(std::pow(c.magnitudeForFrequency(f / 22050.0), order)), -72.0,
                                     24.0);
        return h - (static_cast<float>(db) + 24.0f) * (h / 48.0f);
    }

    UITest::ScopedMetrics metrics;
    UITest::Processor processor { filterTable() };
};
} // namespace

TEST_F(FilterPad, LowShelfAndHighPassReadBackFromTheCurve)
{
    auto pad = makePad(Frequency, Resonance);
    FilterView& view = *pad->view;
    const float h = static_cast<float>(view.getHeight());
    const float w = static_cast<float>(view.getWidth());
    // The product's view is not a whole number of pixels per octave.
    ASSERT_NE(view.getWidth() % 11, 0);

    pad->setType(BiquadFilterType::LowShelf);
    auto shelf = view.drawFilterPath(400.0f, 6.0f);
    auto points = columns(view, shelf);
    EXPECT_NEAR(points.front().y, h / 2.0f - h / 8.0f, 0.01f * h);
    EXPECT_NEAR(points.back().y, h / 2.0f, 0.01f * h);
    auto parts = UITest::subPaths(shelf);
    EXPECT_TRUE(parts[0].closed);
    EXPECT_EQ(parts[0].points.front(), juce::Point<float>(0.0f, h));
    // Every type but the low-pass closes through the 0 dB level at the right edge.
    const auto n = parts[0].points.size();
    EXPECT_EQ(parts[0].points[n - 2], juce::Point<float>(w, h / 2.0f));
    EXPECT_EQ(parts[0].points[n - 1], juce::Point<float>(w, h));

    pad->setType(BiquadFilterType::HighPass);
    const auto highPass = columns(view, view.drawFilterPath(1000.0f, 0.0f));
    EXPECT_NEAR(highPass.back().y, h / 2.0f, 0.01f * h);
    EXPECT_GT(highPass.front().y, h);
    // Columns against the library's response on the view's own axis (w / 11 octaves, not a
    // whole number of pixels).
    for (int i : { 0, 40, 77, 120, view.getWidth() - 1 })
        EXPECT_NEAR(highPass[static_cast<std::size_t>(i)].y,
                    expectedRow(view, 1000.0f, 0.0f, BiquadFilterType::HighPass, 1, i), 1e-3f)
            << "column " << i;

    pad->setType(BiquadFilterType::LowPass);
    const auto lowPass = UITest::subPaths(view.drawFilterPath(1000.0f, 0.0f))[0].points;
    EXPECT_EQ(lowPass.size(), static_cast<std::size_t>(view.getWidth()) + 2);
    EXPECT_EQ(lowPass.back(), juce::Point<float>(w, h));
    EXPECT_EQ(view.frequencyValueForLocation(w), 12.0f * 2048.0f);
    EXPECT_EQ(view.valueAtGridIndex(5), 384.0f);
    EXPECT_EQ(view.locationForDBValue(24.0f), 0.0f);
    EXPECT_EQ(view.locationForDBValue(0.0f), h / 2.0f);
}

TEST_F(FilterPad, OrderDoublesTheDecibelsAndDeepValuesStayFiniteBelowTheView)
{
    auto pad = makePad(Frequency, Resonance);
    FilterView& view = *pad->view;
    const float h = static_cast<float>(view.getHeight());

    pad->setType(BiquadFilterType::LowShelf);
    const auto single = columns(view, view.drawFilterPath(2000.0f, -9.0f));
    pad->setOrder(2);
    const auto twice = columns(view, view.drawFilterPath(2000.0f, -9.0f));
    for (std::size_t i = 0; i < single.size(); i += 7)
        EXPECT_NEAR(twice[i].y - h / 2.0f, 2.0f * (single[i].y - h / 2.0f), 1e-3f) << "column " << i;

    // Boosts past +24 dB are pinned to the top edge.
    const auto pinned = columns(view, view.drawFilterPath(2000.0f, 18.0f));
    EXPECT_EQ(pinned.front().y, 0.0f);

    // A response whose power underflows to 0 (minus infinity in dB) stays a finite point
    // below the view.
    pad->setType(BiquadFilterType::HighPass);
    pad->setOrder(200);
    const auto deep = columns(view, view.drawFilterPath(20000.0f, 0.0f));
    for (const auto& p : deep)
    {
        ASSERT_TRUE(std::isfinite(p.y));
        EXPECT_GE(p.y, 0.0f);
    }
    EXPECT_GT(deep.front().y, h);
    EXPECT_TRUE(std::isfinite(view.drawFilterPath(20000.0f, 0.0f).getBounds().getBottom()));
}

TEST_F(FilterPad, CurveAndLabelFollowHostValuesClampedToTheView)
{
    auto pad = makePad(WideFrequency, WideResonance);
    FilterView& view = *pad->view;
    pad->setType(BiquadFilterType::LowShelf);
    struct Case
    {
        float frequency, resonance;
        const char* label;
    };
    const Case cases[] = {
        { 1000.0f, 0.0f, "F: 1000Hz / Q: 0.00dB" },
        { 30000.0f, 40.0f, "F: 21940Hz / Q: 24.00dB" },
        { 5.0f, -40.0f, "F: 12Hz / Q: -24.00dB" },
        { 400.0f, -3.0f, "F: 400Hz / Q: -3.00dB" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        setHost(WideFrequency, c.frequency);
        setHost(WideResonance, c.resonance);
        pad->update();
        EXPECT_TRUE(view.filterPath.isEmpty());
        UITest::paintToImage(*pad);
        EXPECT_EQ(view.descriptionLabel->getText(), c.label);
        // Drawn at the clamped values: the same curve as at the view's limits.
        const float drawnFrequency = std::clamp(hostValue(WideFrequency), 12.0f, 21940.2985f);
        const float drawnResonance = std::clamp(hostValue(WideResonance), -24.0f, 24.0f);
        EXPECT_EQ(view.filterPath.toString(), view.drawFilterPath(drawnFrequency, drawnResonance).toString());
        EXPECT_EQ(view.filterPath.toString(),
                  view.drawFilterPath(hostValue(WideFrequency), hostValue(WideResonance)).toString());
    }
    // No live buffer: no live curve.
    EXPECT_EQ(view.xLiveValue, nullptr);
    EXPECT_TRUE(view.livePath.isEmpty());
}

TEST_F(FilterPad, TypeAndOrderFromAnyThreadApplyAtTheNextTick)
{
    auto pad = makePad(Frequency, Resonance);
    FilterView& view = *pad->view;
    pad->setType(BiquadFilterType::LowShelf);
    pad->update();
    UITest::paintToImage(*pad);
    const auto shelf = view.filterPath.toString();

    std::thread([&] {
        pad->setType(BiquadFilterType::HighPass);
        pad->setOrder(2);
    }).join();
    // Nothing is rebuilt until the editor's tick.
    EXPECT_EQ(view.filterPath.toString(), shelf);
    EXPECT_TRUE(view.needsRepaint.load());
    pad->update();
    EXPECT_FALSE(view.needsRepaint.load());
    EXPECT_TRUE(view.filterPath.isEmpty());
    UITest::paintToImage(*pad);
    EXPECT_EQ(view.getOrder(), 2);
    EXPECT_EQ(view.filterPath.toString(), view.drawFilterPath(hostValue(Frequency), hostValue(Resonance)).toString());
    EXPECT_NE(view.filterPath.toString(), shelf);
}

TEST_F(FilterPad, DragIsLinearInPitchOverTheParametersRangeAndHolds)
{
    auto pad = makePad(Frequency, Resonance);
    FilterView& view = *pad->view;
    view.setBounds(0, 0, 160, 120);
    view.mouseDown(UITest::mouseAt(view, 80, 30, UITest::leftButton()));
    EXPECT_NEAR(processor.plain(Frequency), 632.456f, 0.01f);
    EXPECT_NEAR(processor.plain(Resonance), 12.0f, 1e-3f);
    // The drawn axis has another frequency at its centre.
    EXPECT_NEAR(view.frequencyValueForLocation(80.0f), 543.06f, 0.01f);

    view.mouseDrag(UITest::mouseAt(view, 40, 90, UITest::leftButton()));
    const float quarter = DSPMath::frequencyFromNote(
        DSPMath::noteFromFrequency(20.0f)
        + 0.25f * (DSPMath::noteFromFrequency(20000.0f) - DSPMath::noteFromFrequency(20.0f)));
    EXPECT_NEAR(processor.plain(Frequency), quarter, 0.01f);
    EXPECT_NEAR(processor.plain(Resonance), -12.0f, 1e-3f);
    view.mouseUp(UITest::mouseAt(view, 40, 90, UITest::leftButton()));
    EXPECT_NEAR(processor.plain(Frequency), quarter, 0.01f);
    EXPECT_NEAR(processor.plain(Resonance), -12.0f, 1e-3f);

    // Pressing on the text line drags the pad too.
    bool labelTakesClicks = true;
    bool labelChildrenTakeClicks = true;
    view.descriptionLabel->getInterceptsMouseClicks(labelTakesClicks, labelChildrenTakeClicks);
    EXPECT_FALSE(labelTakesClicks);

    RecordingDelegate delegate;
    pad->delegate = &delegate;
    pad->mouseDown(UITest::mouseAt(view, 10, 10, UITest::rightButton(), juce::Time::getCurrentTime(), &view));
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "INPUT FILTER FREQUENCY");
    EXPECT_EQ(delegate.calls[0][1].name, "INPUT FILTER RESONANCE");
}

TEST_F(FilterPad, LiveValuesDrawASecondCurveWhenTheyChange)
{
    auto pad = makePad(LiveFrequency, LiveResonance);
    FilterView& view = *pad->view;
    ASSERT_EQ(view.xLiveValue, processor.testKernel().feedback(LiveFrequency));
    ASSERT_NE(view.xLiveValue, nullptr);
    pad->setType(BiquadFilterType::LowShelf);
    pad->update();
    UITest::paintToImage(*pad);

    // The kernel reports the frequency as a note number.
    const float note = DSPMath::noteFromFrequency(3000.0f);
    *processor.testKernel().feedback(LiveFrequency) = note;
    *processor.testKernel().feedback(LiveResonance) = 9.0f;
    pad->update();
    EXPECT_TRUE(view.livePath.isEmpty());
    const auto image = UITest::paintToImage(*pad);
    UITest::saveScreenshot(image, "filter-live");
    EXPECT_EQ(view.livePath.toString(),
              view.drawFilterPath(DSPMath::frequencyFromNoteLimited(note), 9.0f).toString());

    // Unchanged live values leave the cached curves alone.
    pad->update();
    EXPECT_FALSE(view.livePath.isEmpty());

    // A grey view builds no live curve.
    pad->setIsGrey(true);
    pad->update();
    UITest::paintToImage(*pad);
    EXPECT_TRUE(view.livePath.isEmpty());
    EXPECT_FALSE(view.filterPath.isEmpty());
}

TEST_F(FilterPad, PaintsTheFilledCurveInTheProductsSize)
{
    auto pad = makePad(Frequency, Resonance);
    FilterView& view = *pad->view;
    const int w = view.getWidth();
    const int h = view.getHeight();
    const auto pixel = [&](const juce::Image& image, int x, int y)
    { return image.getPixelAt(view.getX() + x, view.getY() + y); };

    pad->setType(BiquadFilterType::LowShelf);
    setHost(Frequency, 400.0f);
    setHost(Resonance, 6.0f);
    pad->update();
    const auto shelf = UITest::paintToImage(*pad);
    UITest::saveScreenshot(shelf, "filter-lowshelf");
    // Filled below the curve (+6 dB on the left, 0 dB on the right), empty above it.
    EXPECT_GT(pixel(shelf, 5, h / 2).getAlpha(), 200);
    EXPECT_EQ(pixel(shelf, 5, h / 4).getAlpha(), 0);
    EXPECT_GT(pixel(shelf, w - 5, h / 2 + 5).getAlpha(), 100);
    EXPECT_EQ(pixel(shelf, w - 5, h / 2 - 10).getAlpha(), 0);

    pad->setType(BiquadFilterType::HighPass);
    setHost(Resonance, 0.0f);
    setHost(Frequency, 1000.0f);
    pad->update();
    const auto highPass = UITest::paintToImage(*pad);
    UITest::saveScreenshot(highPass, "filter-highpass");
    EXPECT_EQ(pixel(highPass, 5, h - 5).getAlpha(), 0);
    EXPECT_GT(pixel(highPass, w - 5, h / 2 + 5).getAlpha(), 100);
}
