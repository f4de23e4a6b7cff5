/*
 * Asks yes or no before a preset is deleted or overwritten. setActionButton chooses the wording,
 * and the action button passes the stored action to the delegate's onConfirm; the result decides
 * whether the dialog hides or stays with an error message. Showing the dialog brings it to the
 * front and focuses the action button, while cancel just hides it.
 */
#include "ui/editor/ConfirmDialog.h"

#include "ui/kit/Tolven.h"

namespace
{
const char* const deleteMessage = "Are you sure you want to delete this preset?";
const char* const overwriteMessage = "Are your sure you want to overwrite this preset?";
} // namespace

ConfirmDialog::ConfirmDialog(ConfirmDialogDelegate* delegateToUse) : delegate(delegateToUse)
{
    actionButton.setComponentID("confirm-action");
    cancelButton.setComponentID("confirm-cancel");
    addAndMakeVisible(messageLabel);
    messageLabel.setLookAndFeel(&lookAndFeel);
    // Starts in the Delete wording, which matches the default action.
    messageLabel.setText(deleteMessage, juce::dontSendNotification);
    messageLabel.setJustificationType(juce::Justification::centred);

    cancelButton.setButtonText("CANCEL");
    actionButton.setButtonText("DELETE");

    for (auto* button : { &cancelButton, &actionButton })
    {
        addAndMakeVisible(button);
        button->setLookAndFeel(&lookAndFeel);
        button->setColour(juce::TextButton::buttonColourId, Tolven::background.brighter(0.04f));
        button->setColour(juce::TextButton::textColourOnId, Tolven::blue);
        button->setColour(juce::TextButton::buttonOnColourId, Tolven::background);
    }
    // The action button is red for the delete default and cancel is grey; setActionButton changes
    // only the action button.
    actionButton.setColour(juce::TextButton::textColourOnId, Tolven::red);
    cancelButton.setColour(juce::TextButton::textColourOnId, juce::Colours::grey);

    cancelButton.onClick = [this] { setVisible(false); };
    actionButton.onClick = [this] { confirm(); };
}

ConfirmDialog::~ConfirmDialog()
{
    messageLabel.setLookAndFeel(nullptr);
    actionButton.setLookAndFeel(nullptr);
    cancelButton.setLookAndFeel(nullptr);
}

void ConfirmDialog::setActionButton(Action newAction)
{
    action = newAction;
    switch (action)
    {
        case Action::Delete:
            actionButton.setButtonText("DELETE");
            actionButton.setColour(juce::TextButton::textColourOnId, Tolven::red);
            messageLabel.setText(deleteMessage, juce::dontSendNotification);
            break;
        case Action::Overwrite:
            actionButton.setButtonText("SAVE");
            actionButton.setColour(juce::TextButton::textColourOnId, Tolven::blue);
            messageLabel.setText(overwriteMessage, juce::dontSendNotification);
            break;
        // Any other stored value blanks the button text, its colour and the message.
        default:
            actionButton.setButtonText({});
            actionButton.setColour(juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
            messageLabel.setText({}, juce::dontSendNotification);
            break;
    }
}

void ConfirmDialog::confirm()
{
    // Without a delegate the action button does nothing and the dialog stays open.
    if (delegate == nullptr)
        return;
    if (delegate->onConfirm(action))
    {
        setVisible(false);
        return;
    }
    // Saying nothing would read as success: the dialog stays, with CANCEL to close it.
    switch (action)
    {
        case Action::Delete:
            messageLabel.setText("Could not delete the preset.", juce::dontSendNotification);
            break;
        case Action::Overwrite:
            messageLabel.setText("Could not save the preset.", juce::dontSendNotification);
            break;
        default:
            break;
    }
    // Raises the dialog without taking focus; the error text stays until setActionButton sets the
    // message again.
    toFront(false);
}

void ConfirmDialog::resized()
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // The box takes the middle 40% of the width and 20% of the height: 1000 by 500 gives x 300, y
    // 200, 400 by 100.
    boxArea = { 0.3f * w, 0.4f * h, w - 2.0f * 0.3f * w, h - 2.0f * 0.4f * h };

    // The message fills the upper half less half a gap, and the buttons split the lower half with
    // a gap. With e 50, f 5 and g 2.5, the buttons sit at y 255, 45 high and 197 wide, with cancel
    // from x 502.
    const float e = boxArea.getHeight() / 2.0f;
    const float f = 0.1f * e;
    const float g = f / 2.0f;
    const float bx = boxArea.getX();
    const float by = boxArea.getY();
    const float bw = boxArea.getWidth();

    messageLabel.setBounds(static_cast<int>(bx), static_cast<int>(by), static_cast<int>(bw), static_cast<int>(e - g));
    actionButton.setBounds(static_cast<int>(bx), static_cast<int>(by + e + f), static_cast<int>(bw / 2.0f - g),
                           static_cast<int>(e - f));
    cancelButton.setBounds(static_cast<int>(bx + bw / 2.0f + g), static_cast<int>(by + e + f),
                           static_cast<int>(bw / 2.0f - g), static_cast<int>(e - f));
}

void ConfirmDialog::visibilityChanged()
{
    if (!isVisible())
        return;
    // Each time the dialog is shown it comes forward with focus, and the action button takes the
    // keys.
    toFront(true);
    actionButton.grabKeyboardFocus();
}
