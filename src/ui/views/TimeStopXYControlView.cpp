/*
 * Draws the time-stop pad on top of the base XY view and drives its trigger parameter. A press
 * raises the trigger to 1. A release lowers it, returns the drawn position to the corner and ends
 * the edit. update repaints when the base asks for it and on every tick while holding, and counts
 * those ticks into pulseCount. paint layers the base view, a pulsing overlay, a centre square and
 * the time text. When the trigger is exactly 1 it adds a curve gauge, and last a stopwatch icon
 * clipped to a pie that grows with speed.
 */
#include "ui/views/TimeStopXYControlView.h"

#include <cmath>

#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/Tolven.h"

namespace
{
/** A circle of four cubic segments, from its top point clockwise. */
void addCircle(juce::Path& path, float cx, float cy, float r)
{
    // 0.5523 is the usual handle length for approximating a quarter circle with one cubic Bézier.
    const float k = 0.5523f * r;
    path.startNewSubPath(cx, cy - r);
    path.cubicTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    path.cubicTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    path.cubicTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    path.cubicTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    path.closeSubPath();
}
} // namespace

TimeStopXYControlView::TimeStopXYControlView()
{
    drawCursor = false;
    timeLabel = new juce::Label();
    holdingLabel = new juce::Label();
    for (auto* label : { timeLabel, holdingLabel })
    {
        label->setJustificationType(juce::Justification::centredLeft);
        label->setColour(juce::Label::textColourId, juce::Colours::white);
        // The texts lie over the pad: a press on them still belongs to the pad.
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(label);
    }
}

TimeStopXYControlView::~TimeStopXYControlView()
{
    delete timeLabel;
    delete holdingLabel;
}

juce::String TimeStopXYControlView::timeText(float y)
{
    // For example, y = 0 gives "50ms", y = 1 gives "2000ms" and y = 0.5 gives "1025ms". The int
    // cast truncates.
    return juce::String(static_cast<int>(y * 1950.0f + 50.0f)) + "ms";
}

float TimeStopXYControlView::triggerValue() const
{
    if (triggerHostParameter == nullptr)
        return 0.0f;
    return triggerHostParameter->convertFrom0to1(triggerHostParameter->getValue());
}

void TimeStopXYControlView::setTrigger(float value)
{
    // The value is written in the parameter's plain units, so 1 and 0 are the trigger's own
    // values.
    edit.writePlain(triggerHostParameter, value);
}

void TimeStopXYControlView::mouseDown(const juce::MouseEvent& event)
{
    // The base handles the press first; only a left press then raises the trigger.
    XYControlView::mouseDown(event);
    if (!event.mods.isRightButtonDown())
        setTrigger(1.0f);
}

void TimeStopXYControlView::mouseUp(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
    {
        setTrigger(0.0f);
        // Only the display returns: the parameters keep what the drag wrote.
        x = 0.0f;
        y = 0.0f;
        repaint();
    }
    // These run for any button, so a right press still clears the drag state and closes the edit.
    isDragging = false;
    edit.end();
}

void TimeStopXYControlView::update()
{
    // pulseCount rises only on ticks that repaint, so while holding it counts frames of the pulse.
    if (takeRepaintRequest() || triggerHolding)
    {
        repaint();
        ++pulseCount;
    }
}

void TimeStopXYControlView::setSpeed(float newSpeed)
{
    speed = newSpeed;
    repaint();
}

void TimeStopXYControlView::setIsTriggerHolding(bool holding)
{
    triggerHolding = holding;
    // The pulse restarts at its brightest point, where cos(0) = 1.
    pulseCount = 0;
    holdingLabel->setText(holding ? "HOLDING..." : "", juce::dontSendNotification);
    repaint();
}

void TimeStopXYControlView::resized()
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Clearing the icon makes paint rebuild it at the new size.
    iconPath.clear();
    // The box is 10% of the height and 16% of the width. The two labels sit stacked, each two
    // boxes wide, just above the bottom margin.
    boxHeight = 0.1f * h;
    boxWidth = 0.16f * w;
    margin = 0.015f * w;
    timeLabel->setBounds(0, static_cast<int>(h - 2.0f * boxHeight - margin), static_cast<int>(2.0f * boxWidth),
                         static_cast<int>(boxHeight));
    holdingLabel->setBounds(0, static_cast<int>(h - boxHeight - margin), static_cast<int>(2.0f * boxWidth),
                            static_cast<int>(boxHeight));
    timeLabel->setFont(Tolven::getFontLight().withHeight(0.7f * boxHeight));
    holdingLabel->setFont(Tolven::getFontLight().withHeight(0.8f * boxHeight));
}

