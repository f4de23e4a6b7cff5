/*
 * Draws a waveshaper's transfer curve in level space, maps it onto the component, and turns drags
 * into parameter writes. paint recomputes the geometry from the current size, builds the grid path
 * only when it is empty, redraws the offset line, and rebuilds the curve on every call through
 * buildCurve. buildCurve picks one draw function per algorithm. All but Power and Asym1 hand a
 * per-input formula to drawCurve, which samples 201 inputs through inputAt, optionally adds the
 * ripple, and passes each point to addPoint for the level-to-pixel mapping. A drag writes offsets
 * from the values recorded in mouseDown until mouseUp ends the edit.
 */
#include "ui/views/WaveshaperWindow.h"

#include <algorithm>
#include <cmath>

#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/UserEdit.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

/** -1 below -1, 1 above 1, else inner. */
template <typename Function>
float limitedOutside(float x, Function inner)
{
    if (x < -1.0f)
        return -1.0f;
    if (x > 1.0f)
        return 1.0f;
    return inner(x);
}

/** 1 outside -1..1, else inner. */
template <typename Function>
float oneOutside(float x, Function inner)
{
    // Used by the even-order curves, which are 1 at both -1 and +1, so the constant 1 outside
    // joins them without a jump.
    return x < -1.0f || x > 1.0f ? 1.0f : inner(x);
}
} // namespace

void WaveshaperWindow::computeGeometry()
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    centreX = 0.5f * w;
    centreY = 0.5f * h;
    // The component spans 2·range levels, so one level is w/(2·range) pixels. With w = 320 and
    // range 1.6 that is 100 px, giving minusOneX = 60 and plusOneX = 260.
    minusOneX = 0.5f * w - w / (2.0f * range);
    plusOneX = 0.5f * w + w / (2.0f * range);
    // Screen y grows downwards, so level -1 lies below the centre and +1 above it.
    minusOneY = 0.5f * h + h / (2.0f * range);
    plusOneY = 0.5f * h - h / (2.0f * range);
}

bool WaveshaperWindow::setValues(float newOffset, float newRippleAmount, float newRippleFrequency, float newShapeAmount)
{
    bool changed = false;
    // Stores only finite values that differ from the current one. A NaN or infinity leaves the old
    // value in place, and repeating the same values reports no change.
    const auto take = [&changed](float& field, float value)
    {
        if (std::isfinite(value) && value != field)
        {
            field = value;
            changed = true;
        }
    };
    take(offset, newOffset);
    take(rippleAmount, newRippleAmount);
    take(rippleFrequency, newRippleFrequency);
    // Outside 0..1 the curves divide 0 by 0 (tanh), by a zero denominator (sigmoid) or raise
    // 0 to a negative power.
    take(shapeAmount, std::isfinite(newShapeAmount) ? std::clamp(newShapeAmount, 0.0f, 1.0f) : newShapeAmount);
    return changed;
}

float WaveshaperWindow::inputAt(int i) const
{
    // Maps i in -100..100 linearly onto -range..+range: with range 1.6, i = 50 gives 0.8 and i =
    // 100 gives 1.6.
    return static_cast<float>(i) / (100.0f / range);
}

float WaveshaperWindow::withRipple(float y) const
{
    // Frequency 0 gives f = 0.1 and frequency 1 gives 5.1. The ripple is a sine of the output
    // level y, not of the input, scaled by 0.3·rippleAmount, so amount 0 leaves y unchanged.
    const float f = static_cast<float>(5.0 * static_cast<double>(rippleFrequency) + 0.1);
    return y + 0.3f * rippleAmount * std::sin(y * 15.707964f * f);
}

void WaveshaperWindow::addPoint(float x, float y)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // A finite level can still lie beyond any float on the screen (a huge ripple amount).
    const float screenX = w * x / (2.0f * range) + centreX;
    // Input -range lands on screen x 0 and +range on w; y is flipped so higher levels sit higher
    // on screen.
    const float screenY = centreY - h * y / (2.0f * range);
    // A skipped point makes the path join its neighbours with one straight segment.
    if (std::isfinite(screenX) && std::isfinite(screenY))
        curvePath.lineTo(screenX, screenY);
}

template <typename Function>
void WaveshaperWindow::drawCurve(Function function, bool ripple)
{
    // The 201 inputs, -100..100 inclusive, cover the whole width from edge to edge.
    for (int i = -100; i <= 100; ++i)
    {
        const float x = inputAt(i);
        const float y = function(x);
        addPoint(x, ripple ? withRipple(y) : y);
    }
}

void WaveshaperWindow::drawHardClip()
{
    drawCurve([](float x) { return std::clamp(x, -1.0f, 1.0f); }, true);
}

void WaveshaperWindow::drawSoftClip()
{
    // 1.5·(v - v³/3) reaches exactly ±1 at v = ±1 with zero slope, so the limit beyond joins it
    // smoothly.
    drawCurve([](float x) { return limitedOutside(x, [](float v) { return 1.5f * (v - v * v * v / 3.0f); }); }, true);
}

