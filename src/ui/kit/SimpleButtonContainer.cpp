/*
 * Wraps one text button that fills the container inside its margins and carries the title, so the
 * title row is hidden. Each click is forwarded through buttonClicked to the delegate, if one is
 * set. The button is owned and is freed in the destructor once its listener and look-and-feel are
 * detached.
 */
#include "ui/kit/SimpleButtonContainer.h"

#include "dsp/parameters/Parameter.h"

SimpleButtonContainer::SimpleButtonContainer(Parameter* parameter_, std::string title_)
    : UIContainer(parameter_, title_)
{
    button = new CustomTextButton();
    addAndMakeVisible(button);
    button->setLookAndFeel(&lookAndFeel);
    button->setButtonText(juce::String(title_));
    button->addListener(this);
    lookAndFeel.isGrey = isGrey;
    setDisplayTitle(false);
}

SimpleButtonContainer::~SimpleButtonContainer()
{
    // Detached first, so the button holds no listener or look-and-feel pointer while it is
    // destroyed.
    button->removeListener(this);
    button->setLookAndFeel(nullptr);
    delete button;
}

void SimpleButtonContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    lookAndFeel.mainColor = colour;
}

void SimpleButtonContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    lookAndFeel.isGrey = grey;
}

void SimpleButtonContainer::resized()
{
    UIContainer::resized();
    const float left = getLeftMargin();
    const float right = getRightMargin();
    const float top = getTopMargin();
    const float bottom = getBottomMargin();
    button->setBounds(static_cast<int>(left), static_cast<int>(top),
                      static_cast<int>(static_cast<float>(getWidth()) - (left + right)),
                      static_cast<int>(static_cast<float>(getHeight()) - (top + bottom)));
}

void SimpleButtonContainer::buttonClicked(juce::Button*)
{
    // Without a delegate the click is dropped.
    if (delegate != nullptr)
        delegate->onButtonClicked(this);
}
