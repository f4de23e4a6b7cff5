// The knob and slider drawing: ring, dot and gap at the value, the modulation arc and bar,
// the value text's place, the value texts, the pictures and the path cache.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ui/kit/CustomSlider.h"
#include "ui/kit/SliderLookAndFeel.h"
#include "ui/kit/Tolven.h"
#include "ui/support/ControlTestSupport.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

/** A bare slider drawn by a look-and-feel of its own. */
struct DrawnSlider
{
    DrawnSlider(juce::Slider::SliderStyle style, int width, int height, double min = 0.0, double max = 1.0)
    {
        slider.setSliderStyle(style);
        slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange(min, max);
        slider.setLookAndFeel(&look);
        slider.setBounds(0, 0, width, height);
    }
    ~DrawnSlider() { slider.setLookAndFeel(nullptr); }

    juce::Image paint() { return UITest::snapshot(slider); }

    SliderLookAndFeel look;
    CustomSlider slider;
};

/** A point at a clock angle (radians clockwise from twelve) and radius about (cx, cy). */
juce::Point<int> atAngle(float cx, float cy, float radius, float angle)
{
    return { juce::roundToInt(cx + radius * std::sin(angle)), juce::roundToInt(cy - radius * std::cos(angle)) };
}

/** The points of a path's last sub-path, control points included. */
std::vector<juce::Point<float>> lastSubPath(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(path); it.next();)
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                points = { { it.x1, it.y1 } };
                break;
            case juce::Path::Iterator::lineTo:
                points.push_back({ it.x1, it.y1 });
                break;
            case juce::Path::Iterator::quadraticTo:
                points.insert(points.end(), { { it.x1, it.y1 }, { it.x2, it.y2 } });
                break;
            case juce::Path::Iterator::cubicTo:
                points.insert(points.end(), { { it.x1, it.y1 }, { it.x2, it.y2 }, { it.x3, it.y3 } });
                break;
            case juce::Path::Iterator::closePath:
                break;
        }
    }
    return points;
}

std::vector<juce::Point<float>> allPoints(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back({ it.x1, it.y1 });
    return points;
}
} // namespace

TEST(SliderLook, KnobDotAndGapPointAtTheValue)
{
    UITest::ScopedMetrics metrics;
    // 100 x 100: centre (50, 50), ring radius 50 - vertical margin.
    const float r = 50.0f - metrics.get().getVerticalMargin();
    const float dotDistance = r - 1.5f * 0.18f * r;
    struct Case
    {
        double value;
        float angle; // the value's clock angle: seven o'clock at the minimum, five at the maximum
    };
    for (const auto& c : { Case { 0.0, 1.2f * pi }, Case { 1.0, 2.8f * pi } })
    {
        SCOPED_TRACE(c.value);
        DrawnSlider knob(juce::Slider::RotaryHorizontalVerticalDrag, 100, 100);
        metrics.hold(knob.slider);
        knob.slider.setValue(c.value);
        const auto image = knob.paint();

        const auto points = lastSubPath(knob.look.valuePath);
        ASSERT_FALSE(points.empty());
        const auto dotBounds = juce::Rectangle<float>::findAreaContainingPoints(points.data(),
                                                                                static_cast<int>(points.size()));
        EXPECT_NEAR(dotBounds.getCentreX(), 50.0f + dotDistance * std::sin(c.angle), 0.5f);
        EXPECT_NEAR(dotBounds.getCentreY(), 50.0f - dotDistance * std::cos(c.angle), 0.5f);

        // The ring's gap faces the value; the opposite side of the ring is drawn.
        const auto gap = atAngle(50.0f, 50.0f, r, c.angle);
        const auto opposite = atAngle(50.0f, 50.0f, r, c.angle + pi);
        EXPECT_LT(image.getPixelAt(gap.x, gap.y).getAlpha(), 30);
        EXPECT_TRUE(UITest::isColour(image.getPixelAt(opposite.x, opposite.y), Tolven::blue, 60));
    }
}

