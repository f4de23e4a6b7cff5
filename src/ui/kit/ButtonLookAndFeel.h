#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/kit/CommonLookAndFeel.h"

/**
    The drawing of the kit's buttons: text buttons are pills; toggle buttons are boxes,
    outlined when off and filled when on, with the state text ("ON", "OFF" or the button's
    own text), or in icon mode a small vector icon named by the button's text, a power symbol
    or a record symbol.

    Held by value in each control that uses it, which sets its fields directly. [message thread]
*/
class ButtonLookAndFeel : public CommonLookAndFeel
{
public:
    ButtonLookAndFeel() = default;

    /** A pill in the main colour (brighter when highlighted, white while down); the
        framework's colour argument is ignored. */
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool highlighted, bool down) override;
    /** The value font; with bigText 0.9 x the button's height. */
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

    /** The text a toggle shows (outside icon mode): its own text, else onText or offText by
        its state, cut to maxTextCharacterCount characters when that is positive. */
    juce::String getToggleText(const juce::Button& button) const;

    juce::String onText { "ON" };
    juce::String offText { "OFF" };
    bool useCustomColors = false;
    /** Text when on, text when off, fill when on, fill when off (and the off gradient). */
    juce::Colour customColors[4] { juce::Colours::black, juce::Colours::black, juce::Colours::black,
                                   juce::Colours::black };
    /** The toggle box is a centred square. */
    bool forceSquare = false;
    /** Power-symbol mode. */
    bool isStateButton = false;
    /** Record-symbol mode. */
    bool isRecordButton = false;
    /** Icon mode: the button's text names an icon. */
    bool isWaveform = false;
    /** An off toggle box is outlined. */
    bool drawOutline = true;
    /** An off toggle box is filled with a faint vertical gradient. */
    bool drawGradient = false;
    bool bigText = false;
    /** A toggle's text is cut to this many characters when positive. */
    int maxTextCharacterCount = -1;

private:
    /** The icon named by text in the frame of a bw x bh box measured from the button's origin;
        dots and arrow heads are filled at once, the lines returned to be stroked. */
    juce::Path buildIcon(juce::Graphics& g, const juce::Button& button, const juce::String& text, float bw,
                         float bh) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ButtonLookAndFeel)
};
