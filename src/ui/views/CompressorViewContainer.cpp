/*
 * Hosts two compressor displays, each a window inside a container that fills the area below its
 * title. At attach the container finds the host parameters by name and the kernel's live float
 * buffer, and hands those pointers to its window. update then has the window copy new values into
 * the fields it draws from, repainting only when one changed. The single window reads five
 * consecutive live floats and turns a drag into normalized threshold and ratio writes inside one
 * UserEdit. The double window reads both threshold parameters on each poll, takes slopes and knee
 * from the container's setters, and drags thresholds through ThresholdDrag.
 */
#include "ui/views/CompressorViewContainer.h"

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
/** The kernel's live buffer of holder when it holds at least count floats. */
float* liveBuffer(juce::AudioProcessorValueTreeState& state, const ParameterBase* holder, int count)
{
    // Null when the holder has fewer than count floats, so a caller can index up to count - 1
    // without checking.
    if (holder == nullptr || holder->bufferSize < count)
        return nullptr;
    return LiveValue::bufferFor(state, holder);
}

juce::RangedAudioParameter* hostOf(juce::AudioProcessorValueTreeState& state, const Parameter* parameter)
{
    // The parameter's name serves as its identifier in the tree; a null parameter gives null.
    return parameter != nullptr ? state.getParameter(juce::String(parameter->name)) : nullptr;
}

/** Copies the live value into shown; true when it differed. */
bool take(float* live, float& shown)
{
    // Without a buffer the shown value stays as it was. Values compare exactly, so any change at
    // all triggers a repaint.
    if (live == nullptr)
        return false;
    const float value = LiveValues::load(live);
    if (value == shown)
        return false;
    shown = value;
    return true;
}

template <typename T>
bool copyIfChanged(T value, T& shown)
{
    if (value == shown)
        return false;
    shown = value;
    return true;
}

/** The 1:1 line of the displays, dashed. */
void drawDashedDiagonal(juce::Graphics& g, const juce::Component& view, float width, float height, juce::Colour colour)
{
    juce::Path diagonal;
    diagonal.startNewSubPath(0.0f, height);
    diagonal.lineTo(width, 0.0f);
    // Dashes and gaps are each five line widths long.
    const float dash = 5.0f * CommonLookAndFeel::getLineWidth(view);
    const float dashes[] = { dash, dash };
    juce::Path dashed;
    const juce::PathStrokeType stroke(CommonLookAndFeel::getRectLineWidth(view));
    stroke.createDashedStroke(dashed, diagonal, dashes, 2);
    g.setColour(colour);
    g.strokePath(dashed, stroke);
}

/** Draws the outline, then clips to the curve closed along the bottom. */
void outlineAndClip(juce::Graphics& g, const juce::Component& view, juce::Path curve, float width, float height,
                    juce::Colour outline)
{
    // The copy is closed down the right edge and along the bottom, so the clip keeps only the area
    // under the curve. The caller's open path is unchanged.
    curve.lineTo(width, height);
    curve.lineTo(0.0f, height);
    curve.closeSubPath();
    g.setColour(outline);
    g.drawRect(0.0f, 0.0f, width, height, CommonLookAndFeel::getRectLineWidth(view));
    g.reduceClipRegion(curve);
}

juce::Rectangle<int> contentBounds(const UIContainer& container)
{
    const float left = container.getLeftMargin();
    const float right = container.getRightMargin();
    const float top = container.getTopMargin();
    const float bottom = container.getBottomMargin();
    const float width = static_cast<float>(container.getWidth());
    const float height = static_cast<float>(container.getHeight());
    // The area inside the margins and below the title row.
    return { static_cast<int>(left), static_cast<int>(container.labelHeight + top),
             static_cast<int>(width - (left + right)),
             static_cast<int>(height - container.labelHeight - (top + bottom)) };
}
} // namespace

// ---------------------------------------------------------------------------------------------

void CompressorWindow::update()
{
    // attach sets all five pointers together or none, so checking one is enough.
    if (liveThreshold == nullptr)
        return;
    // Each take sits to the left of ||, so every value is copied even after an earlier one
    // changed.
    bool any = take(liveThreshold, threshold);
    any = take(liveSlope, slope) || any;
    any = take(liveKnee, knee) || any;
    any = take(liveLevel, level) || any;
    any = take(liveGain, gain) || any;
    if (any)
        repaint();
}

