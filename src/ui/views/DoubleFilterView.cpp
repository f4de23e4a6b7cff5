/*
 * Draws two biquad bands in series as one filled response, and turns drags of their handles into
 * host parameter writes. Host changes arrive through parameterChanged on any thread. They only
 * touch atomics and set a repaint request. update, run each editor tick on the message thread,
 * takes that request or a change in the polled live values, clears the cached paths and repaints.
 * paint then rebuilds the response, live response, handles and labels while the response path is
 * empty. A press picks a band and opens one edit, and each drag writes that band's values through
 * processEvent until the release.
 */
#include "ui/views/DoubleFilterView.h"

#include "ui/views/FilterResponsePaint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/maths/DSPMath.h"
#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/UserEdit.h"
#include "ui/views/LiveValue.h"

namespace
{
/** lo..hi; NaN gives nanValue. */
float clampOr(float value, float lo, float hi, float nanValue)
{
    return std::isnan(value) ? nanValue : std::clamp(value, lo, hi);
}

// Copies the parameter's range and name into a block the view owns and frees in the destructor.
// The name becomes the identifier that parameterChanged matches host ids against. A null parameter
// leaves its slot null, and the readers of settings check for that.
DoubleFilterView::ParameterSettings* settingsOf(const Parameter* parameter)
{
    if (parameter == nullptr)
        return nullptr;
    return new DoubleFilterView::ParameterSettings { parameter->min, parameter->max, parameter->name };
}

OnOffContainer* makeSwitch(Parameter* enabled, const char* text)
{
    // Margins, title and square forcing are turned off so the switch fills the font-high box that
    // resized gives it.
    auto* button = new OnOffContainer(enabled, "", { text, text });
    button->setUseMargins(false, false);
    button->setDisplayTitle(false);
    button->setForceSquare(false);
    return button;
}

float squaredDistance(juce::Point<int> a, juce::Point<int> b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return dx * dx + dy * dy;
}
} // namespace

// A's label is right-aligned and B's left-aligned because resized puts A at the right edge and B
// at the left. Neither label takes clicks, so a press on the text can still start a drag.
DoubleFilterView::DoubleFilterView(FilterParameterGroup a, FilterParameterGroup b) : bandA(a), bandB(b)
{
    labelA = new juce::Label();
    labelA->setJustificationType(juce::Justification::centredRight);
    labelB = new juce::Label();
    labelB->setJustificationType(juce::Justification::centredLeft);
    for (auto* label : { labelA, labelB })
    {
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(label);
    }
    // A switch exists only for a band with an enabled parameter, so switchA and switchB may stay
    // null and each use checks first.
    if (a.enabled != nullptr)
    {
        switchA = makeSwitch(a.enabled, "LP");
        addAndMakeVisible(switchA);
    }
    if (b.enabled != nullptr)
    {
        switchB = makeSwitch(b.enabled, "HP");
        addAndMakeVisible(switchB);
    }
    // A band that nothing can switch off is on.
    enabledA = a.enabled == nullptr;
    enabledB = b.enabled == nullptr;

    // This order must match the Slot enum (frequency, resonance, gain, enabled; A then B), because
    // settings is indexed by Slot everywhere else.
    const Parameter* order[slotCount] = { a.frequency, a.resonance, a.gain, a.enabled,
                                          b.frequency, b.resonance, b.gain, b.enabled };
    for (std::size_t i = 0; i < slotCount; ++i)
        settings[i] = settingsOf(order[i]);
}

DoubleFilterView::~DoubleFilterView()
{
    for (auto*& s : settings)
    {
        delete s;
        s = nullptr;
    }
    delete switchA;
    delete switchB;
    delete labelA;
    delete labelB;
}

// --- values -----------------------------------------------------------------------------

float DoubleFilterView::hostValue(Slot slot, float fallback) const
{
    // Maps the host's normalised value back through its range to a plain value; a null slot yields
    // the fallback.
    const auto* host = hostParameters[slot];
    return host != nullptr ? host->convertFrom0to1(host->getValue()) : fallback;
}

