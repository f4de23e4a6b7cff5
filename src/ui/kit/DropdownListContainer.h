#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "ui/kit/ComboBoxLookAndFeel.h"
#include "ui/kit/CustomArrowButton.h"
#include "ui/kit/ParameterListeners.h"
#include "ui/kit/UIContainer.h"

class Parameter;

/**
    The current choice of a stepped parameter as a centred text (or a picture), with arrows at
    the sides that step through the choices with wrap-around; a click elsewhere opens a popup
    of every choice. Item 0 stands for the parameter's minimum and the items follow its whole
    values.

    An arrow's click, and a choice from the popup unless the parameter already holds it,
    writes the parameter as one undo step inside one gesture (UserEdit). The shown item
    follows the parameter at the next tick. Rebuilding the items (colours, titles) writes
    nothing.

    Threads: parameterChanged on any thread stores the index and a flag (atomics); the rest
    [message thread].
*/
class DropdownListContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** One entry of a sectioned list. */
    struct DropdownItem
    {
        std::string title;
        bool isSectionHeader = false;
    };

    /** Titles from the parameter's formatter when it has one, else from names (camel case
        split into words); colours[i] colours item i. */
    DropdownListContainer(ParameterBase* parameter, std::string title, std::vector<std::string> names = {},
                          std::vector<juce::Colour> colours = {});
    ~DropdownListContainer() override;

    void attach(juce::AudioProcessorValueTreeState& state) override;
    void setMainColor(juce::Colour colour) override;
    void setIsGrey(bool grey) override;
    /** Shows the current item when it changed. */
    void update() override;
    /** [any thread] */
    void parameterChanged(const juce::String& id, float value) override;
    void resized() override;

    void setColors(std::vector<juce::Colour> colours);
    void forceUseMainColor();
    /** false hides the arrows and gives their room to the text. */
    void useArrows(bool enabled);
    void initWithImages(std::vector<juce::Image> newImages);
    void setTitles(std::vector<std::string> newTitles);
    void setTitles(std::map<std::string, std::vector<std::string>> sections);
    void setTitles(std::vector<DropdownItem> items);
    void setIndex(int newIndex);

    void onPreviousClick();
    void onNextClick();
    void onDropdownItemSelected();

    /** The item count: pictures in picture mode, else titles. */
    int itemCount() const;
    /** The value item i stands for. */
    float valueOfIndex(int i) const;
    /** The item of a parameter value (rounded half away from zero), -1 or beyond for none. */
    int indexOfValue(float value) const;
    /** "DelayTime" -> "Delay Time": a blank before every inner capital, case kept. */
    static std::string splitWords(const std::string& name);

    /** The constructor's entry as a Parameter, or null. */
    Parameter* dspParameter = nullptr;
    bool arrowsEnabled = true;
    bool useItemColours = false;
    bool forceMainColour = false;
    ComboBoxLookAndFeel comboLookAndFeel;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    juce::StringArray titles;
    std::vector<juce::Image> images;
    /** Written by parameterChanged (any thread, before indexChanged) and by the user's
        actions; read on the message thread. */
    std::atomic<int> index { 0 };
    std::atomic<bool> indexChanged { false };
    /** Owned. */
    juce::Label* label = nullptr;
    juce::ImageComponent* imageView = nullptr;
    juce::ComboBox* comboBox = nullptr;
    CustomArrowButton* previousButton = nullptr;
    CustomArrowButton* nextButton = nullptr;

private:
    /** Clears the popup's items without telling anyone: the cleared selection is no choice. */
    void clearItems();
    void addItem(int i, juce::Colour colour);
    void rebuildItems(juce::Colour colour);
    void writeIndex(int newIndex);

    std::vector<juce::Colour> itemColours;
    /** The parameter's minimum as a whole value: the value of item 0. */
    int firstValue = 0;

    ParameterListeners listeners { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DropdownListContainer)
};