juce::Path CompressorWindow::curvePath() const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Threshold -60..0 dB maps to 0..1 along both axes: -20 dB gives t 0.667, a 6 dB knee gives k
    // 0.1, and 6 dB of gain lifts the curve by 0.1 h.
    const float t = (threshold + 60.0f) / 60.0f;
    const float k = knee / 60.0f;
    const float s = slope;
    const float g = gain * h / 60.0f;
    juce::Path curve;
    curve.startNewSubPath(0.0f, h - g);
    // The curve runs along the 1:1 line up to the knee, bends quadratically (control at the
    // threshold point) into slope s, then runs straight at that slope to the right edge. With t
    // 0.667 and s 0.5 the right end sits at 0.833 of the height before the gain lift.
    curve.lineTo(w * (t - k), (1.0f - (t - k)) * h - g);
    curve.quadraticTo(w * t, h * (1.0f - t) - g, w * (t + k), (1.0f - t - s * k) * h - g);
    curve.lineTo(w, h * (1.0f - t - s * (1.0f - t)) - g);
    return curve;
}

float CompressorWindow::levelBarExtent() const
{
    // Level 60 gives 1.5 x 0.5 = 0.75, so e = 0.25. Below about 46.7 the clamp yields 0, and at
    // 100 the bar fills the width. Shares under 0.01 draw nothing.
    const double e = 1.0 - std::clamp(1.5 * ((static_cast<double>(level) - 20.0) / -80.0 + 1.0), 0.0, 1.0);
    return e > 0.01 ? static_cast<float>(e) : 0.0f;
}

void CompressorWindow::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    drawDashedDiagonal(g, *this, w, h, juce::Colours::white);
    const auto curve = curvePath();
    g.setColour(mainColor);
    g.strokePath(curve, juce::PathStrokeType(CommonLookAndFeel::getLineWidth(*this)));
    // From here on drawing is clipped to the area under the curve, so the level bar fills only
    // below it.
    outlineAndClip(g, *this, curve, w, h, juce::Colours::white);
    if (const float e = levelBarExtent(); e > 0.0f)
    {
        g.setColour(mainColor.withAlpha(0.2f));
        g.fillRect(0.0f, 0.0f, e * w, h);
    }
    g.setColour(juce::Colours::white);
    g.drawRect(0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth(*this));
}

void CompressorWindow::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || thresholdParameter == nullptr || ratioParameter == nullptr)
        return;
    edit.begin(treeState);
    // The point and the normalized values at press are the base that each drag event offsets.
    downPoint = event.getPosition();
    downThreshold = thresholdParameter->getValue();
    downRatio = ratioParameter->getValue();
}

void CompressorWindow::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || thresholdParameter == nullptr || ratioParameter == nullptr)
        return;
    const auto delta = event.getPosition() - downPoint;
    const float dx = static_cast<float>(delta.x);
    const float dy = static_cast<float>(delta.y);
    // c is 1/sqrt(2). dx - dy measures travel along the 1:1 line (right and up) and moves the
    // threshold. dx + dy measures travel across it and moves the ratio over half the diagonal, so
    // twice as fast. In a 400 x 300 window (d 500), a 100-pixel move right adds 0.141 to threshold
    // and 0.283 to ratio.
    const float c = 0.7071f;
    const float d = std::sqrt(static_cast<float>(getWidth() * getWidth() + getHeight() * getHeight()));
    if (d <= 0.0f)
        return;
    edit.write(thresholdParameter, std::clamp(downThreshold + c * (dx - dy) / d, 0.0f, 1.0f));
    edit.write(ratioParameter, std::clamp(downRatio + c * (dx + dy) / (d / 2.0f), 0.0f, 1.0f));
}

void CompressorWindow::mouseUp(const juce::MouseEvent&)
{
    // Closes the gesture and undo step opened on press.
    edit.end();
}

// ---------------------------------------------------------------------------------------------

void DoubleCompressorWindow::update()
{
    // Thresholds are read from the host parameters in plain units on every poll; slopes, knee and
    // visibility come from the container's setters. Each copy sits left of ||, so all of them run.
    changed = false;
    if (aboveThresholdParameter != nullptr)
        changed = copyIfChanged(ThresholdDrag::plainValue(aboveThresholdParameter), shownAboveThreshold) || changed;
    if (belowThresholdParameter != nullptr)
        changed = copyIfChanged(ThresholdDrag::plainValue(belowThresholdParameter), shownBelowThreshold) || changed;
    changed = copyIfChanged(aboveSlope, shownAboveSlope) || changed;
    changed = copyIfChanged(belowSlope, shownBelowSlope) || changed;
    changed = take(peakBuffer, shownPeak) || changed;
    changed = copyIfChanged(knee, shownKnee) || changed;
    changed = copyIfChanged(belowVisible, shownBelowVisible) || changed;
    if (changed)
        repaint();
}

