#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "ui/editor/PresetButtonLookAndFeel.h"

/** What the category tags report. Implemented by the preset browser. */
class CategoriesSelectorDelegate
{
public:
    virtual ~CategoriesSelectorDelegate() = default;
    /** The selected categories, lower case, in the order they were switched on. */
    virtual void onSelectedCategoriesChanged(std::vector<juce::String> categories) = 0;
};

/**
    The product's preset categories as toggle tags: laid out in centred rows whose tag widths
    follow the text lengths (or one proportional row when singleRow is set), reporting the
    selected categories and outlining the categories of the selected preset. The owner calls
    processButtonPositions with the width it will give before it sets the bounds.
    [message thread]
*/
class CategoriesSelector : public juce::Component
{
public:
    struct TagButton
    {
        juce::ToggleButton* button = nullptr;
        /** Left edge within the selector. */
        float x = 0.0f;
        /** The row number. */
        float row = 0.0f;
        float width = 0.0f;
    };

    struct TagButtonRow
    {
        std::vector<TagButton> tags;
    };

    CategoriesSelector();
    ~CategoriesSelector() override;

    /** One tag per category, in order, showing it in upper case. Called once. */
    void setCategories(std::vector<juce::String> categories);
    /** Lays the tags out for width; returns the number of rows (0 without tags). */
    int processButtonPositions(float width);
    void resized() override;

    /** The tags named in list (lower case) are switched on, the others off, without
        notification; list becomes the selection. */
    void selectCategories(std::vector<juce::String> list);
    /** The tags named in list (lower case) are outlined in white, the others not. */
    void highlightCategories(std::vector<juce::String> list);
    /** A tag was clicked. */
    void updateToggleState(juce::String category, juce::ToggleButton* button);

    std::vector<juce::ToggleButton*> getButtons() const;

    /** Not owned; null in the save-as dialog. */
    CategoriesSelectorDelegate* delegate = nullptr;
    /** Lower case, in the order they were switched on. */
    std::vector<juce::String> selectedCategories;
    bool singleRow = false;
    std::vector<TagButtonRow> rows;

private:
    void centreRow(TagButtonRow& row, float rowWidth, float width);

    PresetButtonLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    juce::Rectangle<int> area;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CategoriesSelector)
};
