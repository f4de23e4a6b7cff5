/*
 * Draws knobs and linear bars, each as a value path, an optional modulation path and a value text
 * or a small picture. Each paint starts with checkCache, which clears all three cached paths when
 * the slider value or the drawing bounds changed, and setModulatedValue clears them too. Each path
 * is rebuilt only while empty, so an unchanged slider reuses it. A knob strokes an open ring with
 * a dot turned towards the value, and a bar fills a gradient rectangle with its outline and text.
 * drawImage picks a picture by pictureName, such as a filter outline, shape or warmth curve, or a
 * waveform that cross-fades between listed oscillators.
 */
#include "ui/kit/SliderLookAndFeel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

double wrapUnit(double value)
{
    // Keeps the fractional part in [0, 1): 1.25 gives 0.25, and -0.25 gives 0.75.
    return value - std::floor(value);
}
} // namespace

juce::Slider::SliderLayout SliderLookAndFeel::getSliderLayout(juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    // The slider gets its whole local area, and no room is set aside for a text box.
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

std::string SliderLookAndFeel::textValue(juce::Slider& slider)
{
    // Order of precedence: a set valueText, then the valueStrings entry at the value, then
    // updateValueText.
    if (valueText.isNotEmpty())
        return valueText.toStdString();
    const double value = slider.getValue();
    if (!valueStrings.empty() && std::isfinite(value))
    {
        // Truncated, as an index: -0.5 still reads the first entry.
        const double index = std::trunc(value);
        if (index >= 0.0 && index < static_cast<double>(valueStrings.size()))
            return valueStrings[static_cast<std::size_t>(index)];
    }
    return updateValueText(static_cast<float>(value));
}

void SliderLookAndFeel::setModulatedValue(float value, bool shown)
{
    modulatedValue = value;
    modulationShown = shown;
    valuePath.clear();
    picturePath.clear();
    modulationPath.clear();
}

void SliderLookAndFeel::checkCache(juce::Slider& slider, int x, int y, int width, int height)
{
    // Compared as the float that is stored: a double compared with its own float rounding
    // would differ for most values and rebuild the paths on every paint.
    const float value = static_cast<float>(slider.getValue());
    // Bounds are part of the key, so a resize also forces new paths.
    if (value == lastValue && x == cachedX && y == cachedY && width == cachedWidth && height == cachedHeight)
        return;
    lastValue = value;
    cachedX = x;
    cachedY = y;
    cachedWidth = width;
    cachedHeight = height;
    valuePath.clear();
    picturePath.clear();
    modulationPath.clear();
}

void SliderLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    checkCache(slider, x, y, width, height);

    const float cx = static_cast<float>(x) + 0.5f * static_cast<float>(width);
    const float cy = static_cast<float>(y) + 0.5f * static_cast<float>(height);
    // Whole-pixel halves: width 81 and height 60 give min(30, 40) = 30.
    const float outerRadius = static_cast<float>(std::min(height / 2, width / 2));
    const float verticalMargin = CommonLookAndFeel::getVerticalMargin(slider);
    const float radius = outerRadius - verticalMargin;
    const float range = rotaryEndAngle - rotaryStartAngle;
    // sliderPos is a proportion here. With start -2.4, end 2.4 and position 0.5, range is 4.8 and
    // angle is 0, straight up.
    const float angle = rotaryStartAngle + sliderPos * range;

    if (valuePath.isEmpty())
    {
        // A ring open at the bottom with the dot just inside it above the gap, then turned so
        // that gap and dot point at the value.
        valuePath.addCentredArc(cx, cy, radius, radius, 0.0f, -0.9f * pi, 0.9f * pi, true);
        const double dot = 0.18 * static_cast<double>(radius);
        valuePath.addEllipse(static_cast<float>(static_cast<double>(cx) - 0.5 * dot),
                             static_cast<float>(static_cast<double>(cy) + static_cast<double>(radius) - 2.0 * dot),
                             static_cast<float>(dot), static_cast<float>(dot));
        // The ring is built with its gap at the bottom (angle π), so turning by angle - π puts the
        // gap and the dot at the value's angle.
        valuePath.applyTransform(juce::AffineTransform::rotation(angle - pi, cx, cy));
    }

    // A live value that is not a number shows no modulation.
    const bool showModulation = !isGrey && modulationShown && std::isfinite(modulatedValue);
    if (showModulation && modulationPath.isEmpty())
    {
        const float modulationRadius = outerRadius - 0.4f * verticalMargin;
        // Both values are proportions, and the arc, turned by angle, runs from the value to the
        // live value. For example, positions 0.5 and 0.7 with range 4.8 span 0 to 0.96 radians
        // past angle.
        const float offset = modulatedValue - sliderPos;
        modulationPath.addCentredArc(cx, cy, modulationRadius, modulationRadius, angle, std::min(offset, 0.0f) * range,
                                     std::max(offset, 0.0f) * range, true);
    }

    if (showModulation)
    {
        // Stroked before the ring, so the ring is drawn over it.
        g.setColour(mainColor.darker(1.0f));
        g.strokePath(modulationPath, juce::PathStrokeType(0.8f * verticalMargin));
    }
    g.setColour(isGrey ? mainColor.withAlpha(0.4f) : mainColor);
    g.strokePath(valuePath, juce::PathStrokeType(CommonLookAndFeel::getLineWidth(slider)));

    g.setColour(juce::Colours::white.withAlpha(isGrey ? 0.4f : 1.0f));
    auto font = CommonLookAndFeel::getValueFont(slider);
    // Capped at 40% of the height, so the text fits inside the ring on small knobs.
    font.setHeight(std::min(font.getHeight(), 0.4f * static_cast<float>(height)));
    g.setFont(font);
    // A picture replaces the value text.
    if (drawPicture)
    {
        drawImage(g, x, y, width, height, slider);
        return;
    }
    const float fontHeight = font.getHeight();
    // The text box is the middle half of the width, vertically centred on cy.
    g.drawFittedText(juce::String(textValue(slider)), static_cast<int>(0.25f * static_cast<float>(width)),
                     static_cast<int>(cy - 0.5f * fontHeight), static_cast<int>(0.5f * static_cast<float>(width)),
                     static_cast<int>(fontHeight), juce::Justification::centred, 2);
}

void SliderLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    checkCache(slider, x, y, width, height);

    const bool horizontal = style == juce::Slider::LinearHorizontal;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fw = static_cast<float>(width);
    const float fh = static_cast<float>(height);

    if (valuePath.isEmpty())
    {
        if (!horizontal)
            valuePath.addRectangle(fx, sliderPos, fw, fy - sliderPos + fh);
        else if (centred)
        {
            const float middle = static_cast<float>(x + width / 2);
            // A centred bar spans between the middle and the thumb, so it grows either way from
            // the centre.
            valuePath.addRectangle(middle, fy, sliderPos - middle, fh);
        }
        else
            valuePath.addRectangle(fx, fy, sliderPos, fh);
    }

    // A live value that is not a number shows no modulation.
    const bool showModulation = !isGrey && modulationShown && std::isfinite(modulatedValue);
    if (showModulation && modulationPath.isEmpty())
    {
        if (!horizontal)
            modulationPath.addRectangle((fw - 0.1f * fw) * 0.5f + fx, sliderPos, 0.1f * fw,
                                        fh * (1.0f - modulatedValue) - sliderPos);
        else
            modulationPath.addRectangle(sliderPos, fy + (fh - 0.1f * fh) * 0.5f, modulatedValue * fw - sliderPos,
                                        0.1f * fh);
    }

    const auto top = isGrey ? mainColor.withAlpha(0.4f) : mainColor;
    const auto bottom = mainColor.withAlpha(isGrey ? 0.1f : 0.6f);
    // The gradient runs from mid-height down to the bottom and fades to lower alpha.
    g.setGradientFill(juce::ColourGradient(top, 0.0f, fh / 2.0f, bottom, 0.0f, fh, false));
    g.fillPath(valuePath);

    if (showModulation)
    {
        g.setColour(mainColor.darker(1.0f));
        g.fillPath(modulationPath);
    }

    const float lineWidth = CommonLookAndFeel::getLineWidth(slider);
    g.setColour(juce::Colours::white.withAlpha(isGrey ? 0.4f : 1.0f));
    // Outline of the whole slider, drawn over the fill.
    g.drawRect(juce::Rectangle<float>(fx, fy, fw, fh), CommonLookAndFeel::getRectLineWidth(slider));

    if (horizontal && centred)
    {
        // A centred bar shows a thumb marker instead of text, and returns.
        g.fillRoundedRectangle(sliderPos - lineWidth, fy + 0.15f * fh, 2.0f * lineWidth, 0.7f * fh,
                               0.8f * lineWidth);
        return;
    }

    auto font = CommonLookAndFeel::getValueFont(slider);
    const float unlimited = font.getHeight();
    // The height is limited to 45% of the width, while unlimited keeps the font's own height for
    // the placement tests below.
    font.setHeight(std::min(unlimited, 0.45f * fw));
    g.setFont(font);
    const float fontHeight = font.getHeight();
    const juce::String text(textValue(slider));
    if (!horizontal)
    {
        // When the bar nearly fills the slider, the text moves below the bar's top.
        const float ty = unlimited > sliderPos ? sliderPos : sliderPos - fontHeight;
        g.drawFittedText(text, 0, static_cast<int>(ty), width, static_cast<int>(fontHeight),
                         juce::Justification::centred, 2);
    }
    else
    {
        // The text box is two font heights wide: right of the thumb near the left edge, else
        // ending at the thumb.
        const float tx = sliderPos < 2.0f * unlimited ? sliderPos : sliderPos - 2.0f * fontHeight;
        g.drawFittedText(text, static_cast<int>(tx), y, static_cast<int>(2.0f * fontHeight), height,
                         juce::Justification::centred, 2);
    }
}

