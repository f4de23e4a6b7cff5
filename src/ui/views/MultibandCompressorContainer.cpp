/*
 * Draws a three-band compressor display. The outer container creates three band containers, splits
 * its width evenly between them, hands each its slice of the kernel's live-value buffer and
 * forwards colour, grey, style, mute, solo and visibility calls by band index. Each band container
 * owns a view that reads the container's flags through pointers, looks up its threshold and ratio
 * parameters on attach and listens to them; parameter changes only raise a flag that update()
 * turns into a repaint. Mute, solo and compressor-state changes reach the drawing only after
 * computeBandData copies them into the flags the view reads.
 */
#include "ui/views/MultibandCompressorContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/UIContainerDelegate.h"
#include "ui/views/LiveValue.h"

namespace
{
// In dB, since pick() compares it with differences between threshold values.
constexpr float pickTolerance = 3.0f;

// The threshold as a fraction of the strip height measured from the bottom, as paint and
// ratioLineHeights use it; a missing parameter gives 0.
float positionOf(const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr ? ThresholdDrag::normalizeDbValue(ThresholdDrag::plainValue(parameter)) : 0.0f;
}
} // namespace

// ---------------------------------------------------------------------------------------------

MultibandCompressorBandView::MultibandCompressorBandView()
    : upperZoneColour(Tolven::blue.darker(0.4f)), lowerZoneColour(Tolven::blue.brighter(0.4f))
{
}

std::vector<float> MultibandCompressorBandView::ratioLineHeights(bool upper) const
{
    std::vector<float> heights;
    auto* thresholdParameter = upper ? upperThresholdParameter : lowerThresholdParameter;
    auto* ratioParameter = upper ? upperRatioParameter : lowerRatioParameter;
    if (thresholdParameter == nullptr || ratioParameter == nullptr)
        return heights;
    const float ratio = ThresholdDrag::plainValue(ratioParameter);
    // The negated comparison also rejects NaN, and rejecting zero or negative values keeps the
    // division below from dividing by zero or flipping the lines.
    if (!(ratio > 0.0f) || !std::isfinite(ratio))
        return heights;
    const float h = static_cast<float>(getHeight());
    const float y = (1.0f - positionOf(thresholdParameter)) * h;
    // The distance from the threshold line to the zone's edge, split by the ratio. For example,
    // with h = 200, the threshold drawn at y = 80 and ratio 4, the upper step is 80 / 4 = 20,
    // giving lines at 60, 40, 20, 0, then above the strip; the lower step is 120 / 4 = 30, giving
    // 110, 140, and so on.
    const float step = (upper ? y : h - y) / ratio;
    for (int c = 1; c <= static_cast<int>(ratioLineCount); ++c)
        heights.push_back(upper ? y - static_cast<float>(c) * step : y + static_cast<float>(c) * step);
    return heights;
}