juce::Path TimeStopXYControlView::speedIcon()
{
    // A stopwatch: a ring with a crown, and a hand from the centre; even-odd filling leaves
    // the face open.
    juce::Path icon;
    icon.setUsingNonZeroWinding(false);
    addCircle(icon, 49.8f, 57.0f, 36.73f);
    addCircle(icon, 49.8f, 57.0f, 29.0f);
    icon.startNewSubPath(44.0f, 8.0f);
    icon.cubicTo(46.0f, 6.5f, 53.6f, 6.5f, 55.6f, 8.0f);
    icon.lineTo(55.6f, 14.0f);
    icon.cubicTo(53.6f, 15.0f, 46.0f, 15.0f, 44.0f, 14.0f);
    icon.closeSubPath();
    icon.startNewSubPath(47.3f, 57.0f);
    icon.cubicTo(47.3f, 50.0f, 48.0f, 40.0f, 49.8f, 34.0f);
    icon.cubicTo(51.6f, 40.0f, 52.3f, 50.0f, 52.3f, 57.0f);
    icon.cubicTo(52.3f, 60.3f, 47.3f, 60.3f, 47.3f, 57.0f);
    icon.closeSubPath();
    return icon;
}

void TimeStopXYControlView::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float lineWidth = CommonLookAndFeel::getLineWidth(*this);
    const float trigger = triggerValue();

    XYControlView::paint(g);

    // The alpha swings between 0.2 and 0.6. At pulseCount 0 it is (1 + 1) * 0.2 + 0.2 = 0.6, and
    // one full swing takes about 2π / 0.4 ≈ 16 ticks.
    const float pulse = triggerHolding
                            ? (std::cos(0.4f * static_cast<float>(pulseCount)) + 1.0f) * 0.2f + 0.2f
                            : 0.0f;
    g.setColour(juce::Colours::white.withAlpha(pulse));
    g.fillRect(0.0f, 0.0f, w, h);

    // The square grows slightly, from h/3.6 to h/3.4, while the trigger is not 0.
    const float side = trigger != 0.0f ? h / 3.4f : h / 3.6f;
    g.setColour(juce::Colours::white.withAlpha(isGrey ? 0.4f : 1.0f));
    g.fillRoundedRectangle(0.5f * (w - side), 0.5f * (h - side), side, side, 0.1f * side);

    // The text is set during painting and cleared whenever the trigger is 0.
    timeLabel->setText(trigger != 0.0f ? timeText(y.load(std::memory_order_relaxed)) : juce::String(),
                       juce::dontSendNotification);
    if (trigger == 1.0f)
    {
        const float px = x.load(std::memory_order_relaxed);
        // x in 0..1 maps to k in -4..4, which sets the curve's exponent. x = 0.5 gives e = 1, a
        // straight line. x = 1 gives e = 1 / 2.2 ≈ 0.45, and x = 0 gives e = 5.
        const float k = (2.0f * px - 1.0f) * 4.0f;
        const float e = k > 0.0f ? 1.0f / (0.3f * k + 1.0f) : 1.0f - k;
        juce::Path indicator;
        // The box is traced first. The 41 samples then run from its top-left corner (t = 0) to its
        // bottom-right corner (t = 1).
        indicator.startNewSubPath(margin, h - margin);
        indicator.lineTo(boxWidth + margin, h - margin);
        indicator.lineTo(boxWidth + margin, h - boxHeight - margin);
        indicator.lineTo(margin, h - boxHeight - margin);
        indicator.lineTo(margin, h - margin);
        for (int i = 0; i <= 40; ++i)
        {
            const float t = static_cast<float>(i) / 40.0f;
            indicator.lineTo(margin + boxWidth * t, h - boxHeight - margin + boxHeight * std::pow(t, e));
        }
        g.setColour(juce::Colours::white);
        g.strokePath(indicator, juce::PathStrokeType(1.5f * lineWidth, juce::PathStrokeType::curved,
                                                     juce::PathStrokeType::rounded));
    }

    // The icon is built once per size and cached. The 0.01 h scale maps its 100-unit design square
    // to h × h, and the translation centres it horizontally.
    if (iconPath.isEmpty())
    {
        iconPath = speedIcon();
        iconPath.applyTransform(juce::AffineTransform::scale(0.01f * h).translated(0.5f * (w - h), 0.0f));
    }
    // The saved state restores the clip after the icon is filled, at the end of the scope.
    juce::Graphics::ScopedSaveState state(g);
    juce::Path pie;
    const float cx = static_cast<float>(getWidth() / 2);
    const float cy = static_cast<float>(getHeight() / 2);
    // A non-finite speed draws no gauge. The pie starts at 12 o'clock and sweeps clockwise, so
    // 0.25 shows the icon's first quarter.
    const float turn = std::isfinite(speed) ? speed : 0.0f;
    pie.addPieSegment(cx - 0.5f * w, cy - 0.5f * h, w, h, 0.0f, turn * juce::MathConstants<float>::twoPi, 0.0f);
    g.reduceClipRegion(pie);
    g.setColour(mainColor.withAlpha(isGrey ? 0.4f : 1.0f));
    g.fillPath(iconPath);
}
