/*
 * Turns the product's categories into toggle tags and lays them out. processButtonPositions
 * computes each tag's x, row and width into rows for a given width, and resized turns those into
 * bounds, giving each row an equal share of the height. Clicks go through updateToggleState, which
 * keeps selectedCategories in lower case and passes it to the delegate. selectCategories and
 * highlightCategories set toggle states and outline colours from outside.
 */
#include "ui/editor/CategoriesSelector.h"

#include <algorithm>
#include <utility>

#include "presets/TextCase.h"
#include "ui/kit/Tolven.h"

namespace
{
bool containsText(const std::vector<juce::String>& list, const juce::String& text)
{
    // An exact, case-sensitive match; callers lower the tag text first.
    return std::find(list.begin(), list.end(), text) != list.end();
}

float tagLength(const juce::ToggleButton* button)
{
    // One unit more than the character count, so a tag with empty text still gets some width.
    return static_cast<float>(button->getButtonText().length() + 1);
}
} // namespace

CategoriesSelector::CategoriesSelector() = default;

CategoriesSelector::~CategoriesSelector()
{
    // Detaches each tag from the member look-and-feel before the members are destroyed.
    for (auto& button : buttons)
        button->setLookAndFeel(nullptr);
}

void CategoriesSelector::setCategories(std::vector<juce::String> categories)
{
    for (const auto& category : categories)
    {
        auto button = std::make_unique<juce::ToggleButton>(TextCase::toUpper(category));
        button->setColour(juce::TextButton::buttonColourId, Tolven::background.brighter(0.04f));
        button->setColour(juce::TextButton::buttonOnColourId, Tolven::blue);
        // This colour serves as the outline that highlightCategories switches to white;
        // transparent means no outline.
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
        button->setLookAndFeel(&lookAndFeel);
        auto* raw = button.get();
        // The lambda keeps the category as given; updateToggleState lowers it, while the button
        // shows it in upper case.
        raw->onClick = [this, category, raw] { updateToggleState(category, raw); };
        addAndMakeVisible(raw);
        buttons.push_back(std::move(button));
    }
}

std::vector<juce::ToggleButton*> CategoriesSelector::getButtons() const
{
    std::vector<juce::ToggleButton*> result;
    for (const auto& button : buttons)
        result.push_back(button.get());
    return result;
}

void CategoriesSelector::centreRow(TagButtonRow& row, float rowWidth, float width)
{
    float x = (width - rowWidth) / 2.0f;
    for (auto& tag : row.tags)
    {
        tag.x = x;
        x += tag.width;
    }
}

int CategoriesSelector::processButtonPositions(float width)
{
    if (buttons.empty())
        return 0;

    // Drops any earlier layout and starts with one empty row.
    rows.assign(1, {});

    if (singleRow)
    {
        float total = 0.0f;
        for (const auto& button : buttons)
            total += tagLength(button.get());
        float x = 0.0f;
        for (const auto& button : buttons)
        {
            // Widths share the whole width by text length: tags of 4 and 5 units across 900 get
            // 400 and 500.
            const float w = tagLength(button.get()) / total * width;
            rows[0].tags.push_back({ button.get(), x, 0.0f, w });
            x += w;
        }
        return 1;
    }

    int row = 0;
    float x = 0.0f;
    for (const auto& button : buttons)
    {
        // A tag of 8.5 units takes a third of the width: "KEYS" (5 units) across 600 is about
        // 117.6.
        const float w = tagLength(button.get()) / 8.5f * width / 3.0f;
        // Wraps as soon as the tag would reach the right edge, not only when it would pass it.
        if (x + w >= width)
        {
            // Also when the row is still empty: a tag wider than the area leaves an empty row.
            centreRow(rows.back(), x, width);
            rows.push_back({});
            ++row;
            x = 0.0f;
        }
        rows.back().tags.push_back({ button.get(), x, static_cast<float>(row), w });
        x += w;
    }
    // Centres the last row as well: a row 500 wide in 600 starts at 50.
    centreRow(rows.back(), x, width);
    return static_cast<int>(rows.size());
}

void CategoriesSelector::resized()
{
    area = getLocalBounds();
    if (rows.empty())
        return;
    const auto n = static_cast<float>(rows.size());
    const auto areaX = static_cast<float>(area.getX());
    const auto areaY = static_cast<float>(area.getY());
    const auto areaHeight = static_cast<float>(area.getHeight());
    for (const auto& row : rows)
        for (const auto& tag : row.tags)
            tag.button->setBounds(static_cast<int>(areaX + tag.x), static_cast<int>(tag.row / n * areaHeight + areaY),
                                  static_cast<int>(tag.width), static_cast<int>(areaHeight * (1.0f / n)));
}

void CategoriesSelector::selectCategories(std::vector<juce::String> list)
{
    for (const auto& button : buttons)
        button->setToggleState(containsText(list, TextCase::toLower(button->getButtonText())), juce::dontSendNotification);
    selectedCategories = std::move(list);
}

void CategoriesSelector::highlightCategories(std::vector<juce::String> list)
{
    for (const auto& button : buttons)
    {
        const bool highlighted = containsText(list, TextCase::toLower(button->getButtonText()));
        button->setColour(juce::TextButton::textColourOffId,
                          highlighted ? juce::Colours::white : juce::Colours::transparentBlack);
    }
}

void CategoriesSelector::updateToggleState(juce::String category, juce::ToggleButton* button)
{
    const auto lower = TextCase::toLower(category);
    if (button->getToggleState())
        selectedCategories.push_back(lower);
    else
        selectedCategories.erase(std::remove(selectedCategories.begin(), selectedCategories.end(), lower),
                                 selectedCategories.end());
    if (delegate != nullptr)
        delegate->onSelectedCategoriesChanged(selectedCategories);
}
