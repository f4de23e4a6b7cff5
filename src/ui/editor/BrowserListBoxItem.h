#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/BrowserItemButton.h"

class Preset;
class PresetObject;

/** What a browser row reports: its star was clicked. Implemented by the list model. */
class BrowserListBoxItemDelegate
{
public:
    virtual ~BrowserListBoxItemDelegate() = default;
    virtual void onPresetFav(Preset* preset) = 0;
};

/**
    One visible row of a browser list: the icon button at the left and the object's name beside
    it. The row takes no clicks itself (a click on the name reaches the list and selects the
    row); its star does. The list box reuses rows, so setObject runs often and only copies
    pointers and the favourite state. [message thread]
*/
class BrowserListBoxItem : public juce::Component
{
public:
    BrowserListBoxItem();
    ~BrowserListBoxItem() override;

    /** Null for a row beyond the list. */
    void setObject(PresetObject* newObject);
    /** A preset's star was clicked: its favourite flag follows the button, then the delegate
        hears of it. Nothing for a directory. */
    void updateToggleState(PresetObject* clicked, BrowserItemButton* source);

    void paint(juce::Graphics& g) override;
    void resized() override;

    /** Not owned: the model that made the row. */
    BrowserListBoxItemDelegate* delegate = nullptr;
    /** Not owned. */
    PresetObject* object = nullptr;
    BrowserItemButton button;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowserListBoxItem)
};
