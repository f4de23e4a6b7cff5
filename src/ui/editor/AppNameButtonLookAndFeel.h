#pragma once

#include "ui/editor/PresetButtonLookAndFeel.h"

/** The header's application-name button: the product name over its version, whatever the
    button's own text. [message thread] */
class AppNameButtonLookAndFeel : public PresetButtonLookAndFeel
{
public:
    AppNameButtonLookAndFeel() = default;

    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AppNameButtonLookAndFeel)
};
