#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetObject;

/**
    The icon at the left of a browser row: for a preset the favourite star (a click flips it),
    for a directory a picture of its kind (no clicks). [message thread]
*/
class BrowserItemButton : public juce::ToggleButton
{
public:
    BrowserItemButton();
    ~BrowserItemButton() override;

    void paint(juce::Graphics& g) override;

    /** Not owned; the row keeps it equal to its own object. Null for a row beyond the list. */
    PresetObject* object = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowserItemButton)
};
