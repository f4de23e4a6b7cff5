#include "ui/kit/KnobContainer.h"

#include <algorithm>
#include <utility>

#include "dsp/kernel/LiveValues.h"
#include "dsp/parameters/ParameterUI.h"

KnobContainer::KnobContainer(Parameter* parameter_, std::string title_, bool reversed,
                             std::vector<std::string> valueStrings)
    : SliderContainer(parameter_, std::move(title_), reversed, std::move(valueStrings))
{
    slider->setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
}

KnobContainer::KnobContainer(Parameter* parameter_, ParameterUI* activity, std::string title_, bool reversed,
                             std::vector<std::string> valueStrings)
    : KnobContainer(parameter_, std::move(title_), reversed, std::move(valueStrings))
{
    activityParameter = activity;
}

KnobContainer::KnobContainer(std::string title_) : SliderContainer(std::move(title_))
{
    slider->setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
}

void KnobContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    SliderContainer::attach(state);
    if (activityParameter == nullptr)
        return;
    activityValue = liveBuffer(activityParameter->id);
    if (activityValue != nullptr)
        needsUpdate = true;
}

void KnobContainer::update()
{
    SliderContainer::update();
    if (activityValue == nullptr)
        return;

    float live = LiveValues::load(activityValue);
    if (!(activityLevel > 0.0f) && !(live > 0.0f))
        return;

    if (live > 0.0f)
    {
        // Takes the event. When the kernel wrote a newer one since the load, it stays in the
        // buffer and is taken at the next tick.
        activityLevel = live;
        LiveValues::replace(activityValue, live, 0.0f);
    }
    else
    {
        // From 1: 0.96, 0.8899, 0.7753, 0.6075, 0.3948, 0.1596, then the step gives -0.0802,
        // which the live value (0 once the event is taken) lifts to 0: the dot rests at alpha
        // 0.4, as before the first event, and the check above stops the refresh.
        activityLevel = activityLevel - 0.2f * (1.2f - activityLevel * activityLevel * activityLevel * activityLevel);
        activityLevel = std::max(live, activityLevel);
    }
    repaint();
}

void KnobContainer::paint(juce::Graphics& g)
{
    SliderContainer::paint(g);
    if (activityValue == nullptr)
        return;

    const auto bounds = slider->getBounds();
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();
    const float r = static_cast<float>(std::min(h / 2, w / 2)) - CommonLookAndFeel::getVerticalMargin(*this);
    const float d = 0.24f * r;
    g.setColour(mainColor.withAlpha(juce::jlimit(0.0f, 1.0f, 0.4f + 0.6f * activityLevel)));
    // Touches the top and right sides of the ring's bounding square.
    g.fillEllipse(static_cast<float>(bounds.getX() + w / 2) + r - d, static_cast<float>(bounds.getY() + h / 2) - r, d, d);
}
