/*
 * Draws level bars from up to two floats in a kernel buffer that attach hands to the view. Each
 * tick, update reads the floats atomically and repaints only when a level or the stereo flag
 * changed, or while waiting. paint draws a track for every bar and then fills it by levelFraction
 * in the chosen orientation. The container's setters mostly just set view flags, which show at the
 * next repaint.
 */
#include "ui/kit/PeakMeterContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/KernelBuffer.h"

float PeakMeterView::levelAt(int channel) const
{
    // A NaN stands for a missing float, and paint leaves that bar empty.
    if (levels == nullptr || channel >= levelCount)
        return std::nanf("");
    return LiveValues::load(levels + channel);
}

void PeakMeterView::update()
{
    // Switching between mono and stereo changes the bar count, so it forces a repaint.
    bool changed = isStereo != lastIsStereo;
    lastIsStereo = isStereo;
    const int channels = isStereo ? 2 : 1;
    for (int i = 0; i < channels && i < levelCount && levels != nullptr; ++i)
    {
        const float level = levelAt(i);
        // lastLevels starts at -1, so the first real level read also counts as a change.
        if (level != lastLevels[i]) // a NaN never equals: it counts as a change
        {
            lastLevels[i] = level;
            changed = true;
        }
    }
    if (changed || isWaiting)
    {
        repaint();
        // Waiting repaints on every tick, and pulseCount drives the pulsing track colour.
        ++pulseCount;
    }
}

float PeakMeterView::levelFraction(float value) const
{
    if (std::isnan(value))
        return 0.0f;
    if (isDecibel)
    {
        // Example: 46.67 gives 1.5 * (26.67 / -80 + 1) = 1.0. 73.33 gives 0.5, 100 gives 0, and 20
        // gives 1.5, which is clamped to 1.
        const double o = 1.5 * ((static_cast<double>(value) - 20.0) / -80.0 + 1.0);
        return static_cast<float>(std::clamp(o, 0.0, 1.0));
    }
    return std::clamp(value, isSymmetric ? -1.0f : 0.0f, 1.0f);
}

void PeakMeterView::paint(juce::Graphics& g)
{
    const int n = isStereo ? 2 : 1;
    const int w = getWidth();
    const float h = static_cast<float>(getHeight());
    const float lw = CommonLookAndFeel::getLineWidth(*this);
    // A vertical meter with forceAdapt uses only the middle 60 percent of the width.
    const int barsWidth = !isHorizontal && forceAdapt ? static_cast<int>(0.6f * static_cast<float>(w)) : w;
    const float gap = 2.0f * lw;
    // Example: width 100, line width 1, stereo and adapted: barsWidth 60, gap 2, each bar 29, at x
    // 20 and 51.
    const float bar = (static_cast<float>(barsWidth) - static_cast<float>(n - 1) * gap) / static_cast<float>(n);
    const juce::Colour colour = mainColor.withAlpha(isGrey ? 0.4f : 1.0f);

    for (int i = 0; i < n; ++i)
    {
        const float x = static_cast<float>((w - barsWidth) / 2) + static_cast<float>(i) * (gap + bar);
        // The alpha follows the cosine of pulseCount between 0.2 and 0.6, starting at 0.6.
        if (isWaiting)
            g.setColour(juce::Colours::white.withAlpha(
                static_cast<float>((std::cos(0.016 * pulseCount) + 1.0) * 0.2 + 0.2)));
        else
            g.setColour(mainColor.withAlpha(0.15f));
        g.fillRect(x, 0.0f, bar, h);

        // Without the kernel's value the bar stays empty.
        const float m = levelAt(i);
        if (std::isnan(m))
            continue;
        const float o = levelFraction(m);
        g.setColour(colour);
        // Horizontal bars fill from the left. Symmetric ones fill up from the middle for positive
        // levels and down for negative ones. isUp fills from row o * h to the bottom, and the
        // default fills from the top down to o * h.
        if (isHorizontal)
            g.fillRect(x, 0.0f, bar * o, h);
        else if (isSymmetric)
        {
            const float middle = h / 2.0f;
            if (o > 0.0f)
                g.fillRect(x, middle - middle * o, bar, middle * o);
            else if (o < 0.0f)
                g.fillRect(x, middle, bar, middle * -o);
        }
        else if (isUp)
            g.fillRect(x, o * h, bar, h * (1.0f - o));
        else
            g.fillRect(x, 0.0f, bar, o * h);
    }
}

PeakMeterContainer::PeakMeterContainer(ParameterUI* source, std::string title_)
    : UIContainer(source, std::move(title_))
{
    view = new PeakMeterView();
    needsUpdate = true;
    addAndMakeVisible(view);
}

PeakMeterContainer::~PeakMeterContainer()
{
    delete view;
}

void PeakMeterContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    // The view keeps the pointer and count as given; without a buffer, levels stays null and every
    // bar stays empty.
    const auto buffer = KernelBuffer::of(state, parameter);
    view->levels = buffer.data;
    view->levelCount = buffer.size;
}

void PeakMeterContainer::update()
{
    view->update();
}

void PeakMeterContainer::resized()
{
    UIContainer::resized();
    view->setBounds(getContentBounds());
}

void PeakMeterContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    view->mainColor = colour;
    view->repaint();
}

void PeakMeterContainer::setIsWaiting(bool waiting)
{
    view->isWaiting = waiting;
    // Restarting the count starts the pulse at its brightest.
    view->pulseCount = 0;
}

void PeakMeterContainer::setIsStereo(bool stereo)
{
    // No repaint here; the next update sees the flag differ from lastIsStereo and repaints.
    view->isStereo = stereo;
}

void PeakMeterContainer::setForceAdapt(bool adapt)
{
    view->forceAdapt = adapt;
}

void PeakMeterContainer::setIsSymmetric(bool symmetric)
{
    view->isSymmetric = symmetric;
}

void PeakMeterContainer::setIsDecibel(bool decibel)
{
    view->isDecibel = decibel;
}

void PeakMeterContainer::setIsUp(bool up)
{
    view->isUp = up;
}

void PeakMeterContainer::setIsHorizontal(bool horizontal)
{
    view->isHorizontal = horizontal;
}