void MultibandCompressorBandView::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    const float rectLineWidth = CommonLookAndFeel::getRectLineWidth(*this);
    const bool greyZones = thresholdsAreGrey != nullptr && *thresholdsAreGrey;
    // Zones are drawn fainter while the band is muted or solo-muted.
    const float alpha = greyZones ? greyZoneAlpha : zoneAlpha;
    const auto lineColour = isGrey ? juce::Colours::white.withAlpha(0.5f) : juce::Colours::white;

    // The upper zone fills from the top down to its threshold, the lower one from its threshold to
    // the bottom, which is p * h tall. The threshold line doubles its width while hovered, except
    // on a grey view.
    const auto drawZone = [&](bool upper)
    {
        auto* threshold = upper ? upperThresholdParameter : lowerThresholdParameter;
        if (threshold == nullptr)
            return;
        const float p = positionOf(threshold);
        const float y = (1.0f - p) * h;
        g.setColour((upper ? upperZoneColour : lowerZoneColour).withAlpha(alpha));
        if (upper)
            g.fillRect(0.0f, 0.0f, w, y);
        else
            g.fillRect(0.0f, y, w, p * h);
        const bool hover = (upper ? hoverUpper : hoverLower) && !isGrey;
        g.setColour(lineColour);
        g.drawLine(0.0f, y, w, y, hover ? 2.0f * lineWidth : lineWidth);
        if (ratioLines == nullptr || !*ratioLines)
            return;
        const auto heights = ratioLineHeights(upper);
        const float a = greyZones ? 0.4f : 0.8f;
        for (std::size_t c = 0; c < heights.size(); ++c)
        {
            // Each further ratio line fades: 0.8, 0.4, 0.27 and so on for a normal band, half of
            // that when greyed.
            g.setColour(Tolven::white.withAlpha(a / static_cast<float>(c + 1)));
            g.drawLine(0.0f, heights[c], w, heights[c], 0.5f * rectLineWidth);
        }
    };

    if (thresholdsDisplay != nullptr && *thresholdsDisplay)
    {
        // Index 0 is the upper zone and 1 the lower; with no visibility array both are drawn.
        if (zoneVisibility == nullptr || zoneVisibility[0])
            drawZone(true);
        if (zoneVisibility == nullptr || zoneVisibility[1])
            drawZone(false);
    }

    // The level bar is centred, 8 line widths wide, and rises from the bottom; the peak marker is
    // a bar 2 line widths tall whose top edge sits at the peak position.
    if (!isGrey && showsLevels)
    {
        const bool greyPeak = peakIsGrey != nullptr && *peakIsGrey;
        const float bw = 8.0f * lineWidth;
        const float x = (w - bw) / 2.0f;
        const float levelPosition = ThresholdDrag::normalizeDbValue(level);
        g.setColour(greyPeak ? greyLevelColour : levelColour);
        g.fillRect(x, (1.0f - levelPosition) * h, bw, levelPosition * h);
        g.setColour(greyPeak ? Tolven::orange.withAlpha(0.5f) : Tolven::orange);
        g.fillRect(x, (1.0f - ThresholdDrag::normalizeDbValue(peak)) * h, bw, 2.0f * lineWidth);
    }

    // The frame is drawn last so zones and bars never cover it.
    g.setColour(juce::Colours::white);
    g.drawRect(0.0f, 0.0f, w, h, rectLineWidth);
}

std::pair<bool, bool> MultibandCompressorBandView::pick(float y) const
{
    // Without both thresholds or without height, whichever thresholds exist are picked regardless
    // of position.
    if (upperThresholdParameter == nullptr || lowerThresholdParameter == nullptr || getHeight() <= 0)
        return { upperThresholdParameter != nullptr, lowerThresholdParameter != nullptr };
    // Turns the pointer height into dB, measured from the bottom of the strip.
    const float d = ThresholdDrag::ratioToDbValue(1.0f - y / static_cast<float>(getHeight()));
    const float upper = ThresholdDrag::plainValue(upperThresholdParameter);
    const float lower = ThresholdDrag::plainValue(lowerThresholdParameter);
    // Above the upper threshold, or within the tolerance of it, picks the upper one alone. This
    // test comes first, so when the two thresholds are closer than the tolerance, the upper one
    // wins. For example, with upper at -10 and lower at -30, a pointer at -12 dB picks the upper,
    // one at -20 dB picks both.
    if (d > upper || std::abs(d - upper) < pickTolerance)
        return { true, false };
    if (d < lower || std::abs(d - lower) < pickTolerance)
        return { false, true };
    return { true, true };
}

void MultibandCompressorBandView::mouseMove(const juce::MouseEvent& event)
{
    const auto [upper, lower] = pick(event.position.y);
    // Repaints only when the picked set changes, not on every movement.
    if (upper != hoverUpper || lower != hoverLower)
    {
        hoverUpper = upper;
        hoverLower = lower;
        repaint();
    }
}

void MultibandCompressorBandView::mouseExit(const juce::MouseEvent&)
{
    if (hoverUpper || hoverLower)
    {
        hoverUpper = false;
        hoverLower = false;
        repaint();
    }
}

