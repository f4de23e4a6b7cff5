/*
 * Adapts a vector of preset objects to a juce::ListBox. The model paints each row's background and
 * hands the list box reusable BrowserListBoxItems pointed at their element. It relays row
 * selection and star clicks to its own delegate.
 */
#include "ui/editor/BrowserListBoxModel.h"

#include <algorithm>
#include <utility>

#include "presets/Preset.h"
#include "ui/kit/Tolven.h"

BrowserListBoxModel::BrowserListBoxModel() = default;

BrowserListBoxModel::~BrowserListBoxModel() = default;

int BrowserListBoxModel::getNumRows()
{
    return static_cast<int>(elements.size());
}

void BrowserListBoxModel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // Rows past the end get no background.
    if (getElement(row) == nullptr)
        return;
    // Unselected rows alternate: even rows are brightened by 0.04, odd rows by 0.08.
    const auto colour = selected ? Tolven::blue : Tolven::background.brighter(row % 2 == 0 ? 0.04f : 0.08f);
    g.setColour(colour);
    g.fillRect(1, 1, width - 2, height - 2);
}

juce::Component* BrowserListBoxModel::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    auto* item = dynamic_cast<BrowserListBoxItem*>(existing);
    if (item == nullptr)
    {
        // The list box owns what it is given: anything else it handed us goes.
        delete existing;
        item = new BrowserListBoxItem();
        // Star clicks on the new row come back through onPresetFav below.
        item->delegate = this;
    }
    item->setObject(getElement(row));
    return item;
}

void BrowserListBoxModel::selectedRowsChanged(int lastRowSelected)
{
    if (lastRowSelected >= 0 && delegate != nullptr)
        delegate->onItemSelected(this, getElement(lastRowSelected), lastRowSelected);
}

void BrowserListBoxModel::setElements(std::vector<PresetObject*> newElements)
{
    elements = std::move(newElements);
}

PresetObject* BrowserListBoxModel::getElement(int row) const
{
    // Out-of-range rows, negative ones included, give null rather than reading past the vector.
    return row >= 0 && row < static_cast<int>(elements.size()) ? elements[static_cast<size_t>(row)] : nullptr;
}

int BrowserListBoxModel::getIndexOfElement(PresetObject* object) const
{
    const auto it = std::find(elements.begin(), elements.end(), object);
    return it == elements.end() ? -1 : static_cast<int>(it - elements.begin());
}

// Forwards a row's star click to the browser; nothing happens when no delegate is set.
void BrowserListBoxModel::onPresetFav(Preset* preset)
{
    if (delegate != nullptr)
        delegate->onPresetFav(preset);
}
