#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The look of the editor's chrome: text buttons as rounded boxes outlined in their
    textColourOnId, toggles as pills with white text, Oswald Light for button and label texts.

    Colours come from the button being drawn:
    - TextButton::buttonColourId: the idle fill of text buttons and toggles;
    - TextButton::buttonOnColourId: the fill of a pressed text button and of a toggle that is on;
    - TextButton::textColourOnId: a text button's outline (darkened when disabled);
    - TextButton::textColourOffId: a toggle's outline, drawn unless it is transparent black.
    Stateless; owners hold an instance by value and detach it from their children before
    those go. [message thread]
*/
class PresetButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetButtonLookAndFeel() = default;

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                              bool highlighted, bool down) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;
    juce::Font getLabelFont(juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetButtonLookAndFeel)
};