bool DoubleFilterView::isPeakWithGain(bool forBandA) const
{
    // True only for a peak band that has a gain parameter. handleCentre and processEvent both use
    // it to pick gain over resonance, so the handle is drawn and dragged on the same parameter.
    return getType(forBandA) == BiquadFilterType::Peak && hostParameters[forBandA ? gainA : gainB] != nullptr;
}

void DoubleFilterView::updateValue(float normalised, juce::RangedAudioParameter* hostParameter,
                                   ParameterSettings* s)
{
    if (hostParameter == nullptr || s == nullptr)
        return;
    // The default mapping is linear over the settings range: for -24..24, normalised 0.75 writes
    // 12.
    float value = s->min + normalised * (s->max - s->min);
    // Frequency slots are recognised by the host pointer, not by settings. They move linearly in
    // pitch between the note numbers of min and max, so equal drags cover equal intervals. On
    // 20..20000 Hz, normalised 0.5 lands near the geometric mean, about 632 Hz.
    if (hostParameter == hostParameters[frequencyA] || hostParameter == hostParameters[frequencyB])
    {
        const float low = DSPMath::noteFromFrequency(s->min);
        const float high = DSPMath::noteFromFrequency(s->max);
        value = DSPMath::frequencyFromNoteLimited(low + normalised * (high - low));
    }
    edit.writePlain(hostParameter, value);
}

void DoubleFilterView::updateLocation(float value, std::atomic<float>* position, ParameterSettings* s)
{
    // A host may send NaN: the location stays where the last number put it.
    if (position == nullptr || s == nullptr || !std::isfinite(value))
        return;
    // A resonance of 12 on -24..24 stores 0.75. Relaxed order suffices because parameterChanged's
    // later release store of needsRepaint publishes it.
    position->store((value - s->min) / (s->max - s->min), std::memory_order_relaxed);
}

void DoubleFilterView::parameterChanged(const juce::String& id, float value)
{
    // Compared against the identifiers' own characters: no allocation on the audio thread.
    const auto is = [this, &id](Slot slot) { return settings[slot] != nullptr && id == settings[slot]->parameterId.c_str(); };
    // The first matching slot wins. Gain ids match none of these, yet every call still requests a
    // repaint below, and that is how gain changes reach the curve.
    if (is(frequencyA))
        updateLocation(value, &locationAX, settings[frequencyA]);
    else if (is(resonanceA))
        updateLocation(value, &locationAY, settings[resonanceA]);
    else if (is(frequencyB))
        updateLocation(value, &locationBX, settings[frequencyB]);
    else if (is(resonanceB))
        updateLocation(value, &locationBY, settings[resonanceB]);
    else if (is(enabledSlotA))
        enabledA.store(value != 0.0f, std::memory_order_relaxed);
    else if (is(enabledSlotB))
        enabledB.store(value != 0.0f, std::memory_order_relaxed);
    // Release pairs with the exchange in update, so the tick that sees the request also sees the
    // stores above.
    needsRepaint.store(true, std::memory_order_release);
}

void DoubleFilterView::setCurrentState(int band, bool on)
{
    (band == 0 ? enabledA : enabledB).store(on, std::memory_order_relaxed);
    needsRepaint.store(true, std::memory_order_release);
}

void DoubleFilterView::setType(int band, BiquadFilterType type)
{
    if (band < 0 || band > 1)
        return;
    types[static_cast<std::size_t>(band)].store(static_cast<int>(type), std::memory_order_relaxed);
    needsRepaint.store(true, std::memory_order_release);
}

void DoubleFilterView::setMainColor(juce::Colour colour)
{
    mainColor = colour;
    // A is drawn a shade brighter and B a shade darker than the main colour, and each switch takes
    // its band's shade so it matches the band's handle.
    colourB = colour.darker(0.2f);
    colourA = colour.brighter(0.2f);
    if (switchB != nullptr)
        switchB->setMainColor(colourB);
    if (switchA != nullptr)
        switchA->setMainColor(colourA);
    needsRepaint = true;
}

