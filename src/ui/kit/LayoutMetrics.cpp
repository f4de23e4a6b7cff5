/*
 * Derives every size in an editor from one scale factor. initValues fixes the base sizes as
 * multiples of windowHeight / 360 and records the share of the height left to the pages. Each
 * getter multiplies a base size by the current-to-initial height ratio; fonts, line widths and
 * margins are also multiplied by that page share.
 */
#include "ui/kit/LayoutMetrics.h"

#include <algorithm>

#include "ui/kit/Tolven.h"

const LayoutMetrics& LayoutMetrics::defaults()
{
    static const LayoutMetrics metrics;
    return metrics;
}

float LayoutMetrics::scaledAtLeastOne(float initial) const
{
    // With a 720-high window, keyboard and page selector: a = 2, strips 70 + 50 + 100, share 500 /
    // 720 ≈ 0.694, and line width 3 × 0.694 ≈ 2.08. At half height this drops to about 1.04.
    const float scaled = getCurrentRatio() * (initial * initialPluginRatio);
    return static_cast<float>(std::max(1.0, static_cast<double>(scaled)));
}

void LayoutMetrics::initValues(float windowHeight, bool hasKeyboard, bool hasPageSelector)
{
    // Base sizes are given for a 360-high window and scaled by a.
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

void LayoutMetrics::setCurrentWindowHeight(float height)
{
    currentWindowHeight = height;
}

float LayoutMetrics::getCurrentRatio() const
{
    // Both heights start at 1, so the ratio is 1 until set.
    return currentWindowHeight / initialWindowHeight;
}

juce::Font LayoutMetrics::getValueFont() const
{
    return Tolven::getFontLight().withHeight(getCurrentRatio() * (initialFontHeight * initialPluginRatio));
}

juce::Font LayoutMetrics::getTitleFont() const
{
    auto font = getValueFont();
    return font.withHeight(font.getHeight() * 1.5f);
}

float LayoutMetrics::getLineWidth() const
{
    return scaledAtLeastOne(initialLineWidth);
}

float LayoutMetrics::getRectLineWidth() const
{
    return 0.5f * getLineWidth();
}

float LayoutMetrics::getHorizontalMargin() const
{
    return scaledAtLeastOne(initialMargin);
}

float LayoutMetrics::getVerticalMargin() const
{
    return 2.0f * getHorizontalMargin();
}

float LayoutMetrics::getHeaderHeight() const
{
    // Strip heights skip the page share, since the strips lie outside the pages.
    return getCurrentRatio() * initialHeaderHeight;
}

float LayoutMetrics::getPageSelectorHeight() const
{
    return getCurrentRatio() * initialPageSelectorHeight;
}

float LayoutMetrics::getKeyboardHeight() const
{
    return getCurrentRatio() * initialKeyboardHeight;
}
