/*
 * Draws the shaping curve for value k, a fainter curve for the live-modulated value and dots for
 * live feedback values, and turns drags into plain-value writes. Parameter callbacks only set
 * atomics; update, on the message thread, polls the live buffers and repaints when anything
 * changed.
 */
#include "ui/views/SimpleCurveView.h"

#include <algorithm>
#include <cmath>

#include "dsp/kernel/LiveValues.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/UserEdit.h"

namespace
{
// NaN becomes a straight line (k = 0); other values stay within plus or minus maxShape.
float shape(float k)
{
    return std::isnan(k) ? 0.0f : std::clamp(k, -SimpleCurveView::maxShape, SimpleCurveView::maxShape);
}
} // namespace

// Identity at k = 0, and sigmoid(0) = 0 whatever k; k = 0.5, x = 0.5 gives 0.25 / 1.0 = 0.25.
float SimpleCurveView::sigmoid(float x, float k)
{
    k = shape(k);
    return (x - x * k) / (1.0f + k - 2.0f * k * std::abs(x));
}

// Undoes sigmoid for the same k: y = 0.25, k = 0.5 gives 0.375 / 0.75 = 0.5.
float SimpleCurveView::invertSigmoid(float y, float k)
{
    k = shape(k);
    return (k + 1.0f) * y / (2.0f * k * std::abs(y) + 1.0f - k);
}

// 100 points for t = 0..0.99 between the corners (0, h) and (w, 0); the negative curve runs its
// input over -1..1 and halves the height so outputs -1..1 fill the view.
juce::Path SimpleCurveView::curvePath(float k, bool negative, float w, float h)
{
    const float scale = negative ? 0.5f : 1.0f;
    juce::Path path;
    path.startNewSubPath(0.0f, h);
    for (int i = 0; i < 100; ++i)
    {
        const float t = static_cast<float>(i) / 100.0f;
        const float u = negative ? 2.0f * t - 1.0f : t;
        path.lineTo(t * w, (1.0f - sigmoid(u, k)) * scale * h);
    }
    path.lineTo(w, 0.0f);
    return path;
}

// The value is unused: paint reads the host parameter, so only a repaint is flagged.
void SimpleCurveView::setValue(float)
{
    needsRepaint.store(true, std::memory_order_release);
}

void SimpleCurveView::setUseNegativeCurve(bool negative)
{
    useNegativeCurve.store(negative, std::memory_order_relaxed);
    needsRepaint.store(true, std::memory_order_release);
}

void SimpleCurveView::setFeedbackValuesCount(std::size_t count)
{
    feedbackValuesCount = count;
}

float SimpleCurveView::currentValue() const
{
    if (curveHostParameter == nullptr)
        return 0.0f;
    return curveHostParameter->convertFrom0to1(curveHostParameter->getValue());
}

void SimpleCurveView::update()
{
    bool changed = false;
    if (feedbackValues != nullptr)
    {
        // Never past the kernel's buffer nor past the dots kept here.
        const std::size_t count = std::min({ feedbackValuesCount, feedbackBufferSize, maxFeedbackValues });
        for (std::size_t i = 0; i < count; ++i)
        {
            const float value = LiveValues::load(feedbackValues + i);
            if (value != lastFeedbackValues[i] || std::isnan(value))
            {
                lastFeedbackValues[i] = value;
                changed = true;
            }
        }
    }
    if (liveValue != nullptr)
    {
        const float value = LiveValues::load(liveValue);
        if (value != lastLiveValue)
        {
            lastLiveValue = value;
            // The buffer holds a normalized value, clamped to 0..1; a non-finite one keeps the
            // previous modulated shape.
            if (curveHostParameter != nullptr && std::isfinite(value))
                modulatedValue = curveHostParameter->convertFrom0to1(std::clamp(value, 0.0f, 1.0f));
            changed = true;
        }
    }
    // A flag set after this exchange is kept for the next update.
    if (needsRepaint.exchange(false, std::memory_order_acq_rel) || changed)
        repaint();
}

