/*
 * Lays out a group of OnOffContainer toggles, plus an optional extra control, as a grid under one
 * title. The base owns the toggles in order and the extra control, and deletes both. It passes
 * attach and update to the toggles only, and colour and grey to the toggles and the extra control.
 * resized fits the first visible count of items into at most columnsCount columns, and the last
 * one widens over the rest of its row. OnOffGroupContainer fills the base with one toggle per
 * parameter.
 */
#include "ui/kit/OnOffGroupContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/SimpleButtonContainer.h"

// The names are not used by the base; the derived constructor reads them.
OnOffGroupContainerBase::OnOffGroupContainerBase(std::vector<Parameter*> parameters, std::string title_,
                                                 std::vector<std::string>)
    : UIContainer(parameters.empty() ? nullptr : parameters[0], std::move(title_))
{
    needsUpdate = true;
}

OnOffGroupContainerBase::~OnOffGroupContainerBase()
{
    // Each toggle removes its own parameter listeners first thing in its destructor.
    for (auto* toggle : toggles)
        delete toggle;
    toggles.clear();
    if (extraContainer != nullptr)
    {
        // The delegate links of the extra control, and of its button when it is a
        // SimpleButtonContainer, are cleared before it is deleted.
        extraContainer->delegate = nullptr;
        if (auto* button = dynamic_cast<SimpleButtonContainer*>(extraContainer))
            button->delegate = nullptr;
        delete extraContainer;
        extraContainer = nullptr;
    }
}

void OnOffGroupContainerBase::addToggle(OnOffContainer* toggle)
{
    toggles.push_back(toggle);
    addAndMakeVisible(toggle);
    // Without title or margins, the grid's cell insets alone set the spacing between toggles.
    toggle->setDisplayTitle(false);
    toggle->setUseMargins(false, false);
    // Only the colour at the time of adding; later changes arrive through setMainColor.
    toggle->setMainColor(mainColor);
}

void OnOffGroupContainerBase::attach(juce::AudioProcessorValueTreeState& state)
{
    // Only the toggles are attached; the extra control gets no attach from here.
    for (auto* toggle : toggles)
        toggle->attach(state);
}

void OnOffGroupContainerBase::update()
{
    for (auto* toggle : toggles)
        toggle->update();
}

void OnOffGroupContainerBase::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    for (auto* toggle : toggles)
        toggle->setMainColor(colour);
    if (extraContainer != nullptr)
        extraContainer->setMainColor(colour);
}

void OnOffGroupContainerBase::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    for (auto* toggle : toggles)
        toggle->setIsGrey(grey);
    if (extraContainer != nullptr)
        extraContainer->setIsGrey(grey);
}

void OnOffGroupContainerBase::setStringValues(std::vector<std::vector<std::string>> values)
{
    // Stops at the shorter list: extra values are dropped, and toggles without a value keep their
    // texts.
    for (std::size_t i = 0; i < values.size() && i < toggles.size(); ++i)
        toggles[i]->setStringValues(values[i]);
}

void OnOffGroupContainerBase::setColumnsCount(std::size_t count)
{
    columnsCount = std::max<std::size_t>(1, count);
    resized();
}

void OnOffGroupContainerBase::setVisibleButtonCount(std::size_t count)
{
    // Not clamped here; resized caps it at the number of items.
    visibleButtonCount = count;
    resized();
}

void OnOffGroupContainerBase::resized()
{
    UIContainer::resized();
    std::vector<UIContainer*> items(toggles.begin(), toggles.end());
    if (extraContainer != nullptr)
        items.push_back(extraContainer);
    if (items.empty())
        return;

    // Example: five items with visibleButtonCount 0 give count 5. With visibleButtonCount 3 they
    // give 3, and the last two are hidden.
    const std::size_t count = visibleButtonCount != 0 ? std::min(visibleButtonCount, items.size()) : items.size();
    // Never more columns than shown items, so one item fills the width instead of one column of
    // two.
    const std::size_t cols = std::min(std::max<std::size_t>(1, columnsCount), count);
    // Rounded up: five items in two columns need three rows.
    const std::size_t rows = (count + cols - 1) / cols;
    const float hm = CommonLookAndFeel::getHorizontalMargin(*this);
    const float left = getLeftMargin();
    const float top = getTopMargin();
    // The rows share the height left below the margins and the label.
    const float rowPitch = (static_cast<float>(getHeight()) - (top + getBottomMargin()) - labelHeight)
                           / static_cast<float>(rows);
    const float columnPitch = (static_cast<float>(getWidth()) - (left + getRightMargin())) / static_cast<float>(cols);

    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (i >= count)
        {
            // Items past count are hidden, and become visible again when the count grows.
            items[i]->setVisible(false);
            continue;
        }
        const std::size_t column = i % cols;
        const std::size_t row = i / cols;
        // The last item takes the columns left in its row (never more than the row holds).
        std::size_t span = 1;
        // Example, five items in three columns: item 4 sits in column 1, and its span is min(5 % 3
        // + 1, 3 - 1) = 2. With four items in two columns, item 3 sits in column 1 and its span is
        // min(1, 1) = 1.
        if (i == count - 1)
            span = std::min(count % cols + 1, cols - column);
        // Each cell is inset by half the margin on its left and top and shortened by a whole
        // margin, leaving one margin between neighbours.
        items[i]->setBounds(static_cast<int>(left + 0.5f * hm + static_cast<float>(column) * columnPitch),
                            static_cast<int>(top + labelHeight + 0.5f * hm + static_cast<float>(row) * rowPitch),
                            static_cast<int>(static_cast<float>(span) * columnPitch - hm),
                            static_cast<int>(rowPitch - hm));
        items[i]->setVisible(true);
    }
}

OnOffGroupContainer::OnOffGroupContainer(std::vector<Parameter*> parameters, std::string title_,
                                         std::vector<std::string> names)
    : OnOffGroupContainerBase(parameters, std::move(title_), names)
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        std::vector<std::string> texts;
        // A toggle without a name gets an empty text list, so its look-and-feel texts stay
        // untouched.
        if (i < names.size())
            texts.push_back(names[i]);
        addToggle(new OnOffContainer(parameters[i], "", std::move(texts)));
    }
    needsUpdate = true;
}
