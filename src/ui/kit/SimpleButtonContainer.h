#pragma once

#include <string>

#include "ui/kit/ButtonLookAndFeel.h"
#include "ui/kit/CustomButton.h"
#include "ui/kit/SimpleButtonContainerDelegate.h"
#include "ui/kit/UIContainer.h"

class Parameter;

/** A momentary push button that reports its clicks to a delegate and writes no parameter.
    It shows no title row; its button carries the title as given. [message thread] */
class SimpleButtonContainer : public UIContainer, public juce::Button::Listener
{
public:
    SimpleButtonContainer(Parameter* parameter, std::string title);
    ~SimpleButtonContainer() override;

    /** Nothing to bind. */
    void attach(juce::AudioProcessorValueTreeState&) override {}
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void resized() override;
    void buttonClicked(juce::Button* clicked) override;

    /** Not owned; null until the owner sets it. It hides the base's right-click delegate,
        which stays reachable as UIContainer::delegate. */
    SimpleButtonContainerDelegate* delegate = nullptr;
    /** Owned. */
    juce::TextButton* button = nullptr;
    ButtonLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleButtonContainer)
};