void SimpleCurveView::paintCurve(juce::Graphics& g, float k, float alpha, bool main)
{
    const auto path = curvePath(k, getUseNegativeCurve(), static_cast<float>(getWidth()),
                                static_cast<float>(getHeight()));
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    g.setColour(mainColor.withAlpha(isGrey ? 0.1f : alpha));
    // Hover thickens only the main curve, from 1.8 to 2.2 line widths.
    const float width = main && isMouseOver ? 2.2f * lineWidth : 1.8f * lineWidth;
    g.strokePath(path, juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SimpleCurveView::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float k = currentValue();
    const bool negative = getUseNegativeCurve();

    paintCurve(g, k, 0.5f, true);
    if (liveValue != nullptr && modulatedValue != k)
        paintCurve(g, modulatedValue, 0.2f, false);

    if (feedbackValues != nullptr)
    {
        g.setColour(mainColor.withAlpha(isGrey ? 0.4f : 1.0f));
        const float d = 5.0f * CommonLookAndFeel::getLineWidth(*this);
        const std::size_t count = std::min({ feedbackValuesCount, feedbackBufferSize, maxFeedbackValues });
        for (std::size_t i = 0; i < count; ++i)
        {
            const float v = lastFeedbackValues[i];
            if (!(v >= -1.0f && v <= 1.0f))
                continue;
            // A value equal to an earlier slot's is skipped, so coincident dots draw once.
            if (std::find(lastFeedbackValues.begin(), lastFeedbackValues.begin() + static_cast<long>(i), v)
                != lastFeedbackValues.begin() + static_cast<long>(i))
                continue;
            // x is the input the curve maps to v, so each dot lies on the curve; the negative
            // curve maps both axes from -1..1 to 0..1.
            const float inverse = invertSigmoid(v, k);
            const float yf = negative ? 0.5f * v + 0.5f : v;
            const float xf = negative ? 0.5f * inverse + 0.5f : inverse;
            g.fillEllipse(w * xf - 0.5f * d, h * (1.0f - yf) - 0.5f * d, d, d);
        }
    }

    g.setColour(juce::Colours::white.withAlpha(isGrey ? 0.4f : 1.0f));
    g.drawRect(0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth(*this));
}

void SimpleCurveView::write(float value)
{
    if (std::isfinite(value))
        edit.writePlain(curveHostParameter, value);
}

void SimpleCurveView::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    edit.begin(treeState);
    mouseDownPosition = event.getPosition();
    valueAtMouseDown = currentValue();
}

void SimpleCurveView::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    const long long w = getWidth();
    const long long h = getHeight();
    const long long diagonalSquared = w * w + h * h;
    // A zero-size view has no diagonal to divide by.
    if (diagonalSquared <= 0)
        return;
    const auto moved = event.getPosition() - mouseDownPosition;
    const float distance = static_cast<float>(moved.x + moved.y);
    // dx + dy over half the diagonal, times 0.7071: in a 100 by 100 view, 50 right and 50 down
    // adds 0.7071 * 100 / 70.71 = 1.0; up or left lowers it.
    write(valueAtMouseDown + 0.7071f * distance / (0.5f * std::sqrt(static_cast<float>(diagonalSquared))));
}

void SimpleCurveView::mouseUp(const juce::MouseEvent&)
{
    edit.end();
}

void SimpleCurveView::mouseDoubleClick(const juce::MouseEvent& event)
{
    // Back to the plain default that attach took from the host.
    if (!event.mods.isRightButtonDown())
        write(defaultValue);
}

void SimpleCurveView::mouseEnter(const juce::MouseEvent&)
{
    isMouseOver = true;
    // Picked up by the next update, which repaints with the hover width.
    needsRepaint = true;
}

void SimpleCurveView::mouseExit(const juce::MouseEvent&)
{
    isMouseOver = false;
    needsRepaint = true;
}
