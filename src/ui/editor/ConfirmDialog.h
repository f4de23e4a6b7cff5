#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/Dialog.h"

class ConfirmDialogDelegate;

/**
    Asks before a user preset is deleted or overwritten. The action button hands the stored
    action to the delegate; when the delegate reports that it could not be done, the dialog
    stays open and says so, else it hides. [message thread]
*/
class ConfirmDialog : public Dialog
{
public:
    /** Stored as an int: values other than the two below may be set and are reported as they are. */
    enum class Action : int
    {
        Delete = 0,
        Overwrite = 1
    };

    explicit ConfirmDialog(ConfirmDialogDelegate* delegate);
    ~ConfirmDialog() override;

    /** Stores the action, then sets the button's text and outline and the message for it. */
    void setActionButton(Action newAction);
    Action getAction() const noexcept { return action; }

    void resized() override;
    void visibilityChanged() override;

    juce::Label messageLabel;
    juce::TextButton actionButton;
    juce::TextButton cancelButton;

private:
    void confirm();

    /** Not owned; may be null (the action button then does nothing). */
    ConfirmDialogDelegate* delegate = nullptr;
    Action action = Action::Delete;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConfirmDialog)
};

/** Receives the confirmed action. Implemented by the preset browser. */
class ConfirmDialogDelegate
{
public:
    virtual ~ConfirmDialogDelegate() = default;
    /** The user confirmed action. False when it could not be done: the dialog stays open and
        tells the user. */
    virtual bool onConfirm(ConfirmDialog::Action action) = 0;
};
