/*
 * Builds one radio toggle button per page name, all styled by the selector's own look-and-feel,
 * and reports the page of the button turned on to the delegate. init replaces any earlier buttons
 * and lays them out at once, and resized shares the width equally among them. The destructor
 * detaches the look-and-feel from each button before deleting it.
 */
#include "ui/editor/PageSelector.h"

#include <algorithm>
#include <utility>

#include "ui/editor/PageSelectorDelegate.h"
#include "ui/kit/Tolven.h"

PageSelector::PageSelector(PageSelectorDelegate* delegate_) : delegate(delegate_)
{
    lookAndFeel.useCustomColors = true;
    lookAndFeel.customColors[0] = Tolven::background;
    lookAndFeel.customColors[1] = juce::Colours::white;
    lookAndFeel.customColors[2] = Tolven::white;
    lookAndFeel.customColors[3] = Tolven::blue;
    lookAndFeel.drawOutline = false;
    lookAndFeel.drawGradient = true;
    lookAndFeel.bigText = true;
}

PageSelector::~PageSelector()
{
    deleteButtons();
}

void PageSelector::deleteButtons()
{
    for (auto* button : buttons)
    {
        button->setLookAndFeel(nullptr);
        delete button;
    }
    buttons.clear();
}

void PageSelector::init(std::vector<std::string> names, int selected)
{
    deleteButtons();
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        auto* button = new juce::ToggleButton(juce::String(names[i]));
        buttons.push_back(button);
        button->setLookAndFeel(&lookAndFeel);
        button->setRadioGroupId(1, juce::sendNotification);
        addAndMakeVisible(button);
        // Set without notification, so the starting page is never reported; a selected outside the
        // names' range leaves every button off.
        if (static_cast<int>(i) == selected)
            button->setToggleState(true, juce::dontSendNotification);
        // The group switches the previous button off with a click message of its own: only
        // the button that is now on reports its page.
        const int page = static_cast<int>(i);
        // The raw button pointer stays valid because the selector owns the button that holds this
        // lambda.
        button->onClick = [this, button, page] {
            if (button->getToggleState())
                updateState(page);
        };
    }
    // Lays out the new buttons at once, since init may run after the selector already has its
    // size.
    resized();
}

void PageSelector::updateState(int page)
{
    if (delegate != nullptr)
        delegate->onPageSelected(page);
}

void PageSelector::resized()
{
    // With no buttons there is nothing to place, and count would be zero.
    if (buttons.empty())
        return;
    // The buttons are the selector's children: its own coordinates.
    const float count = static_cast<float>(buttons.size());
    // A one-pixel border on each side: for a width of 302 with 3 buttons, buttonWidth is 100,
    // giving x = 1, 101 and 201.
    const float buttonWidth = static_cast<float>(std::max(0, getWidth() - 2)) / count;
    const int height = std::max(0, getHeight() - 2);
    for (std::size_t k = 0; k < buttons.size(); ++k)
        buttons[k]->setBounds(static_cast<int>(1.0f + static_cast<float>(k) * buttonWidth), 1,
                              static_cast<int>(buttonWidth), height);
}
