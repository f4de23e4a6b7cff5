/*
 * Animates scrolling sine waves, one per delay line and channel, at 60 frames a second. The
 * setters and initCurves store the shape values (offset, width, depths, feedback, rate, line
 * count) as relaxed atomics. Each update advances the scroll by the rate times the elapsed time,
 * or by a step from an injected frameStep. paint builds all paths through wavePaths in one pass,
 * then strokes them in the same channel-then-line order so that each path gets the matching
 * colour. A click toggles the pause.
 */
#include "ui/views/MultiCurvesComponent.h"

#include <algorithm>
#include <cmath>

#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/Tolven.h"

namespace
{
/** Stores value unless it equals the stored one (NaN always stores). */
void storeChanged(std::atomic<float>& field, float value)
{
    if (value != field.load(std::memory_order_relaxed) || std::isnan(value))
        field.store(value, std::memory_order_relaxed);
}

/** The speed of the scroll, in points per millisecond, at a modulation rate. */
double pointsPerMillisecond(float rate)
{
    // Written with the negation so that NaN, zero and negative rates all give no movement.
    if (!(rate > 0.0f))
        return 0.0;
    // Rate 9 gives sqrt 9 / 30 x 0.4 = 0.04 per millisecond, so one second of running adds 40 to
    // the scroll.
    return std::sqrt(static_cast<double>(rate)) / 30.0 * 0.4;
}
} // namespace

MultiCurvesComponent::MultiCurvesComponent()
{
    for (const auto& colour : { Tolven::blue, Tolven::green, Tolven::orange, Tolven::red })
        colours.push_back({ colour, colour.darker(0.4f) });
    setOpaque(false);
    setFramesPerSecond(60);
}

void MultiCurvesComponent::initCurves(int delayLines, float newOffset, float newWidth, float newRightDepth,
                                      float newLeftDepth, bool newEqualDepth, float newFeedback, float newRate)
{
    delayLinesCount.store(delayLines, std::memory_order_relaxed);
    offset.store(newOffset, std::memory_order_relaxed);
    width.store(newWidth, std::memory_order_relaxed);
    rightDepth.store(newRightDepth, std::memory_order_relaxed);
    leftDepth.store(newLeftDepth, std::memory_order_relaxed);
    equalDepth.store(newEqualDepth, std::memory_order_relaxed);
    feedback.store(newFeedback, std::memory_order_relaxed);
    rate.store(newRate, std::memory_order_relaxed);
}

void MultiCurvesComponent::setWidth(float value) { storeChanged(width, value); }
void MultiCurvesComponent::setOffset(float value) { storeChanged(offset, value); }
void MultiCurvesComponent::setFeedback(float value) { storeChanged(feedback, value); }
void MultiCurvesComponent::setLeftDepth(float value) { storeChanged(leftDepth, value); }
void MultiCurvesComponent::setRightDepth(float value) { storeChanged(rightDepth, value); }
void MultiCurvesComponent::setRate(float value) { storeChanged(rate, value); }

void MultiCurvesComponent::setEqualDepth(bool value)
{
    if (value != equalDepth.load(std::memory_order_relaxed))
        equalDepth.store(value, std::memory_order_relaxed);
}

void MultiCurvesComponent::setDelayLinesCount(int value)
{
    if (value != delayLinesCount.load(std::memory_order_relaxed))
        delayLinesCount.store(value, std::memory_order_relaxed);
}

void MultiCurvesComponent::setFrameStep(FrameStep step)
{
    frameStep = std::move(step);
}

void MultiCurvesComponent::update()
{
    // An injected step replaces the real elapsed time.
    advance(frameStep ? frameStep() : static_cast<double>(getMillisecondsSinceLastUpdate()));
}

void MultiCurvesComponent::advance(double milliseconds)
{
    // Paused, zero, negative or non-finite steps leave the scroll unchanged.
    if (paused || !(milliseconds > 0.0) || !std::isfinite(milliseconds))
        return;
    // Kept within one period: after hours of running, the steps stay as even as in the
    // first minute.
    const double moved = static_cast<double>(scroll) + pointsPerMillisecond(rate.load()) * milliseconds;
    const double wrapped = std::fmod(moved, static_cast<double>(period()));
    scroll = static_cast<float>(wrapped);
    // Rounding the wrapped double to float can land exactly on the period; that case restarts at
    // 0.
    if (scroll >= period())
        scroll = 0.0f;
}