juce::Path DoubleCompressorWindow::curvePath() const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const auto screen = [w, h](float x, float y) { return juce::Point<float>(x * w, (1.0f - y) * h); };
    // On dbRange 60, an above threshold of -20 dB gives ta 0.667, a below threshold of -40 dB
    // gives tb 0.333, and a 4 dB knee gives k 0.067. With the lower part hidden, tb is 0 and sb is
    // 1, so the curve begins on the diagonal.
    const float ta = (shownAboveThreshold + dbRange) / dbRange;
    const float sa = shownAboveSlope;
    const float k = shownKnee / dbRange;
    const float tb = shownBelowVisible ? (shownBelowThreshold + dbRange) / dbRange : 0.0f;
    const float sb = shownBelowVisible ? shownBelowSlope : 1.0f;

    // The two inner knee ends are held at the midpoint q when they would cross. With tb 0.6, ta
    // 0.65 and k 0.067, p2 lies at 0.667 and p3 at 0.583, so both become q at 0.625. With tb 0.333
    // and ta 0.667 they stay at p2 and p3.
    const auto p2 = screen(tb + k, tb + k);
    const auto p3 = screen(ta - k, ta - k);
    const auto q = (p2 + p3) / 2.0f;
    const juce::Point<float> e1(std::min(q.x, p2.x), std::max(q.y, p2.y));
    const juce::Point<float> m2(std::max(q.x, p3.x), std::min(q.y, p3.y));

    juce::Path curve;
    // With a lower slope above 1 the start lies below the bottom edge: tb 0.333 and sb 2 give
    // -0.333.
    curve.startNewSubPath(screen(0.0f, tb * (1.0f - sb)));
    curve.lineTo(screen(tb - k, tb - sb * k));
    curve.quadraticTo(screen(tb, tb), e1);
    curve.lineTo(m2);
    curve.quadraticTo(screen(ta, ta), screen(ta + k, ta + sa * k));
    curve.lineTo(screen(1.0f, ta + sa * (1.0f - ta)));
    return curve;
}

float DoubleCompressorWindow::peakBarExtent() const
{
    // Without a peak buffer there is no peak to show (the shown copy would stay at 0 dB).
    if (peakBuffer == nullptr || peakViewState == nullptr || !*peakViewState)
        return 0.0f;
    // Linear from -60 dB (no bar) to 0 dB (full width): a peak of -30 dB gives 30 / -60 + 1 = 0.5.
    const double e = 1.0 - std::clamp((static_cast<double>(shownPeak) + 60.0) / -60.0 + 1.0, 0.0, 1.0);
    return e > 0.01 ? static_cast<float>(e) : 0.0f;
}

void DoubleCompressorWindow::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Grey dims the white lines to 0.4 alpha and the curve to half alpha.
    const auto white = isGrey ? juce::Colours::white.withAlpha(0.4f) : juce::Colours::white;
    drawDashedDiagonal(g, *this, w, h, white);
    const auto curve = curvePath();
    g.setColour(isGrey ? mainColor.withAlpha(0.5f) : mainColor);
    g.strokePath(curve, juce::PathStrokeType(CommonLookAndFeel::getLineWidth(*this)));
    outlineAndClip(g, *this, curve, w, h, white);
    if (const float e = peakBarExtent(); e > 0.0f)
    {
        g.setColour(mainColor.withAlpha(0.2f));
        g.fillRect(0.0f, 0.0f, e * w, h);
    }
    g.setColour(white);
    g.drawRect(0.0f, 0.0f, w, h, CommonLookAndFeel::getRectLineWidth(*this));
}

void DoubleCompressorWindow::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || getHeight() <= 0)
        return;
    // The height check guards this division; the y position becomes a level from 0 at the bottom
    // to 1 at the top.
    drag.begin(treeState, 1.0f - event.position.y / static_cast<float>(getHeight()),
               { aboveThresholdParameter, belowThresholdParameter }, aboveThresholdParameter, belowThresholdParameter);
}

void DoubleCompressorWindow::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || getHeight() <= 0)
        return;
    drag.drag(1.0f - event.position.y / static_cast<float>(getHeight()));
}

void DoubleCompressorWindow::mouseUp(const juce::MouseEvent&)
{
    drag.end();
}

// ---------------------------------------------------------------------------------------------

CompressorViewContainer::CompressorViewContainer(ParameterUI* live, Parameter* threshold, Parameter* ratio,
                                                 std::string title_)
    : UIContainer(live, std::move(title_)), thresholdParameter(threshold), ratioParameter(ratio)
{
    window = new CompressorWindow();
    addAndMakeVisible(window);
    needsUpdate = true;
}