void WaveshaperWindow::drawHyperbolicTangent()
{
    // c runs from 0.5 (shape 0) to 10.5 (shape 1); dividing by tanh(c) maps input 1 to exactly 1
    // whatever the shape.
    const float c = 10.0f * shapeAmount + 0.5f;
    drawCurve([c](float x) { return std::tanh(c * x) / std::tanh(c); }, true);
}

void WaveshaperWindow::drawExponential()
{
    const float c = 10.0f * shapeAmount + 0.5f;
    // Odd mirror of 1 - e^(-cx). It is not normalised, so at x = 1 and c = 0.5 the output is 1 -
    // e^-0.5 ≈ 0.39.
    drawCurve([c](float x) { return x > 0.0f ? 1.0f - std::exp(-c * x) : std::exp(c * x) - 1.0f; }, true);
}

void WaveshaperWindow::drawSinoidFold()
{
    // No limit is applied: beyond ±1 the sine folds back, e.g. x = 1.6 gives sin(0.8π) ≈ 0.59.
    drawCurve([](float x) { return std::sin(x * pi / 2.0f); }, true);
}

void WaveshaperWindow::drawPolynomialOrder2()
{
    // Each polynomial here is 1 at v = 1 (order 3: 4 - 3, order 4: 8 - 8 + 1, order 5: 16 - 20 +
    // 5), so its limit outside -1..1 meets the curve at the edge.
    drawCurve([](float x) { return oneOutside(x, [](float v) { return 2.0f * v * v - 1.0f; }); }, true);
}

void WaveshaperWindow::drawPolynomialOrder3()
{
    drawCurve([](float x) { return limitedOutside(x, [](float v) { return 4.0f * v * v * v - 3.0f * v; }); }, true);
}

void WaveshaperWindow::drawPolynomialOrder4()
{
    drawCurve(
        [](float x)
        {
            return oneOutside(x,
                              [](float v)
                              {
                                  const float v2 = v * v;
                                  return 8.0f * v2 * v2 - 8.0f * v2 + 1.0f;
                              });
        },
        true);
}

void WaveshaperWindow::drawPolynomialOrder5()
{
    drawCurve(
        [](float x)
        {
            return limitedOutside(x,
                                  [](float v)
                                  {
                                      const float v2 = v * v;
                                      return 16.0f * v2 * v2 * v - 20.0f * v2 * v + 5.0f * v;
                                  });
        },
        true);
}

void WaveshaperWindow::drawSigmoid()
{
    // k runs from 0 (shape 0, y = x) to -0.98 (shape 1). At x = ±1 numerator and denominator are
    // both 1 - k, so the curve passes through ±1. With k = -0.98 the denominator 0.02 + 1.96|x|
    // stays positive and the slope at 0 is 1.98/0.02 = 99.
    const float k = -0.98f * shapeAmount;
    drawCurve([k](float x) { return (1.0f - k) * x / (-2.0f * k * std::abs(x) + k + 1.0f); }, true);
}

void WaveshaperWindow::drawPower()
{
    // p runs from 1 (shape 0, a straight line) to 0.25 (shape 1). The two loops keep pow's base
    // non-negative by mirroring the negative half as -|x|^p. Input 0 is added once, by the second
    // loop, and no ripple is applied.
    const float p = 1.0f - 0.75f * shapeAmount;
    // From the left edge in towards 0, then from 0 out to the right edge.
    for (int n = 100; n >= 1; --n)
    {
        const float x = -static_cast<float>(n) / (100.0f / range);
        addPoint(x, -std::pow(std::abs(x), p));
    }
    for (int n = 0; n <= 100; ++n)
    {
        const float x = static_cast<float>(n) / (100.0f / range);
        addPoint(x, std::pow(x, p));
    }
}

void WaveshaperWindow::drawAsym1()
{
    const float s = shapeAmount;
    // k grows from 1 to 5 with the shape. At shape 0 (k = 1, tilt 1, no bump) the curve is
    // atan(x)/atan(1), which is 1 at x = 1.
    const float k = 4.0f * s + 1.0f;
    const float a = std::atan(k);
    for (int i = -100; i <= 100; ++i)
    {
        const float x = inputAt(i);
        // tilt depends on x, so the two halves are scaled differently; it is exactly 1 when s = 0.
        const float tilt = static_cast<float>(
            1.0 - 0.15 * static_cast<double>(s)
                      * (static_cast<double>(std::atan(2.0f * x + 1.0f)) / 1.1071487177940906 + 1.0));
        float y = std::atan(k * x) / ((0.1f * s + 1.0f) * a) * tilt;
        // For i = 0..33 (x from 0 to 0.528 at range 1.6) a raised-cosine bump of up to 0.52·s is
        // added. 6π·x/1.6 runs from 0 to about 1.98π, so the bump starts at 0, peaks near i = 16
        // and ends close to 0 at i = 33.
        if (i >= 0 && i <= 33)
            y = static_cast<float>(static_cast<double>(y)
                                   + static_cast<double>(s)
                                         * (1.0 - std::cos(6.0 * juce::MathConstants<double>::pi
                                                           * static_cast<double>(x) / static_cast<double>(1.6f)))
                                         * static_cast<double>(0.26f));
        addPoint(x, y);
    }
}

