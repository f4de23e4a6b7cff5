/*
 * A message overlay that the user dismisses: setMessage fills the label and shows the overlay, and
 * mouseDown hides it again. Clicks on the label also reach mouseDown through the listener added in
 * the constructor.
 */
#include "ui/editor/AlertOverlay.h"

#include "ui/kit/Tolven.h"

AlertOverlay::AlertOverlay()
{
    setComponentID("alert");
    messageLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    messageLabel.setJustificationType(juce::Justification::centred);
    // The text is the overlay's: a click on it reaches mouseDown through the listener.
    messageLabel.addMouseListener(this, false);
    addAndMakeVisible(messageLabel);
}

AlertOverlay::~AlertOverlay()
{
    // Undoes the listener registration made in the constructor.
    messageLabel.removeMouseListener(this);
}

void AlertOverlay::setMessage(juce::String message)
{
    messageLabel.setText(message, juce::dontSendNotification);
    setVisible(true);
}

void AlertOverlay::mouseDown(const juce::MouseEvent&)
{
    setVisible(false);
}

void AlertOverlay::resized()
{
    Overlay::resized();
    messageLabel.setBounds(panelBounds);
    // The text height is 8% of the overlay's, so a 500 px overlay gets 40 px text.
    messageLabel.setFont(Tolven::getFontLight().withHeight(0.08f * static_cast<float>(getHeight())));
}
