/*
 * Draws one biquad filter's response as a filled curve for an XY pad, X frequency and Y resonance,
 * with a one-line text of both. Type and order can be set from any thread; they only store atomics
 * and request a repaint. update, run each tick on the message thread, takes that request or a
 * change in the polled live values and clears the paths. paint then rebuilds them lazily from the
 * host's plain values.
 */
#include "ui/views/FilterView.h"

#include "ui/views/FilterResponsePaint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/maths/DSPMath.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/views/LiveValue.h"

namespace
{
/** lo..hi; NaN gives nanValue. */
float clampOr(float value, float lo, float hi, float nanValue)
{
    // NaN is tested first since std::clamp would pass it through unchanged.
    return std::isnan(value) ? nanValue : std::clamp(value, lo, hi);
}

juce::String describe(float frequency, float resonance)
{
    char text[96];
    // One line, for example "F: 1000Hz / Q: 0.71dB".
    std::snprintf(text, sizeof(text), "F: %.0fHz / Q: %.2fdB", static_cast<double>(frequency),
                  static_cast<double>(resonance));
    return text;
}
} // namespace

FilterView::FilterView()
{
    hold = true;
    descriptionLabel = new juce::Label();
    descriptionLabel->setJustificationType(juce::Justification::centredLeft);
    // The text lies over the pad: a drag that starts on it still belongs to the pad.
    descriptionLabel->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(descriptionLabel);
}

FilterView::~FilterView()
{
    delete descriptionLabel;
}

void FilterView::setType(BiquadFilterType type)
{
    filterType.store(static_cast<int>(type), std::memory_order_relaxed);
    needsRepaint.store(true, std::memory_order_release);
}

void FilterView::setOrder(int newOrder)
{
    order.store(newOrder, std::memory_order_relaxed);
    needsRepaint.store(true, std::memory_order_release);
}

void FilterView::updateValue(float normalised, juce::RangedAudioParameter* hostParameter, ParameterSettings* settings)
{
    if (hostParameter == nullptr || settings == nullptr)
        return;
    // Only the X parameter gets the pitch-linear mapping; every other parameter takes the base
    // class's mapping.
    if (hostParameter != xHostParameter)
    {
        XYControlView::updateValue(normalised, hostParameter, settings);
        return;
    }
    // Normalised 0.5 on a 20..20000 Hz range writes the pitch midway between them, about 632 Hz.
    const float low = DSPMath::noteFromFrequency(settings->min);
    const float high = DSPMath::noteFromFrequency(settings->max);
    writePlain(hostParameter, DSPMath::frequencyFromNoteLimited(low + normalised * (high - low)));
}

void FilterView::update()
{
    bool liveChanged = false;
    // A present buffer counts as changed when its read differs from the last one.
    const auto poll = [&liveChanged](float* buffer, float& last)
    {
        if (buffer == nullptr)
            return;
        const float value = LiveValue::read(buffer);
        if (value != last || std::isnan(value))
        {
            last = value;
            liveChanged = true;
        }
    };
    poll(xLiveValue, lastLiveX);
    poll(yLiveValue, lastLiveY);

    // One take of the request: a request arriving later stays for the next tick, so the curve
    // is never left built from values older than the last request.
    if (takeRepaintRequest() || liveChanged)
    {
        filterPath.clear();
        livePath.clear();
        repaint();
    }
}

float FilterView::valueAtGridIndex(int gridIndex) const
{
    return minFrequency * std::exp2(static_cast<float>(gridIndex));
}

float FilterView::frequencyValueForLocation(float px) const
{
    return FilterAxis::frequencyAt(px, static_cast<float>(getWidth()), minFrequency, octaves);
}

float FilterView::locationForDBValue(float db) const
{
    return FilterAxis::locationOfDb(db, static_cast<float>(getHeight()), dbRange);
}

juce::Path FilterView::drawFilterPath(float frequency, float resonance) const
{
    const int columns = getWidth();
    const float w = static_cast<float>(columns);
    const float h = static_cast<float>(getHeight());
    const auto type = getType();
    // The single biquad's magnitude is raised to the order's power, as for identical stages in
    // series: order 2 turns −3 dB into −6 dB.
    const int power = getOrder();

    BiquadCoefficients coefficients;
    coefficients.sampleRate = displaySampleRate;
    coefficients.a1 = coefficients.a2 = coefficients.b0 = coefficients.b1 = coefficients.b2 = 0.0f;
    // The gain argument is 0 for this pad, and the inputs are clamped so a NaN never reaches the
    // coefficients.
    coefficients.calculateParams(clampOr(frequency, minFrequency, maxFrequency, minFrequency),
                                 clampOr(resonance, -24.0f, 24.0f, 0.0f), 0.0f, type);

    const float rowsPerDb = h / (2.0f * dbRange);
    const double inverseNyquist = 1.0 / (0.5 * static_cast<double>(displaySampleRate));

    juce::Path path;
    path.startNewSubPath(0.0f, h);
    for (int i = 0; i < columns; ++i)
    {
        const float f = FilterAxis::columnFrequency(i, w, minFrequency, octaves);
        const double magnitude = std::pow(coefficients.magnitudeForFrequency(f * inverseNyquist), power);
        float db = static_cast<float>(20.0 * std::log10(magnitude));
        db = std::min(db, dbRange);
        // Written as a negated test so that −inf from a zero magnitude and NaN both land on the
        // floor.
        if (!(db >= floorDb()))
            db = floorDb();
        // The same mapping as locationForDBValue, with the row scale computed once outside the
        // loop.
        path.lineTo(static_cast<float>(i), h - (db + dbRange) * rowsPerDb);
    }
    // For every type but low-pass, the right edge first returns to the 0 dB line before dropping
    // to the bottom corner.
    if (type != BiquadFilterType::LowPass)
        path.lineTo(w, 0.5f * h);
    path.lineTo(w, h);
    path.closeSubPath();
    return path;
}

void FilterView::resized()
{
    filterPath.clear();
    const float fontHeight = CommonLookAndFeel::getValueFont(*this).getHeight();
    descriptionLabel->setFont(CommonLookAndFeel::getValueFont(*this).withHeight(0.8f * fontHeight));
    // A single line a third of a font height below the top, across the full width.
    descriptionLabel->setBounds(0, static_cast<int>(fontHeight / 3.0f), getWidth(), static_cast<int>(fontHeight));
}

void FilterView::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    const bool showLive = !isGrey && xLiveValue != nullptr;

    // Rebuilt only after update or resized has cleared the path; other paints reuse it.
    if (filterPath.isEmpty())
    {
        const float frequency = plainValue(xHostParameter, minFrequency);
        const float resonance = plainValue(yHostParameter, 0.0f);
        // The text shows clamped values, while drawFilterPath clamps its own copies.
        descriptionLabel->setText(describe(clampOr(frequency, minFrequency, maxFrequency, minFrequency),
                                           clampOr(resonance, -24.0f, 24.0f, 0.0f)),
                                  juce::dontSendNotification);
        filterPath = drawFilterPath(frequency, resonance);
        if (showLive)
            // The kernel reports the frequency as a note number.
            livePath = drawFilterPath(DSPMath::frequencyFromNoteLimited(lastLiveX), lastLiveY);
    }

    // Here only the greyed state dims the fill.
    paintFilterResponse(g, filterPath, livePath, showLive, isGrey, mainColor, h, lineWidth);
    g.setColour(juce::Colours::white);
    g.strokePath(filterPath, juce::PathStrokeType(lineWidth));
    g.drawRect(0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth(*this));
}