void WaveshaperWindow::buildCurve()
{
    computeGeometry();
    curvePath.clear();
    // An algorithm value outside the enum leaves curvePath empty, so nothing is stroked.
    if (algorithm < HardClip || algorithm > Asym1)
        return;
    // The path starts at the left edge on level -1 and ends at the right edge on level +1. The
    // first and last sampled inputs lie on those same edges, so these add vertical joins there.
    curvePath.startNewSubPath(0.0f, minusOneY);
    switch (algorithm)
    {
        case HardClip: drawHardClip(); break;
        case SoftClip: drawSoftClip(); break;
        case HyperbolicTangent: drawHyperbolicTangent(); break;
        case Exponential: drawExponential(); break;
        case SinoidFold: drawSinoidFold(); break;
        case PolynomialOrder2: drawPolynomialOrder2(); break;
        case PolynomialOrder3: drawPolynomialOrder3(); break;
        case PolynomialOrder4: drawPolynomialOrder4(); break;
        case PolynomialOrder5: drawPolynomialOrder5(); break;
        case Sigmoid: drawSigmoid(); break;
        case Power: drawPower(); break;
        case Asym1: drawAsym1(); break;
    }
    curvePath.lineTo(static_cast<float>(getWidth()), plusOneY);
}

void WaveshaperWindow::resized()
{
    // Only the caches are dropped; paint rebuilds the grid for the new size because it builds it
    // only while backgroundPath is empty.
    backgroundPath.clear();
    offsetPath.clear();
    curvePath.clear();
}

void WaveshaperWindow::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    // Geometry is refreshed before the grid is built, so a grid built after a resize uses the new
    // size.
    computeGeometry();

    if (backgroundPath.isEmpty())
    {
        const auto vertical = [&](float x)
        {
            backgroundPath.startNewSubPath(x, 0.0f);
            backgroundPath.lineTo(x, h);
        };
        const auto horizontal = [&](float y)
        {
            backgroundPath.startNewSubPath(0.0f, y);
            backgroundPath.lineTo(w, y);
        };
        vertical(centreX);
        horizontal(centreY);
        vertical(minusOneX);
        horizontal(minusOneY);
        vertical(plusOneX);
        horizontal(plusOneY);
    }
    g.setColour(juce::Colours::grey);
    g.strokePath(backgroundPath, juce::PathStrokeType(0.5f * lineWidth));

    offsetPath.clear();
    // The offset is in level units like y: 0 sits on the centre line and 1 on the +1 line. The
    // line is drawn only when a vertical host parameter is attached.
    const float offsetY = centreY - h * offset / (2.0f * range);
    if (verticalHostParameter != nullptr && std::isfinite(offsetY))
    {
        offsetPath.startNewSubPath(0.0f, offsetY);
        offsetPath.lineTo(w, offsetY);
        g.setColour(juce::Colours::white);
        g.strokePath(offsetPath, juce::PathStrokeType(lineWidth));
    }

    // The curve is rebuilt on every paint, so a change of values or algorithm shows on the next
    // repaint without clearing any cache.
    buildCurve();
    g.setColour(curveColour.withAlpha(curveIsGrey ? 0.4f : 1.0f));
    g.strokePath(curvePath, juce::PathStrokeType(1.5f * lineWidth, juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));

    g.setColour(juce::Colours::white);
    g.drawRect(0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth(*this));
}

void WaveshaperWindow::write(juce::RangedAudioParameter* host, float value)
{
    if (std::isfinite(value))
        edit.writePlain(host, value);
}

void WaveshaperWindow::mouseDown(const juce::MouseEvent& event)
{
    // Right clicks are left to other handlers. The start values are read in plain units so
    // mouseDrag can add its offsets to them.
    if (!isDraggable() || event.mods.isRightButtonDown())
        return;
    edit.begin(treeState);
    downPoint = event.getPosition();
    downVertical = verticalHostParameter->convertFrom0to1(verticalHostParameter->getValue());
    downHorizontal = horizontalHostParameter->convertFrom0to1(horizontalHostParameter->getValue());
}

void WaveshaperWindow::mouseDrag(const juce::MouseEvent& event)
{
    if (!isDraggable() || event.mods.isRightButtonDown() || getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto moved = event.getPosition() - downPoint;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // h/(2·range) is pixels per level unit, so moving up one level unit adds 100: with h = 320 and
    // range 1.6, 100 px up adds 100. Horizontally, w/range pixels change the value by 1: with w =
    // 320, 200 px right adds 1.
    write(verticalHostParameter, -100.0f * static_cast<float>(moved.y) / (h / (2.0f * range)) + downVertical);
    write(horizontalHostParameter, static_cast<float>(moved.x) / (w / range) + downHorizontal);
}

void WaveshaperWindow::mouseUp(const juce::MouseEvent&)
{
    // Ends the edit that mouseDown opened.
    edit.end();
}
