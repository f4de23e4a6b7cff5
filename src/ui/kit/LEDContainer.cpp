/*
 * Draws a column of LEDs whose brightness follows a kernel buffer. LEDContainer::attach hands the
 * view the buffer pointer and length. Each tick, update reads the floats atomically and either
 * copies them (direct mode) or takes triggers and fades them (trigger mode), repainting only on
 * change. paint then turns brightness into alpha.
 */
#include "ui/kit/LEDContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/ParameterUI.h"
#include "ui/kit/KernelBuffer.h"

LEDView::LEDView()
{
    setLEDCount(1);
}

void LEDView::setLEDCount(int count)
{
    ledCount = std::max(0, count);
    // Resizing resets every LED to 0 brightness.
    brightness.assign(static_cast<std::size_t>(ledCount), 0.0f);
}

void LEDView::update()
{
    if (values == nullptr)
        return;
    bool changed = false;
    // LEDs past the buffer's length are never touched and keep brightness 0.
    const int count = std::min(ledCount, valueCount);
    for (int i = 0; i < count; ++i)
    {
        float* value = values + i;
        float& b = brightness[static_cast<std::size_t>(i)];
        const float v = LiveValues::load(value);
        if (trigMode)
        {
            // A dark LED with no pending trigger needs no work this tick.
            if (!(b > 0.0f) && !(v > 0.0f))
                continue;
            // A trigger written after this read stays in the buffer for the next tick.
            if (v > 0.0f && LiveValues::replace(value, v, 0.0f))
                b = v;
            else
            {
                const double previous = b;
                // The fade runs from 1 to 0.88, then 0.52, then is clamped to 0, so a trigger
                // fades out over three ticks. When replace fails because a newer trigger arrived,
                // this branch fades once and the next tick takes that trigger.
                b = static_cast<float>(std::max(0.0, previous - 0.6 * (1.2 - std::pow(previous, 4.0))));
            }
            changed = true;
        }
        else if (v != b)
        {
            b = v;
            changed = true;
        }
    }
    if (changed)
        repaint();
}

void LEDView::paint(juce::Graphics& g)
{
    if (ledCount < 1)
        return;
    const float w = static_cast<float>(getWidth());
    const float cell = static_cast<float>(getHeight()) / static_cast<float>(ledCount);
    // Diameter is the smaller of the row height and 0.6 of the width; at 40 by 100 with 4 LEDs,
    // cell is 25 and d is min(25, 24) = 24.
    const float d = std::min(cell, 0.6f * w);
    for (int i = 0; i < ledCount; ++i)
    {
        const float b = brightness[static_cast<std::size_t>(i)];
        // Brightness 0 gives alpha 0.4 and 1 gives 1.0. A NaN, which direct mode copies unchanged,
        // is drawn at the resting 0.4.
        const float alpha = std::isnan(b) ? 0.4f : std::clamp(0.6f * b + 0.4f, 0.0f, 1.0f);
        g.setColour(mainColor.withAlpha(alpha));
        g.fillEllipse((w - d) / 2.0f, static_cast<float>(i) * cell + (cell - d) / 2.0f, d, d);
    }
}

LEDContainer::LEDContainer(ParameterUI* source, std::string title_) : UIContainer(source, std::move(title_))
{
    view = new LEDView();
    // Set so the editor tick calls update, which polls the buffer.
    needsUpdate = true;
    addAndMakeVisible(view);
}

LEDContainer::~LEDContainer()
{
    delete view;
}

void LEDContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    // An empty KernelBuffer leaves values null, so update returns at once.
    const auto buffer = KernelBuffer::of(state, parameter);
    view->values = buffer.data;
    view->valueCount = buffer.size;
}

void LEDContainer::update()
{
    view->update();
}

void LEDContainer::resized()
{
    UIContainer::resized();
    view->setBounds(getContentBounds());
}

void LEDContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    view->mainColor = colour;
    view->repaint();
}

void LEDContainer::setLEDCount(int count)
{
    view->setLEDCount(count);
    view->repaint();
}

void LEDContainer::setTrigMode(bool trigger)
{
    view->trigMode = trigger;
}