CompressorViewContainer::~CompressorViewContainer()
{
    delete window;
}

void CompressorViewContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    window->treeState = &state;
    // The buffer's five floats are threshold, slope, knee, level and gain in that order. Without
    // such a buffer the pointers stay null and the window's update returns at once.
    if (float* buffer = liveBuffer(state, parameter, 5))
    {
        window->liveThreshold = buffer;
        window->liveSlope = buffer + 1;
        window->liveKnee = buffer + 2;
        window->liveLevel = buffer + 3;
        window->liveGain = buffer + 4;
    }
    // Either can be null, in which case the window ignores presses and drags.
    window->thresholdParameter = hostOf(state, thresholdParameter);
    window->ratioParameter = hostOf(state, ratioParameter);
}

void CompressorViewContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    window->mainColor = colour;
}

void CompressorViewContainer::update()
{
    UIContainer::update();
    window->update();
}

void CompressorViewContainer::resized()
{
    UIContainer::resized();
    window->setBounds(contentBounds(*this));
}

// ---------------------------------------------------------------------------------------------

DoubleCompressorViewContainer::DoubleCompressorViewContainer(ParameterUI* live, Parameter* upper, Parameter* lower,
                                                             std::string title_)
    : UIContainer(live, std::move(title_)), aboveThreshold(upper), belowThreshold(lower)
{
    window = new DoubleCompressorWindow();
    // The window reads the container's own flag, so setCompressorViewState and
    // setCompressorViewMute reach peakBarExtent without a copy. The container deletes the window
    // in its destructor.
    window->peakViewState = &peakView;
    addAndMakeVisible(window);
    needsUpdate = true;
}

DoubleCompressorViewContainer::~DoubleCompressorViewContainer()
{
    delete window;
}

void DoubleCompressorViewContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    window->treeState = &state;
    window->aboveThresholdParameter = hostOf(state, aboveThreshold);
    window->belowThresholdParameter = hostOf(state, belowThreshold);
    peakLevel = liveBuffer(state, parameter, 1);
    // A buffer set earlier with setPeakBuffer is kept when the lookup fails.
    if (peakLevel != nullptr)
        window->peakBuffer = peakLevel;
}

void DoubleCompressorViewContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    window->mainColor = colour;
    window->repaint();
}

void DoubleCompressorViewContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    window->isGrey = grey;
    window->repaint();
}

void DoubleCompressorViewContainer::update()
{
    window->update();
}

void DoubleCompressorViewContainer::resized()
{
    UIContainer::resized();
    window->setBounds(contentBounds(*this));
}

void DoubleCompressorViewContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!isNewRightClick(event) || delegate == nullptr)
        return;
    std::vector<ControlParameter> records;
    // One record per threshold present, under its display name; with neither present the delegate
    // is not called.
    for (auto* threshold : { aboveThreshold, belowThreshold })
        if (threshold != nullptr)
            records.emplace_back(juce::String(convertStringForDisplay(threshold->name)), threshold);
    if (!records.empty())
        delegate->onRightClickOnControl(records);
}

void DoubleCompressorViewContainer::setAboveRatio(float ratio)
{
    // A ratio of 4 gives slope 0.25; the window shows it at its next update.
    if (ratio > 0.0f && std::isfinite(ratio))
        window->aboveSlope = 1.0f / ratio;
}

void DoubleCompressorViewContainer::setBelowRatio(float ratio)
{
    if (ratio > 0.0f && std::isfinite(ratio))
        window->belowSlope = 1.0f / ratio;
}

void DoubleCompressorViewContainer::setKneeValue(float kneeDb)
{
    window->knee = kneeDb;
}

void DoubleCompressorViewContainer::setPeakBuffer(float* buffer)
{
    window->peakBuffer = buffer;
}

void DoubleCompressorViewContainer::setBelowCompressorVisibility(bool visible)
{
    window->belowVisible = visible;
    // Applied at once through update rather than at the next poll.
    window->update();
}

void DoubleCompressorViewContainer::setCompressorViewState(bool state)
{
    // On shows the peak unless muted and clears the grey look.
    compressorState = state;
    computePeakViewState();
    setIsGrey(!state);
}

void DoubleCompressorViewContainer::setCompressorViewMute(bool mute)
{
    compressorMute = mute;
    computePeakViewState();
    // Mute affects only the peak bar; grey still follows compressorState.
    setIsGrey(!compressorState);
}

void DoubleCompressorViewContainer::computePeakViewState()
{
    peakView = compressorState && !compressorMute;
}

void DoubleCompressorViewContainer::computeGreyState()
{
    setIsGrey(!compressorState);
}
