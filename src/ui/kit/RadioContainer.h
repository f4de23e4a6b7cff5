#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <string>
#include <vector>

#include "ui/kit/ButtonLookAndFeel.h"
#include "ui/kit/CustomButton.h"
#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"

class Parameter;

/**
    One toggle per choice of an integer parameter, in one radio group, stacked top to bottom
    (or side by side). The buttons stand for consecutive values from the parameter's minimum;
    a click opens a new undo transaction and writes the chosen value (with host notification,
    no gesture). In normalised mode (set directly by a composite control) button i of n
    writes i / (n - 1) and a value v selects button round(v x (n - 1)).

    Threads: parameterChanged runs on whichever thread changed the parameter and only stores
    the value and a pending flag (atomics); update, on the message thread, selects the button.
    A value that names no button leaves the buttons as they are. Everything else:
    [message thread].
*/
class RadioContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** With labels, one button per label; without, one per whole value of the parameter's
        range labelled by its formatter; with neither, none. */
    RadioContainer(Parameter* parameter, std::string title, std::vector<std::string> labels = {});
    ~RadioContainer() override;

    /** A button that writes value, drawn by the shared look-and-feel. */
    void addButton(int value, std::string text);
    int buttonsCount() const { return static_cast<int>(buttons.size()); }
    void setMaxTextCharacterCount(int count);
    /** Each button is drawn as the icon its text names. */
    void setIsWaveform(bool waveform);
    /** A look-and-feel of its own per button, in colours[i] (buttons without a colour keep the
        shared one). */
    void setColors(std::vector<juce::Colour> colours);
    void setForceAdapt(bool adapt);
    void setIsHorizontal(bool horizontal);

    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    void attach(juce::AudioProcessorValueTreeState& state) override;
    /** [any thread] */
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    /** Selects the button of a value that arrived since the last tick. */
    void update() override;
    /** The click action of button index (also for a button the group switches off). */
    void updateState(juce::ToggleButton* button, int index);
    void resized() override;

    /** The button of a parameter value, or -1 when none stands for it. */
    int buttonIndexForValue(float value) const;

    bool normalised = false;
    /** Owned, in value order. */
    std::vector<juce::ToggleButton*> buttons;
    /** The value each button writes (outside normalised mode). */
    std::vector<int> buttonValues;
    /** Owned: one per button after setColors, else empty. */
    std::vector<ButtonLookAndFeel*> buttonLookAndFeels;
    ButtonLookAndFeel lookAndFeel;
    /** Null until attach. */
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    /** Found by name at attach; null when the tree has no such parameter. */
    juce::RangedAudioParameter* hostParameter = nullptr;
    bool forceAdapt = false;
    bool isHorizontal = false;
    /** The last plain value received: written by parameterChanged (any thread, before
        pending), read by update. */
    std::atomic<float> pendingValue { 0.0f };
    std::atomic<bool> pending { false };

private:
    void deleteButtons();
    void deleteButtonLookAndFeels();

    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RadioContainer)
};
