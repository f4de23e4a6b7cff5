/*
 * Hosts the animated modulation display in a frame without a title row and repaints the frame once
 * per new delay time. setDelayTime may run on any thread: it only stores the value into the
 * display's atomic and raises a flag, which update() on the message thread takes and turns into a
 * single repaint.
 */
#include "ui/views/MultiOscilloscopeContainer.h"

#include <cmath>
#include <utility>

#include "dsp/parameters/ParameterUI.h"

MultiOscilloscopeContainer::MultiOscilloscopeContainer(ParameterUI* parameter_, std::string title_)
    : UIContainer(parameter_, std::move(title_))
{
    curvesComponent = new MultiCurvesComponent();
    needsUpdate = true;
    addAndMakeVisible(curvesComponent);
}

MultiOscilloscopeContainer::~MultiOscilloscopeContainer()
{
    delete curvesComponent;
    curvesComponent = nullptr;
}

void MultiOscilloscopeContainer::resized()
{
    // No title row: the display takes the whole area inside the margins.
    const float left = getLeftMargin();
    const float right = getRightMargin();
    const float top = getTopMargin();
    const float bottom = getBottomMargin();
    curvesComponent->setBounds(static_cast<int>(left), static_cast<int>(top),
                               static_cast<int>(static_cast<float>(getWidth()) - (left + right)),
                               static_cast<int>(static_cast<float>(getHeight()) - (top + bottom)));
}

void MultiOscilloscopeContainer::update()
{
    // The exchange reads and clears the flag in one step, so a store that lands between the read
    // and a separate reset is not lost; several stores before one tick still give one repaint.
    if (dirty.exchange(false, std::memory_order_acq_rel))
        repaint();
}

void MultiOscilloscopeContainer::setDelayTime(float milliseconds)
{
    auto& stored = curvesComponent->delayTime;
    if (milliseconds != stored.load(std::memory_order_relaxed) || std::isnan(milliseconds))
    {
        // Relaxed suffices for the value because the release store of the flag after it publishes
        // it to the acquire exchange in update().
        stored.store(milliseconds, std::memory_order_relaxed);
        dirty.store(true, std::memory_order_release);
    }
}
