#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "ui/kit/ButtonLookAndFeel.h"

class PageSelectorDelegate;

/** The row of radio buttons that chooses the page when a product has more than one; a click
    reports the button's position to the delegate. [message thread] */
class PageSelector : public juce::Component
{
public:
    explicit PageSelector(PageSelectorDelegate* delegate);
    ~PageSelector() override;

    /** One button per name (replacing any from before); the one at selected starts on. */
    void init(std::vector<std::string> names, int selected);
    /** Reports page to the delegate as a click would. */
    void updateState(int page);
    void resized() override;

    /** Not owned; may be null. */
    PageSelectorDelegate* delegate = nullptr;
    /** Owned. */
    std::vector<juce::ToggleButton*> buttons;
    ButtonLookAndFeel lookAndFeel;

private:
    void deleteButtons();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PageSelector)
};