void DoubleFilterView::setIsGrey(bool grey)
{
    isGrey = grey;
    if (switchA != nullptr)
        switchA->setIsGrey(grey);
    if (switchB != nullptr)
        switchB->setIsGrey(grey);
    needsRepaint = true;
}

// --- axes -------------------------------------------------------------------------------

float DoubleFilterView::valueAtGridIndex(int gridIndex) const
{
    // Grid lines fall one octave apart: index 3 gives 12 × 2³ = 96 Hz with the default lowest
    // frequency.
    return minFrequency * std::exp2(static_cast<float>(gridIndex));
}

float DoubleFilterView::frequencyValueForLocation(float px) const
{
    return FilterAxis::frequencyAt(px, static_cast<float>(getWidth()), minFrequency, octaves);
}

float DoubleFilterView::locationForFrequencyValue(float frequency) const
{
    return FilterAxis::locationOf(frequency, static_cast<float>(getWidth()), minFrequency, octaves);
}

float DoubleFilterView::locationForDBValue(float db) const
{
    return FilterAxis::locationOfDb(db, static_cast<float>(getHeight()), dbRange);
}

juce::Point<float> DoubleFilterView::handleCentre(bool forBandA) const
{
    const float frequency = clampOr(hostValue(forBandA ? frequencyA : frequencyB, minFrequency), minFrequency,
                                    maxFrequency, minFrequency);
    // Drawn (and dragged) at the gain for a peak band that has one, else at the resonance.
    const Slot vertical = isPeakWithGain(forBandA) ? (forBandA ? gainA : gainB) : (forBandA ? resonanceA : resonanceB);
    // Clamping to ±dbRange keeps the handle inside the view. For example, 12 dB in a 200 px high
    // view with a 24 dB range sits at 200 − 36·200/48 = 50 px.
    const float value = clampOr(hostValue(vertical, 0.0f), -dbRange, dbRange, 0.0f);
    return { locationForFrequencyValue(frequency), locationForDBValue(value) };
}

void DoubleFilterView::refreshHandles()
{
    // Cached as whole pixels for the distance tests in mouseMove and mouseDown; paint draws
    // handles from handleCentre's float result instead.
    handleA = handleCentre(true).toInt();
    handleB = handleCentre(false).toInt();
}

// --- response ---------------------------------------------------------------------------

BiquadCoefficients DoubleFilterView::bandCoefficients(float frequency, float resonance, float gain,
                                                    bool forBandA) const
{
    BiquadCoefficients c;
    c.sampleRate = displaySampleRate;
    c.a1 = c.a2 = c.b0 = c.b1 = c.b2 = 0.0;
    // Inputs are clamped for the DSP code: frequency to the drawn range, resonance to ±24, and a
    // non-finite gain to 0.
    c.calculateParams(clampOr(frequency, minFrequency, maxFrequency, minFrequency),
                      clampOr(resonance, -24.0f, 24.0f, 0.0f), std::isfinite(gain) ? gain : 0.0f, getType(forBandA));
    return c;
}

float DoubleFilterView::levelOf(double magnitude) const
{
    const float db = static_cast<float>(20.0 * std::log10(magnitude));
    // A zero of the response (or a value that is no number) lies at the bottom edge.
    return db >= -dbRange ? std::min(db, dbRange) : -dbRange;
}

float DoubleFilterView::combinedDb(float frequency, float fA, float rA, float gA, float fB, float rB, float gB) const
{
    // The DSP magnitude takes frequency as a fraction of Nyquist: 1000 Hz at 44.1 kHz is 1000 /
    // 22050 ≈ 0.045.
    const double x = static_cast<double>(clampOr(frequency, minFrequency, maxFrequency, minFrequency))
                     / (0.5 * static_cast<double>(displaySampleRate));
    double magnitude = 1.0;
    // A disabled band contributes a factor of 1, i.e. 0 dB. With both off the level is 0 dB
    // everywhere.
    if (isEnabled(true))
        magnitude *= bandCoefficients(fA, rA, gA, true).magnitudeForFrequency(x);
    if (isEnabled(false))
        magnitude *= bandCoefficients(fB, rB, gB, false).magnitudeForFrequency(x);
    return levelOf(magnitude);
}