void SliderLookAndFeel::strokePicture(juce::Graphics& g, const juce::Slider& slider)
{
    // Pictures are stroked at twice the usual line width.
    g.strokePath(picturePath, juce::PathStrokeType(2.0f * CommonLookAndFeel::getLineWidth(slider)));
}

void SliderLookAndFeel::drawImage(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider)
{
    if (pictureName == "doublefilter")
        drawDoubleFilter(g, x, y, width, height, slider);
    else if (pictureName == "shape")
        drawShape(g, x, y, width, height, slider);
    else if (pictureName == "warmth")
        drawWarmth(g, x, y, width, height, slider);
    else if (juce::String(pictureName).startsWith("waveform"))
    {
        juce::StringArray tokens;
        // "waveform|sin|saw|duty" splits into waveform, sin, saw and duty. The first token is
        // skipped, and unknown tokens are ignored.
        tokens.addTokens(juce::String(pictureName), "|", "\"");
        std::vector<Oscillators> oscillators;
        bool duty = false;
        if (tokens.size() >= 2)
        {
            for (int i = 1; i < tokens.size(); ++i)
            {
                const auto& token = tokens[i];
                if (token == "cos")
                    oscillators.push_back(Oscillators::cos);
                else if (token == "sin")
                    oscillators.push_back(Oscillators::sin);
                else if (token == "tri")
                    oscillators.push_back(Oscillators::tri);
                else if (token == "saw")
                    oscillators.push_back(Oscillators::saw);
                else if (token == "sqr")
                    oscillators.push_back(Oscillators::sqr);
                else if (token == "duty")
                    duty = true;
            }
        }
        else
            oscillators = { Oscillators::sin, Oscillators::tri, Oscillators::saw, Oscillators::sqr };
        drawWaveForm(g, 0, 0, width, height, slider, oscillators, duty);
    }
    // A name that matches nothing draws nothing.
}

void SliderLookAndFeel::drawDoubleFilter(juce::Graphics& g, int, int, int width, int height, juce::Slider& slider)
{
    if (picturePath.isEmpty())
    {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        const float v = static_cast<float>(slider.getValue());
        const float a = 0.36f * w;
        const float b = 0.64f * w;
        const float e = 0.04f * w;
        // With w = 100: v = 0.5 gives 36 to 64; v = 0.8 moves the left edge to 46.92; v = 0.2
        // moves the right edge to 53.08. Above 0.5 the left slope moves in, below it the right
        // one.
        const float left = std::max(v - 0.5f, 0.0f) * (b - a) * 1.3f + a;
        const float right = b - (0.5f - std::min(v, 0.5f)) * (b - a) * 1.3f;
        picturePath.startNewSubPath(left - e, 0.64f * h);
        picturePath.quadraticTo(left, 0.36f * h, left + e, 0.36f * h);
        picturePath.lineTo(right - e, 0.36f * h);
        picturePath.quadraticTo(right, 0.36f * h, right + e, 0.64f * h);
    }
    strokePicture(g, slider);
}

void SliderLookAndFeel::drawShape(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider)
{
    if (picturePath.isEmpty())
    {
        const double v = slider.getValue();
        // v = 0 gives s = 10 and half = 0. v = 100 gives s = 20 / 12 ≈ 1.67 and half ≈ 0.42, so
        // the halves of the hump narrow and move apart as v grows.
        const double s = 20.0 / ((v / 100.0 * 5.0 + 1.0) * 2.0);
        const double half = (1.0 - 2.0 * s / 20.0) * 0.5;
        const double centre = x + width / 2.0;
        for (int i = -20; i <= 20; ++i)
        {
            const double t = i / 40.0;
            const double px = centre + (2.0 * t * s / 20.0 + (i >= 0 ? half : -half)) * width / 3.0;
            // 41 points of one cosine hump: at t = 0 it reaches y + 0.35h, and at t = ±0.5 it lies
            // at y + 0.6h.
            const double py = y + 0.6 * height - (std::cos(twoPi * t) + 1.0) * height / 8.0;
            if (i == -20)
                picturePath.startNewSubPath(static_cast<float>(px), static_cast<float>(py));
            else
                picturePath.lineTo(static_cast<float>(px), static_cast<float>(py));
        }
    }
    strokePicture(g, slider);
}