void MultibandCompressorBandView::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || getHeight() <= 0)
        return;
    const auto [upper, lower] = pick(event.position.y);
    std::vector<juce::RangedAudioParameter*> picked;
    if (upper)
        picked.push_back(upperThresholdParameter);
    if (lower)
        picked.push_back(lowerThresholdParameter);
    // The drag helper receives the position as a fraction from the bottom, the picked thresholds
    // and both threshold parameters.
    drag.begin(treeState, 1.0f - event.position.y / static_cast<float>(getHeight()), picked, upperThresholdParameter,
               lowerThresholdParameter);
}

void MultibandCompressorBandView::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || getHeight() <= 0)
        return;
    drag.drag(1.0f - event.position.y / static_cast<float>(getHeight()));
}

void MultibandCompressorBandView::mouseUp(const juce::MouseEvent&)
{
    // Ends the drag on any button's release.
    drag.end();
}

// ---------------------------------------------------------------------------------------------

MultibandCompressorBandContainer::MultibandCompressorBandContainer(std::vector<Parameter*> list, std::string title_)
    : UIContainer(list.empty() ? nullptr : list.front(), std::move(title_))
{
    // Entries past the fourth are ignored; fewer leave the remaining parameters null.
    for (std::size_t i = 0; i < 4 && i < list.size(); ++i)
        parameters[i] = list[i];
    // Exactly four entries, thresholds plus ratios, select the ratio style.
    uiStyle = list.size() == 4 ? WithRatios : Standard;
    view = new MultibandCompressorBandView();
    // The view reads these members of the container directly, so a change to a flag shows at its
    // next paint without copying; the container owns the view and deletes it.
    view->peakIsGrey = &peakIsGrey;
    view->thresholdsDisplay = &thresholdsDisplay;
    view->zoneVisibility = zoneVisibility;
    view->thresholdsAreGrey = &thresholdsAreGrey;
    view->ratioLines = &ratioLines;
    addAndMakeVisible(view);
    // With the Standard style the view keeps the zone colours and alphas from its own constructor.
    if (uiStyle == WithRatios)
        setUIStyle(WithRatios);
}

MultibandCompressorBandContainer::~MultibandCompressorBandContainer()
{
    // First, so that no callback from another thread reaches a container being taken apart.
    listeners.removeAll();
    delete view;
}

void MultibandCompressorBandContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    // A second attach is ignored once a tree state is stored.
    if (view->treeState != nullptr)
        return;
    view->treeState = &state;
    // liveValues must already be set here; the outer container assigns it before calling attach.
    view->showsLevels = liveValues != nullptr;
    // Order matches the constructor's list: parameters[0] lower threshold, [1] upper threshold,
    // [2] lower ratio, [3] upper ratio.
    juce::RangedAudioParameter** hosts[4] = { &view->lowerThresholdParameter, &view->upperThresholdParameter,
                                              &view->lowerRatioParameter, &view->upperRatioParameter };
    // The ratios are looked up whenever the band has them, so that a later change of style
    // finds them.
    for (std::size_t i = 0; i < 4; ++i)
    {
        if (parameters[i] == nullptr)
            continue;
        *hosts[i] = state.getParameter(juce::String(parameters[i]->name));
        listeners.add(state, juce::String(parameters[i]->name));
    }
}

void MultibandCompressorBandContainer::parameterChanged(const juce::String&, float)
{
    // Called on any thread, so it only raises the flag and leaves painting to update().
    needsRepaint.store(true);
}

void MultibandCompressorBandContainer::update()
{
    if (liveValues != nullptr)
    {
        // The band's two floats: the peak at offset 0 and the level at offset 1.
        const float peak = LiveValues::load(liveValues);
        const float level = LiveValues::load(liveValues + 1);
        if (peak != view->peak || level != view->level)
        {
            view->peak = peak;
            view->level = level;
            view->repaint();
        }
    }
    // The exchange clears the flag while reading it, so changes from other threads between ticks
    // give one repaint.
    if (needsRepaint.exchange(false))
        view->repaint();
}

void MultibandCompressorBandContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    // The zone colours do not follow this colour until the next setUIStyle, which derives them
    // from mainColor.
    view->mainColor = colour;
    view->repaint();
}

void MultibandCompressorBandContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    view->isGrey = grey;
    view->repaint();
}