juce::Path DoubleFilterView::drawFilterPath(float fA, float rA, float gA, float fB, float rB, float gB)
{
    // Both labels take their text from every path built. When paint also builds the live path, the
    // labels end with the live values.
    setDescriptionLabelText(true, clampOr(fA, minFrequency, maxFrequency, minFrequency),
                            clampOr(rA, -24.0f, 24.0f, 0.0f));
    setDescriptionLabelText(false, clampOr(fB, minFrequency, maxFrequency, minFrequency),
                            clampOr(rB, -24.0f, 24.0f, 0.0f));

    // The coefficients are made once per band, not once per column.
    const BiquadCoefficients a = bandCoefficients(fA, rA, gA, true);
    const BiquadCoefficients b = bandCoefficients(fB, rB, gB, false);
    const bool onA = isEnabled(true);
    const bool onB = isEnabled(false);

    const int columns = getWidth();
    const float w = static_cast<float>(columns);
    const float h = static_cast<float>(getHeight());
    const double inverseNyquist = 1.0 / (0.5 * static_cast<double>(displaySampleRate));

    juce::Path path;
    // Starting at the bottom-left corner and closing through the bottom-right turns the curve into
    // an area that paintFilterResponse fills.
    path.startNewSubPath(0.0f, h);
    for (int i = 0; i < columns; ++i)
    {
        const float f = FilterAxis::columnFrequency(i, w, minFrequency, octaves);
        const double x = static_cast<double>(f) * inverseNyquist;
        double magnitude = 1.0;
        if (onA)
            magnitude *= a.magnitudeForFrequency(x);
        if (onB)
            magnitude *= b.magnitudeForFrequency(x);
        path.lineTo(static_cast<float>(i), locationForDBValue(levelOf(magnitude)));
    }
    path.lineTo(w, h);
    path.closeSubPath();
    return path;
}

void DoubleFilterView::setDescriptionLabelText(bool forBandA, float frequency, float resonance)
{
    // Both colours are refreshed on each call: white for an enabled band, grey for a disabled one
    // or a greyed view. Only the named band's text changes.
    const auto colourFor = [this](bool band)
    { return isEnabled(band) && !isGrey ? juce::Colours::white : juce::Colours::grey; };
    labelA->setColour(juce::Label::textColourId, colourFor(true));
    labelB->setColour(juce::Label::textColourId, colourFor(false));
    char text[96];
    std::snprintf(text, sizeof(text), "%.0f Hz\n%.1f dB", static_cast<double>(frequency),
                  static_cast<double>(resonance));
    (forBandA ? labelA : labelB)->setText(text, juce::dontSendNotification);
}

// --- ticks and drawing ------------------------------------------------------------------

void DoubleFilterView::update()
{
    // Each present live buffer is read once per tick, and any difference from the last read marks
    // the live curve stale.
    bool liveChanged = false;
    for (std::size_t i = 0; i < liveValues.size(); ++i)
    {
        if (liveValues[i] == nullptr)
            continue;
        const float value = LiveValue::read(liveValues[i]);
        if (value != lastLiveValues[i] || std::isnan(value))
        {
            lastLiveValues[i] = value;
            liveChanged = true;
        }
    }
    // exchange takes and clears the request in one step, so a request arriving after it waits for
    // the next tick. Clearing filterPath is what makes paint rebuild, and the handles are
    // refreshed so a press before that paint hits them where the new values put them.
    if (needsRepaint.exchange(false, std::memory_order_acq_rel) || liveChanged)
    {
        filterPath.clear();
        livePath.clear();
        refreshHandles();
        repaint();
    }
}