void SliderLookAndFeel::drawWarmth(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider)
{
    if (picturePath.isEmpty())
    {
        const double v = slider.getValue();
        // v = 0 gives k = 0.01 and v = 100 gives 5.01. The 0.01 keeps tanh(k) nonzero at v = 0.
        // Dividing by tanh(k) pins the ends at ±0.15h whatever the bend.
        const double k = v / 100.0 * 0.5 * 10.0 + 0.01;
        for (int i = -20; i <= 20; ++i)
        {
            // width / 2 is integer division, so odd widths centre on the lower pixel.
            const double px = x + width / 2 + i / 20.0 * width * 0.15;
            const double py = y + height / 2 - std::tanh(k * i / 20.0) / std::tanh(k) * height * 0.15;
            if (i == -20)
                picturePath.startNewSubPath(static_cast<float>(px), static_cast<float>(py));
            else
                picturePath.lineTo(static_cast<float>(px), static_cast<float>(py));
        }
    }
    strokePicture(g, slider);
}

void SliderLookAndFeel::drawWaveForm(juce::Graphics& g, int, int, int width, int height, juce::Slider& slider,
                                     std::vector<Oscillators> oscillators, bool duty)
{
    // No oscillator named: nothing to draw (rather than a flat line at the knob's top).
    if (picturePath.isEmpty() && !oscillators.empty())
    {
        const double n = static_cast<double>(oscillators.size());
        double v = slider.getValue();
        double pulseWidth = 0.5;
        if (duty)
        {
            const double b = n / (n + 1.0);
            // Example with n = 4: b = 0.8, and v = 0.9 narrows the pulse to 0.5 - 0.35 × 0.1 / 0.2
            // = 0.325 while the fade, rescaled to 1.125, clamps at 1. Values up to b only fade
            // oscillators; values above it only narrow the pulse, down to 0.15 at v = 1.
            pulseWidth = 0.5 - 0.35 * (std::max(b, std::min(v, 1.0)) - b) / (1.0 - b);
            v = std::clamp(v / b, 0.0, 1.0);
        }

        std::array<double, 5> weights {};
        if (oscillators.size() == 1)
            weights[static_cast<std::size_t>(oscillators[0])] = 1.0; // nothing to fade between
        else
        {
            // Each oscillator's triangular weight peaks at v = k / (n - 1). For n = 3 and v =
            // 0.25, the first two weigh 0.5 each and the third 0. Weights are indexed by kind, so
            // a kind listed twice keeps the later weight.
            const double f = n - 1.0;
            const double c = 1.0 / f;
            for (std::size_t k = 0; k < oscillators.size(); ++k)
            {
                const double e = v - static_cast<double>(k) * c;
                weights[static_cast<std::size_t>(oscillators[k])] =
                    std::max(0.0, std::min(1.0 - std::min(e * f, 1.0), std::min((c + e) * f, 1.0)));
            }
        }

        // Negative because screen y grows downward, so positive wave values are drawn above mid.
        const double amplitude = -0.32 * height;
        const double mid = 0.5 * height;
        for (int i = 0; i <= 40; ++i)
        {
            const double t = i / 40.0;
            // The quarter shift starts the triangle at mid, rising: at t = 0, u = 0.25 gives 4 ×
            // 0.25 - 1 = 0.
            const double u = wrapUnit(t + 0.25);
            std::array<double, 5> terms {};
            terms[Oscillators::cos] = std::cos(twoPi * t) * amplitude / 2.0 + mid;
            terms[Oscillators::sin] = std::sin(twoPi * t) * amplitude / 2.0 + mid;
            terms[Oscillators::tri] = (4.0 * std::min(u, 1.0 - u) - 1.0) * amplitude / 2.0 + mid;
            // The saw starts at mid, rises until t = 0.5, then drops to its lowest point.
            terms[Oscillators::saw] = (wrapUnit(t + 0.5) * 2.0 - 1.0) * amplitude / 2.0 + mid;
            terms[Oscillators::sqr] =
                (i == 0 || i == 40) ? mid : (pulseWidth < t ? -amplitude : amplitude) * 0.5 + mid;
            double py = 0.0;
            for (std::size_t kind = 0; kind < terms.size(); ++kind)
                py += weights[kind] * terms[kind];
            // 41 points spread from 0.34 to 0.66 of the width.
            const double px = 0.34 * width + i * 0.32 * width / 40.0;
            if (i == 0)
                picturePath.startNewSubPath(static_cast<float>(px), static_cast<float>(py));
            else
                picturePath.lineTo(static_cast<float>(px), static_cast<float>(py));
        }
    }
    strokePicture(g, slider);
}
