#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

#include "ui/kit/Tolven.h"

class Parameter;

/**
    The base of the kit's look-and-feels and the holder of the editor's layout metrics.

    The metrics are process-wide: the editor sets them from its first height (initValues) and
    tells every resize (setCurrentWindowHeight); every control, view and overlay reads line
    widths, margins and font heights from here, so the whole interface scales with the window.
    Before the first initValues every static is 1. [message thread]
*/
class CommonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CommonLookAndFeel() = default;

    static void initValues(float windowHeight, bool hasKeyboard, bool hasPageSelector);
    static void setCurrentWindowHeight(float height);
    /** The current height over the initial one. */
    static float getCurrentRatio();

    static juce::Font getValueFont();
    static juce::Font getTitleFont();
    /** Never below 1, however small the window. */
    static float getLineWidth();
    static float getRectLineWidth();
    /** Never below 1, however small the window. */
    static float getHorizontalMargin();
    static float getVerticalMargin();
    static float getHeaderHeight();
    static float getPageSelectorHeight();
    static float getKeyboardHeight();

    /** The parameter's value text for value; empty without a parameter. */
    std::string updateValueText(float value);

    static float initialWindowHeight;
    static float currentWindowHeight;
    /** Share of the editor height left to the pages. */
    static float initialPluginRatio;
    static float initialLineWidth;
    static float initialFontHeight;
    static float initialMargin;
    static float initialHeaderHeight;
    static float initialPageSelectorHeight;
    static float initialKeyboardHeight;

    juce::Colour mainColor = Tolven::blue;
    /** Not owned; the parameter whose value texts this look shows. */
    Parameter* parameter = nullptr;
    bool isGrey = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CommonLookAndFeel)
};