void DoubleFilterView::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    const bool showLive = !isGrey && liveValues[0] != nullptr;
    const bool onA = isEnabled(true);
    const bool onB = isEnabled(false);

    // Everything derived from the values is rebuilt only after update, resized or a drag has
    // cleared the response path; other paints reuse the cached paths.
    if (filterPath.isEmpty())
    {
        refreshHandles();
        handlePathA.clear();
        handlePathB.clear();
        const float d = 6.0f * lineWidth;
        // With the mouse over the view, the enabled band nearer the pointer gets a handle 15%
        // larger. When only one band is on, that band is emphasised whatever nearBandA says.
        const bool emphasiseA = isMouseOver && onA && (!onB || nearBandA);
        const bool emphasiseB = isMouseOver && onB && (!onA || !nearBandA);
        const auto addHandle = [this](juce::Path& path, bool forBandA, float diameter)
        {
            const auto centre = handleCentre(forBandA);
            path.addEllipse(centre.x - 0.5f * diameter, centre.y - 0.5f * diameter, diameter, diameter);
        };
        // A disabled band gets no handle, so its path stays empty and the fills and strokes below
        // draw nothing for it.
        if (onA)
            addHandle(handlePathA, true, emphasiseA ? 1.15f * d : d);
        if (onB)
            addHandle(handlePathB, false, emphasiseB ? 1.15f * d : d);

        filterPath = drawFilterPath(hostValue(frequencyA, minFrequency), hostValue(resonanceA, 0.0f),
                                    hostValue(gainA, 0.0f), hostValue(frequencyB, minFrequency),
                                    hostValue(resonanceB, 0.0f), hostValue(gainB, 0.0f));
        if (showLive)
        {
            // The kernel reports frequencies as note numbers.
            const auto& v = lastLiveValues;
            // A gain without a live buffer draws as 0 dB. A resonance without one uses the zero
            // that lastLiveValues starts with.
            livePath = drawFilterPath(DSPMath::frequencyFromNoteLimited(v[0]), v[1], liveValues[2] ? v[2] : 0.0f,
                                      DSPMath::frequencyFromNoteLimited(v[3]), v[4], liveValues[5] ? v[5] : 0.0f);
        }
    }

    // Dimmed when greyed, or when neither band is on and the curve is flat at 0 dB.
    const bool dimmed = isGrey || (!onA && !onB);
    paintFilterResponse(g, filterPath, livePath, showLive, dimmed, mainColor, h, lineWidth);

    const juce::Colour white = juce::Colours::white.withAlpha(isGrey ? 0.4f : 1.0f);
    g.setColour(white);
    g.strokePath(filterPath, juce::PathStrokeType(lineWidth));

    g.setColour(colourA);
    g.fillPath(handlePathA);
    g.setColour(colourB);
    g.fillPath(handlePathB);
    g.setColour(white);
    g.strokePath(handlePathA, juce::PathStrokeType(lineWidth));
    g.strokePath(handlePathB, juce::PathStrokeType(lineWidth));

    g.drawRect(0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth(*this));
}

