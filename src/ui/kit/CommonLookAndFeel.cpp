/*
 * Finds the layout metrics that apply to a component and hands out single values from them.
 * getMetrics walks from the component itself up through its parents and returns the first
 * LayoutMetricsOwner's metrics by reference, so the reference lives as long as that owner. When
 * none is found it returns the shared defaults.
 */
#include "ui/kit/CommonLookAndFeel.h"

#include "dsp/parameters/Parameter.h"
#include "ui/kit/LayoutMetricsOwner.h"

const LayoutMetrics& CommonLookAndFeel::getMetrics(const juce::Component& component)
{
    for (const auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (const auto* owner = dynamic_cast<const LayoutMetricsOwner*>(c))
            return owner->getLayoutMetrics();
    return LayoutMetrics::defaults();
}

juce::Font CommonLookAndFeel::getValueFont(const juce::Component& component)
{
    return getMetrics(component).getValueFont();
}

juce::Font CommonLookAndFeel::getTitleFont(const juce::Component& component)
{
    return getMetrics(component).getTitleFont();
}

float CommonLookAndFeel::getLineWidth(const juce::Component& component)
{
    return getMetrics(component).getLineWidth();
}

float CommonLookAndFeel::getRectLineWidth(const juce::Component& component)
{
    return getMetrics(component).getRectLineWidth();
}

float CommonLookAndFeel::getHorizontalMargin(const juce::Component& component)
{
    return getMetrics(component).getHorizontalMargin();
}

float CommonLookAndFeel::getVerticalMargin(const juce::Component& component)
{
    return getMetrics(component).getVerticalMargin();
}

std::string CommonLookAndFeel::updateValueText(float value)
{
    // Formatting is left entirely to the parameter; without one the text is empty.
    return parameter != nullptr ? parameter->stringFromValue(value) : std::string();
}