TEST(SliderLook, ModulationArcRunsFromTheValueToTheModulatedValue)
{
    UITest::ScopedMetrics metrics;
    const float modulationRadius = 50.0f - 0.4f * metrics.get().getVerticalMargin();
    // Value 0.5 points straight up; one unit of the slider's length is 1.6 pi of arc.
    const auto darkBlue = Tolven::blue.darker(1.0f);
    auto arcPixels = [&](const juce::Image& image, float from, float to)
    {
        int hits = 0;
        for (int i = 1; i < 10; ++i)
        {
            const auto p = atAngle(50.0f, 50.0f, modulationRadius, from + (to - from) * static_cast<float>(i) / 10.0f);
            hits += UITest::isColour(image.getPixelAt(p.x, p.y), darkBlue, 50) ? 1 : 0;
        }
        return hits;
    };

    DrawnSlider knob(juce::Slider::RotaryHorizontalVerticalDrag, 100, 100);
    metrics.hold(knob.slider);
    knob.slider.setValue(0.5);
    knob.look.setModulatedValue(0.2f, true);
    auto image = knob.paint();
    EXPECT_GE(arcPixels(image, -0.48f * pi, 0.0f), 8) << "anticlockwise from the pointer";
    EXPECT_EQ(arcPixels(image, 0.0f, 0.48f * pi), 0);

    knob.look.setModulatedValue(0.5f, true);
    image = knob.paint();
    EXPECT_EQ(arcPixels(image, -pi, pi), 0) << "equal values give an empty arc";

    // Grey: the ring at alpha 0.4 and no arc, although the modulation is set.
    knob.look.setModulatedValue(0.2f, true);
    knob.look.isGrey = true;
    image = knob.paint();
    EXPECT_EQ(arcPixels(image, -0.48f * pi, 0.0f), 0);
    const float r = 50.0f - metrics.get().getVerticalMargin();
    const auto ring = atAngle(50.0f, 50.0f, r, pi); // the pointer is up: the bottom is drawn
    EXPECT_NEAR(image.getPixelAt(ring.x, ring.y).getAlpha(), 0.4f * 255.0f, 30.0f);

    // A live value that is not a number shows no modulation (and paints).
    knob.look.isGrey = false;
    knob.look.setModulatedValue(std::nanf(""), true);
    image = knob.paint();
    EXPECT_EQ(arcPixels(image, -pi, pi), 0);
}

TEST(SliderLook, PathsAreRebuiltOnlyWhenValueOrBoundsChange)
{
    UITest::ScopedMetrics metrics;
    DrawnSlider knob(juce::Slider::RotaryHorizontalVerticalDrag, 80, 80);
    metrics.hold(knob.slider);
    knob.slider.setValue(0.1); // not exact in float
    knob.paint();
    ASSERT_FALSE(knob.look.valuePath.isEmpty());

    juce::Path sentinel;
    sentinel.addRectangle(1000.0f, 1000.0f, 1.0f, 1.0f);
    knob.look.valuePath = sentinel;
    knob.paint();
    EXPECT_EQ(knob.look.valuePath.getBounds(), sentinel.getBounds()) << "a repaint at the same value reuses the paths";

    knob.slider.setValue(0.2);
    knob.paint();
    EXPECT_NE(knob.look.valuePath.getBounds(), sentinel.getBounds());

    knob.look.valuePath = sentinel;
    knob.slider.setSize(90, 90);
    knob.paint();
    EXPECT_NE(knob.look.valuePath.getBounds(), sentinel.getBounds());
}

TEST(SliderLook, CentredBarHasAThumbAndNoText)
{
    UITest::ScopedMetrics metrics;
    DrawnSlider bar(juce::Slider::LinearHorizontal, 120, 30, -1.0, 1.0);
    metrics.hold(bar.slider);
    bar.look.centred = true;
    bar.look.valueText = "TEXT";
    bar.slider.setValue(0.0);
    const auto image = bar.paint();
    EXPECT_TRUE(UITest::isWhitish(image.getPixelAt(60, 15))) << "the thumb at the middle";
    EXPECT_LT(bar.look.valuePath.getBounds().getWidth(), 0.01f) << "a zero-width bar";
    // Inside the outline, away from the thumb: neither bar nor text.
    EXPECT_EQ(UITest::countPixels(image, { 4, 4, 50, 22 }, [](juce::Colour p) { return p.getAlpha() > 40; }), 0);
    EXPECT_EQ(UITest::countPixels(image, { 66, 4, 50, 22 }, [](juce::Colour p) { return p.getAlpha() > 40; }), 0);
}