void MultiCurvesComponent::mouseDown(const juce::MouseEvent&)
{
    paused = !paused;
}

void MultiCurvesComponent::resized()
{
    // Integer division, so an odd height drops its half pixel from the midline.
    halfHeight = static_cast<float>(getHeight() / 2);
    xStep = static_cast<float>(getWidth()) / segments;
    // 4 pi across all segments draws two full sine periods across the width.
    phaseStep = 4.0f * pi / segments;
}

juce::Colour MultiCurvesComponent::backgroundColour() const
{
    // Brighter for shorter delays; kept within what the delay time's range gives, as a
    // negative amount is no brightening (and -1 would divide by zero).
    float amount = (30.0f - delayTime.load(std::memory_order_relaxed)) / 10.0f;
    // A delay time of 30 gives 0, 20 gives 1, and anything at or below 1 gives the 2.9 limit.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 2.9f);
    return Tolven::blue.darker(0.4f).brighter(amount).withAlpha(0.05f);
}

float MultiCurvesComponent::strokeWidth() const
{
    // Feedback 0 draws one line width; feedback 1 draws two.
    return (feedback.load(std::memory_order_relaxed) + 1.0f) * CommonLookAndFeel::getLineWidth(*this);
}

int MultiCurvesComponent::linesDrawn() const
{
    // Clamped to the palette's four pairs, so paint's colour index is always in range.
    return std::clamp(delayLinesCount.load(std::memory_order_relaxed), 0, static_cast<int>(colours.size()));
}

juce::Path MultiCurvesComponent::wavePath(int channel, int line, int lines, float depth) const
{
    const float phase0 = 2.0f * pi
                         * (-(width.load(std::memory_order_relaxed) * static_cast<float>(channel) * 0.5f)
                            - (offset.load(std::memory_order_relaxed) * static_cast<float>(line) * 0.5f)
                                  / static_cast<float>(lines));
    juce::Path path;
    // Starting and ending on the midline at both edges gives each path flat ends.
    path.startNewSubPath(0.0f, halfHeight);
    // Inclusive bound: segments + 1 points, the last at the right edge.
    for (int i = 0; static_cast<float>(i) <= segments; ++i)
    {
        const float angle = (static_cast<float>(i) - scroll) * phaseStep + phase0;
        path.lineTo(xStep * static_cast<float>(i), halfHeight + std::sin(angle) * halfHeight * depth);
    }
    path.lineTo(static_cast<float>(getWidth()), halfHeight);
    return path;
}

std::vector<juce::Path> MultiCurvesComponent::wavePaths() const
{
    std::vector<juce::Path> paths;
    const int lines = linesDrawn();
    if (lines <= 0)
        return paths;
    const float right = rightDepth.load(std::memory_order_relaxed);
    // With equal depth, the right depth drives both channels.
    const float left = equalDepth.load(std::memory_order_relaxed) ? right : leftDepth.load(std::memory_order_relaxed);
    // Channel 1 and the highest line come first; paint walks the same order to pick colours.
    for (int c = channels - 1; c >= 0; --c)
        for (int j = lines - 1; j >= 0; --j)
            paths.push_back(wavePath(c, j, lines, c == 1 ? right : left));
    return paths;
}

void MultiCurvesComponent::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour());

    // The line count is read once, by wavePaths: another thread may change it meanwhile.
    const auto paths = wavePaths();
    // Deriving the count from the paths keeps colour lookups matched to the paths actually built.
    const int lines = static_cast<int>(paths.size()) / channels;
    const juce::PathStrokeType stroke(strokeWidth());
    std::size_t index = 0;
    // Channel 1, the darker shade, is drawn first, so channel 0's lines lie on top.
    for (int c = channels - 1; c >= 0; --c)
        for (int j = lines - 1; j >= 0; --j)
        {
            g.setColour(colours[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)]);
            g.strokePath(paths[index++], stroke);
        }

    g.setColour(juce::Colours::white);
    g.drawRect(getLocalBounds(), static_cast<int>(CommonLookAndFeel::getLineWidth(*this)));
}
