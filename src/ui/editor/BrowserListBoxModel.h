#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "ui/editor/BrowserListBoxItem.h"

class BrowserListBoxModel;
class Preset;
class PresetObject;

/** What a browser list reports to the browser. */
class BrowserListBoxModelDelegate
{
public:
    virtual ~BrowserListBoxModelDelegate() = default;
    /** A row of model became selected (by a click or through the list box). */
    virtual void onItemSelected(BrowserListBoxModel* model, PresetObject* object, int row) = 0;
    /** A preset's favourite mark was toggled. */
    virtual void onPresetFav(Preset* preset) = 0;
};

/**
    The model of a browser list over a vector of presets or directories (not owned). Rows are
    BrowserListBoxItems owned by the list box. The caller refreshes the list box after
    setElements. [message thread]
*/
class BrowserListBoxModel : public juce::ListBoxModel, private BrowserListBoxItemDelegate
{
public:
    BrowserListBoxModel();
    ~BrowserListBoxModel() override;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    /** A cleared selection (-1) reports nothing. */
    void selectedRowsChanged(int lastRowSelected) override;

    void setDelegate(BrowserListBoxModelDelegate* newDelegate) { delegate = newDelegate; }
    void setElements(std::vector<PresetObject*> newElements);
    const std::vector<PresetObject*>& getElements() const noexcept { return elements; }
    /** The element of row, or null beyond the list. */
    PresetObject* getElement(int row) const;
    /** The first index holding that very pointer, else -1. */
    int getIndexOfElement(PresetObject* object) const;

private:
    void onPresetFav(Preset* preset) override;

    BrowserListBoxModelDelegate* delegate = nullptr;
    std::vector<PresetObject*> elements;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowserListBoxModel)
};