void DoubleFilterView::resized()
{
    filterPath.clear();
    const float fh = CommonLookAndFeel::getValueFont(*this).getHeight();
    // Boxes follow the value font: with a 15 px font, a switch is 37.5 × 15 px and the label below
    // it 75 × 30, room for its two lines.
    const float boxWidth = 2.5f * fh;
    const float hm = 2.0f * CommonLookAndFeel::getHorizontalMargin(*this);
    const float vm = CommonLookAndFeel::getVerticalMargin(*this);
    const float w = static_cast<float>(getWidth());
    const auto place = [](juce::Component* c, float x, float y, float width, float height)
    {
        if (c != nullptr)
            c->setBounds(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
    };
    // With switches, each text sits under its switch, B's at the left and A's at the right.
    // Without switches, each label takes the switch's place at the top edge.
    if (switchA != nullptr || switchB != nullptr)
    {
        place(switchB, hm, vm, boxWidth, fh);
        place(labelB, hm, vm + fh, 2.0f * boxWidth, 2.0f * fh);
        place(switchA, w - boxWidth - hm, vm, boxWidth, fh);
        place(labelA, w - 2.0f * boxWidth - hm, vm + fh, 2.0f * boxWidth, 2.0f * fh);
    }
    else
    {
        place(labelB, hm, vm, boxWidth, fh);
        place(labelA, w - boxWidth - hm, vm, boxWidth, fh);
    }
    const juce::Font font = CommonLookAndFeel::getValueFont(*this).withHeight(0.8f * fh);
    labelA->setFont(font);
    labelB->setFont(font);
    refreshHandles();
}

// --- mouse ------------------------------------------------------------------------------

void DoubleFilterView::mouseMove(const juce::MouseEvent& event)
{
    mousePosition = event.getPosition();
    refreshHandles();
    const float dA = squaredDistance(mousePosition, handleA);
    const float dB = squaredDistance(mousePosition, handleB);
    // A repaint is requested only when the nearer band changes; an exact tie counts as nearer to
    // B.
    if (!nearBandA && dA < dB)
    {
        nearBandA = true;
        needsRepaint = true;
    }
    else if (nearBandA && dA >= dB)
    {
        nearBandA = false;
        needsRepaint = true;
    }
}

void DoubleFilterView::mouseEnter(const juce::MouseEvent& event)
{
    isMouseOver = true;
    mousePosition = event.getPosition();
    needsRepaint = true;
}

void DoubleFilterView::mouseExit(const juce::MouseEvent&)
{
    isMouseOver = false;
    needsRepaint = true;
}

void DoubleFilterView::mouseDown(const juce::MouseEvent& event)
{
    // Only left presses on this view itself can start a drag.
    if (event.mods.isRightButtonDown() || event.eventComponent != this)
        return;
    const bool onA = isEnabled(true);
    const bool onB = isEnabled(false);
    // With both bands off there is no handle; isDragging false makes later drag events do nothing.
    if (!onA && !onB)
    {
        isDragging = false;
        return;
    }
    // The handles where they are drawn now: a tie goes to band B.
    refreshHandles();
    const auto pointer = event.getPosition();
    // With one band on, that band is picked. With both on, the strictly nearer handle wins and a
    // tie goes to B.
    draggingBandA = onA && (!onB || squaredDistance(pointer, handleA) < squaredDistance(pointer, handleB));
    isDragging = true;
    // One edit per press, closed in mouseUp, so the whole drag is a single undo step.
    edit.begin(treeState);
    (draggingBandA ? handleA : handleB) = pointer;
    // The press itself writes values, so a click without movement already moves the band to the
    // pointer.
    processEvent(event);
}

void DoubleFilterView::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || event.eventComponent != this)
        return;
    processEvent(event);
}

void DoubleFilterView::mouseUp(const juce::MouseEvent&)
{
    isDragging = false;
    edit.end();
}

void DoubleFilterView::processEvent(const juce::MouseEvent& event)
{
    // Nothing is written without a drag in progress, or with an empty view where the divisions
    // below would be by zero.
    if (!isDragging || getWidth() <= 0 || getHeight() <= 0)
        return;
    // Pointer position as 0..1 fractions, with y flipped because pixel rows grow downward: in a
    // 200 px high view, y = 50 gives 0.75.
    const float x = std::clamp(static_cast<float>(event.x) / static_cast<float>(getWidth()), 0.0f, 1.0f);
    const float y = std::clamp(1.0f - static_cast<float>(event.y) / static_cast<float>(getHeight()), 0.0f, 1.0f);
    const bool a = draggingBandA;
    (a ? locationAX : locationBX).store(x, std::memory_order_relaxed);
    (a ? locationAY : locationBY).store(y, std::memory_order_relaxed);
    updateValue(x, hostParameters[a ? frequencyA : frequencyB], settings[a ? frequencyA : frequencyB]);
    // A peak band's gain moves on its own range, so that the handle lands where it is drawn.
    const Slot vertical = isPeakWithGain(a) ? (a ? gainA : gainB) : (a ? resonanceA : resonanceB);
    updateValue(y, hostParameters[vertical], settings[vertical]);
    (a ? handleA : handleB) = event.getPosition();
    // Rebuilds and repaints at once rather than at the next tick, so the curve follows the
    // pointer.
    filterPath.clear();
    repaint();
}
