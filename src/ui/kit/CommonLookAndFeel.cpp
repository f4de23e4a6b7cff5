#include "ui/kit/CommonLookAndFeel.h"

#include <algorithm>

#include "dsp/parameters/Parameter.h"

float CommonLookAndFeel::initialWindowHeight = 1.0f;
float CommonLookAndFeel::currentWindowHeight = 1.0f;
float CommonLookAndFeel::initialPluginRatio = 1.0f;
float CommonLookAndFeel::initialLineWidth = 1.0f;
float CommonLookAndFeel::initialFontHeight = 1.0f;
float CommonLookAndFeel::initialMargin = 1.0f;
float CommonLookAndFeel::initialHeaderHeight = 1.0f;
float CommonLookAndFeel::initialPageSelectorHeight = 1.0f;
float CommonLookAndFeel::initialKeyboardHeight = 1.0f;

namespace
{
/** r x (initial x ratio) in single precision, at least 1. */
float scaledAtLeastOne(float initial)
{
    const float scaled = CommonLookAndFeel::getCurrentRatio() * (initial * CommonLookAndFeel::initialPluginRatio);
    return static_cast<float>(std::max(1.0, static_cast<double>(scaled)));
}
} // namespace

void CommonLookAndFeel::initValues(float windowHeight, bool hasKeyboard, bool hasPageSelector)
{
    const float a = windowHeight / 360.0f;
    initialWindowHeight = windowHeight;
    initialLineWidth = 1.5f * a;
    initialFontHeight = 20.0f * a;
    initialMargin = 2.2f * a;
    initialHeaderHeight = 35.0f * a;
    initialPageSelectorHeight = hasPageSelector ? 25.0f * a : 0.0f;
    initialKeyboardHeight = hasKeyboard ? 50.0f * a : 0.0f;
    initialPluginRatio = (windowHeight - initialHeaderHeight - initialPageSelectorHeight - initialKeyboardHeight)
                         / windowHeight;
}

void CommonLookAndFeel::setCurrentWindowHeight(float height)
{
    currentWindowHeight = height;
}

float CommonLookAndFeel::getCurrentRatio()
{
    return currentWindowHeight / initialWindowHeight;
}

juce::Font CommonLookAndFeel::getValueFont()
{
    return Tolven::getFontLight().withHeight(getCurrentRatio() * (initialFontHeight * initialPluginRatio));
}

juce::Font CommonLookAndFeel::getTitleFont()
{
    auto font = getValueFont();
    return font.withHeight(font.getHeight() * 1.5f);
}

float CommonLookAndFeel::getLineWidth()
{
    return scaledAtLeastOne(initialLineWidth);
}

float CommonLookAndFeel::getRectLineWidth()
{
    return 0.5f * getLineWidth();
}

float CommonLookAndFeel::getHorizontalMargin()
{
    return scaledAtLeastOne(initialMargin);
}

float CommonLookAndFeel::getVerticalMargin()
{
    return 2.0f * getHorizontalMargin();
}

float CommonLookAndFeel::getHeaderHeight()
{
    return getCurrentRatio() * initialHeaderHeight;
}

float CommonLookAndFeel::getPageSelectorHeight()
{
    return getCurrentRatio() * initialPageSelectorHeight;
}

float CommonLookAndFeel::getKeyboardHeight()
{
    return getCurrentRatio() * initialKeyboardHeight;
}

std::string CommonLookAndFeel::updateValueText(float value)
{
    return parameter != nullptr ? parameter->stringFromValue(value) : std::string();
}