void MultibandCompressorBandContainer::computeBandData()
{
    computeBandPeakIsGrey();
    computeThresholdsDisplay();
    computeThresholdsAreGrey();
    // The flag makes the next update() repaint the view with the new flags.
    needsRepaint.store(true);
}

void MultibandCompressorBandContainer::computeBandPeakIsGrey()
{
    // The peak marker is greyed while the band is muted directly or by another band's solo.
    peakIsGrey = getMutedValue();
}

void MultibandCompressorBandContainer::computeThresholdsDisplay()
{
    thresholdsDisplay = compressorState;
}

void MultibandCompressorBandContainer::computeThresholdsAreGrey()
{
    thresholdsAreGrey = getMutedValue();
}

void MultibandCompressorBandContainer::setUIStyle(int style)
{
    uiStyle = style;
    // In the ratio style, both zones share one colour at full alpha; a style value other than the
    // two only stores it and repaints.
    if (style == WithRatios)
    {
        ratioLines = true;
        view->zoneAlpha = 1.0f;
        view->greyZoneAlpha = 0.4f;
        view->upperZoneColour = mainColor.darker(0.4f);
        view->lowerZoneColour = mainColor.darker(0.4f);
    }
    else if (style == Standard)
    {
        ratioLines = false;
        view->zoneAlpha = 0.4f;
        view->greyZoneAlpha = 0.1f;
        view->upperZoneColour = mainColor.darker(0.4f);
        view->lowerZoneColour = mainColor.brighter(0.4f);
    }
    view->repaint();
}

void MultibandCompressorBandContainer::mouseDown(const juce::MouseEvent& event)
{
    // Reacts only to a new right click, and only when a delegate is set.
    if (!isNewRightClick(event) || delegate == nullptr)
        return;
    std::vector<ControlParameter> records;
    // Only the two thresholds are reported; the ratio parameters are left out.
    for (auto* threshold : { parameters[0], parameters[1] })
        if (threshold != nullptr)
            records.emplace_back(juce::String(convertStringForDisplay(threshold->name)), threshold);
    if (!records.empty())
        delegate->onRightClickOnControl(records);
}

void MultibandCompressorBandContainer::resized()
{
    UIContainer::resized();
    const float left = getLeftMargin();
    const float right = getRightMargin();
    const float top = getTopMargin();
    const float bottom = getBottomMargin();
    // The view sits below the label row and fills the rest inside the margins.
    view->setBounds(static_cast<int>(left), static_cast<int>(labelHeight + top),
                    static_cast<int>(static_cast<float>(getWidth()) - (left + right)),
                    static_cast<int>(static_cast<float>(getHeight()) - labelHeight - (top + bottom)));
}

// ---------------------------------------------------------------------------------------------

MultibandCompressorContainer::MultibandCompressorContainer(ParameterUI* live, std::vector<Parameter*> related,
                                                           std::string title_)
    : UIContainer(live, std::move(title_))
{
    // The bands take the whole area with their own titles: a title row of the container
    // would lie under the middle band's.
    setDisplayTitle(false);
    // Twelve entries give four parameters per band; any other count gives two, so the first six
    // are used. With twelve, MID gets related[4] to related[7]; with six, related[2] and
    // related[3].
    const std::size_t n = related.size() == 12 ? 4 : 2;
    uiStyle = n == 4 ? 1 : 0;
    const char* titles[] = { "LOW", "MID", "HIGH" };
    for (std::size_t b = 0; b < 3; ++b)
    {
        std::vector<Parameter*> list(n, nullptr);
        for (std::size_t i = 0; i < n; ++i)
            if (b * n + i < related.size())
                list[i] = related[b * n + i];
        auto* bandContainer = new MultibandCompressorBandContainer(list, titles[b]);
        bands.push_back(bandContainer);
        addAndMakeVisible(bandContainer);
    }
    needsUpdate = true;
}

MultibandCompressorContainer::~MultibandCompressorContainer()
{
    for (auto* b : bands)
        delete b;
}

