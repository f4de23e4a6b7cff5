#pragma once

#include "ui/editor/Overlay.h"

/** One centred message over the page area; any click on it, its text included, hides it.
    [message thread] */
class AlertOverlay : public Overlay
{
public:
    AlertOverlay();
    ~AlertOverlay() override;

    /** Shows message (no change notification) and makes the overlay visible. */
    void setMessage(juce::String message);
    juce::String getMessage() const { return messageLabel.getText(); }

    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;

    juce::Label messageLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AlertOverlay)
};