TEST(SliderLook, VerticalValueTextSitsAboveTheBarUnlessTheBarNearlyFillsIt)
{
    UITest::ScopedMetrics metrics;
    const float fontHeight = metrics.get().getValueFont().getHeight();
    DrawnSlider bar(juce::Slider::LinearVertical, 40, 200, 0.0, 100.0);
    metrics.hold(bar.slider);
    bar.look.valueText = "88";
    auto whiteIn = [](const juce::Image& image, int top, int bottom)
    { return UITest::countPixels(image, { 4, top, 32, bottom - top }, UITest::isWhitish); };

    bar.slider.setValue(50.0); // bar top at y 100
    auto image = bar.paint();
    EXPECT_GT(whiteIn(image, static_cast<int>(100 - fontHeight), 100), 0);
    EXPECT_EQ(whiteIn(image, 102, 100 + static_cast<int>(fontHeight)), 0);

    bar.slider.setValue(95.0); // bar top at y 10, within a font height of the top edge
    image = bar.paint();
    EXPECT_GT(whiteIn(image, 11, 10 + static_cast<int>(fontHeight)), 0);
    EXPECT_EQ(whiteIn(image, 2, 9), 0);
}

TEST(SliderLook, ValueTextChoice)
{
    DrawnSlider slider(juce::Slider::LinearVertical, 40, 100, -10.0, 10.0);
    slider.look.valueStrings = { "A", "B", "C" };
    struct Case
    {
        double value;
        const char* valueText;
        const char* expected;
    };
    const Case cases[] = {
        { 2.7, "", "C" },    // truncated to an index
        { 0.0, "", "A" },    //
        { 3.0, "", "" },     // outside the list: the parameter's text (none here)
        { -1.0, "", "" },    //
        { 2.7, "Mix", "Mix" }, // valueText wins
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        slider.slider.setValue(c.value);
        slider.look.valueText = c.valueText;
        EXPECT_EQ(slider.look.textValue(slider.slider), c.expected);
    }
}

TEST(SliderLook, WaveformPictureCrossFadesAlongItsOscillators)
{
    UITest::ScopedMetrics metrics;
    // 100 x 100: amplitude A = -32, middle 50.
    const auto saw = [](int i)
    {
        const double t = i / 40.0;
        const double u = t + 0.5 - std::floor(t + 0.5);
        return (u * 2.0 - 1.0) * -16.0 + 50.0;
    };
    const auto square = [](double pulseWidth)
    {
        return std::function<double(int)>([pulseWidth](int i)
                                          { return i == 0 || i == 40 ? 50.0 : (pulseWidth < i / 40.0 ? 66.0 : 34.0); });
    };
    const auto triangle = [](int i)
    {
        const double u = i / 40.0 + 0.25 - std::floor(i / 40.0 + 0.25);
        return (4.0 * std::min(u, 1.0 - u) - 1.0) * -16.0 + 50.0;
    };
    struct Case
    {
        const char* name;
        double value;
        std::function<double(int)> expected;
    };
    const Case cases[] = {
        { "waveform|saw|sqr|duty", 0.0, saw },
        { "waveform|saw|sqr|duty", 2.0 / 3.0, square(0.5) },
        { "waveform|saw|sqr|duty", 1.0, square(0.15) },
        // A single oscillator is shown whole (there is nothing to fade between).
        { "waveform|tri", 0.3, triangle },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.value);
        DrawnSlider knob(juce::Slider::RotaryHorizontalVerticalDrag, 100, 100);
        metrics.hold(knob.slider);
        knob.look.drawPicture = true;
        knob.look.pictureName = c.name;
        knob.slider.setValue(c.value);
        knob.paint();
        const auto points = allPoints(knob.look.picturePath);
        ASSERT_EQ(points.size(), 41u);
        for (int i = 0; i <= 40; ++i)
        {
            EXPECT_NEAR(points[static_cast<std::size_t>(i)].x, 34.0 + i * 0.8, 1e-3) << i;
            EXPECT_NEAR(points[static_cast<std::size_t>(i)].y, c.expected(i), 1e-3) << i;
        }
    }

    DrawnSlider unnamed(juce::Slider::RotaryHorizontalVerticalDrag, 100, 100);
    metrics.hold(unnamed.slider);
    unnamed.look.drawPicture = true;
    unnamed.look.pictureName = "nothing";
    unnamed.paint();
    EXPECT_TRUE(unnamed.look.picturePath.isEmpty());
}