MultibandCompressorBandContainer* MultibandCompressorContainer::band(int index) const
{
    // Out-of-range indexes give null, which every band setter checks.
    return index >= 0 && static_cast<std::size_t>(index) < bands.size() ? bands[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

void MultibandCompressorContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    float* buffer = parameter != nullptr ? LiveValue::bufferFor(state, parameter) : nullptr;
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        // Two floats (peak, level) per band, only as far as the kernel's buffer reaches.
        const bool reaches = buffer != nullptr && parameter->bufferSize >= static_cast<int>(2 * (i + 1));
        bands[i]->liveValues = reaches ? buffer + 2 * i : nullptr;
        // The band's attach reads liveValues, so it must be assigned before this call.
        bands[i]->attach(state);
        bands[i]->delegate = delegate;
    }
}

void MultibandCompressorContainer::update()
{
    for (auto* b : bands)
        b->update();
}

void MultibandCompressorContainer::setMainColor(juce::Colour colour)
{
    // Only the bands take the colour.
    for (auto* b : bands)
        b->setMainColor(colour);
}

void MultibandCompressorContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    for (auto* b : bands)
        b->setIsGrey(grey);
}

void MultibandCompressorContainer::resized()
{
    UIContainer::resized();
    // The width is split evenly and truncated. For example, 301 points give bands at 0, 100 and
    // 200, each 100 wide.
    const float w = static_cast<float>(getWidth()) / static_cast<float>(bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i)
        bands[i]->setBounds(static_cast<int>(static_cast<float>(i) * w), 0, static_cast<int>(w), getHeight());
}

void MultibandCompressorContainer::setDisplayTitleInBands(bool display)
{
    for (auto* b : bands)
        b->setDisplayTitle(display);
}

void MultibandCompressorContainer::setBandColour(int index, juce::Colour colour)
{
    if (auto* b = band(index))
        b->setMainColor(colour);
}

void MultibandCompressorContainer::setBandGrey(int index, bool grey)
{
    if (auto* b = band(index))
        b->setIsGrey(grey);
}

void MultibandCompressorContainer::setUIStyleInBands(int style)
{
    uiStyle = style;
    for (auto* b : bands)
        b->setUIStyle(style);
}

void MultibandCompressorContainer::setBandMute(int index, bool mute)
{
    if (auto* b = band(index))
        b->mute = mute;
}

void MultibandCompressorContainer::setBandCompressorState(int index, bool state)
{
    if (auto* b = band(index))
        b->compressorState = state;
}

void MultibandCompressorContainer::setBandSolo(int index, bool on)
{
    auto* target = band(index);
    if (target == nullptr)
        return;
    // Turning a solo on solo-mutes every band and then lifts the target's solo-mute, so only one
    // band is soloed at a time. Turning it off lifts every band's solo-mute. Either way, drawing
    // changes only after computeBandDatas.
    if (on)
    {
        for (auto* b : bands)
        {
            b->soloMuted = true;
            b->solo = false;
        }
        target->soloMuted = false;
        target->solo = true;
    }
    else
    {
        target->solo = false;
        for (auto* b : bands)
            b->soloMuted = false;
    }
}

void MultibandCompressorContainer::setupAllBandSolo(bool low, bool mid, bool high)
{
    // Priority runs LOW, then MID, then HIGH. With none set, the HIGH call with false lifts every
    // band's solo-mute.
    if (low)
        setBandSolo(0, true);
    else if (mid)
        setBandSolo(1, true);
    else
        setBandSolo(2, high);
}

void MultibandCompressorContainer::setSpecificThresholdVisibility(int index, int zone, bool visible)
{
    auto* b = band(index);
    // Zone 0 is the upper zone and 1 the lower; other values are ignored.
    if (b == nullptr || zone < 0 || zone > 1)
        return;
    b->zoneVisibility[zone] = visible;
    // Recomputes every band and flags each for a repaint at its next update().
    computeBandDatas();
}

void MultibandCompressorContainer::computeBandDatas()
{
    for (auto* b : bands)
        b->computeBandData();
}

std::vector<bool> MultibandCompressorContainer::getMuteValue() const
{
    // One entry per band in LOW, MID, HIGH order: true when muted or solo-muted.
    std::vector<bool> muted;
    for (auto* b : bands)
        muted.push_back(b->getMutedValue());
    return muted;
}
