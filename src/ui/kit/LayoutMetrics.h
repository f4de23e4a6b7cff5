#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The layout metrics of one editor, scaled from its height: line widths, margins, font
    heights and the heights of the header, page-selector and keyboard strips.

    Each editor owns its own (see LayoutMetricsOwner), set once from the height its metrics
    scale from (initValues) and told every new window height (setCurrentWindowHeight); so two
    editors open at once each draw at their own size. Until initValues every value is 1
    (ratio 1, line width 1, font height 1): the metrics of a component outside any editor.
    [message thread]
*/
class LayoutMetrics
{
public:
    LayoutMetrics() = default;

    /** The metrics of a component outside any editor: every value 1. */
    static const LayoutMetrics& defaults();

    void initValues(float windowHeight, bool hasKeyboard, bool hasPageSelector);
    void setCurrentWindowHeight(float height);
    /** The current height over the initial one. */
    float getCurrentRatio() const;

    juce::Font getValueFont() const;
    juce::Font getTitleFont() const;
    /** Never below 1, however small the window. */
    float getLineWidth() const;
    float getRectLineWidth() const;
    /** Never below 1, however small the window. */
    float getHorizontalMargin() const;
    float getVerticalMargin() const;
    float getHeaderHeight() const;
    float getPageSelectorHeight() const;
    float getKeyboardHeight() const;

    float initialWindowHeight = 1.0f;
    float currentWindowHeight = 1.0f;
    /** Share of the editor height left to the pages. */
    float initialPluginRatio = 1.0f;
    float initialLineWidth = 1.0f;
    float initialFontHeight = 1.0f;
    float initialMargin = 1.0f;
    float initialHeaderHeight = 1.0f;
    float initialPageSelectorHeight = 1.0f;
    float initialKeyboardHeight = 1.0f;

private:
    /** r x (initial x ratio) in single precision, at least 1. */
    float scaledAtLeastOne(float initial) const;
};
