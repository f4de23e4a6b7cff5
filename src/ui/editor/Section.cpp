/*
 * Builds a section from its column description, takes in the controls the editor hands it, and
 * places them in proportion to column units. The constructor finds out whether the state parameter
 * stands outside the columns. It then builds the state group, which lists the column controls to
 * grey. addControl routes each control, by index, to the power switch, the LED or the controls
 * map. initControls and setColor colour all of them through colourControls. resized turns column
 * units into pixels inside the margins and below the title, and paint draws a background that
 * fades toward the bottom.
 */
#include "ui/editor/Section.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/editor/ParameterGroup.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/LEDContainer.h"
#include "ui/kit/OnOffContainer.h"
#include "ui/kit/UIContainer.h"

namespace
{
/** Toward zero; 0 for a value that is not finite, and never outside what an int holds, so
    that a degenerate description or a tiny window gives empty rectangles, not undefined
    conversions. */
int truncated(float value)
{
    // NaN and infinities become 0. The clamp to ±1e9 stays well inside the int range, so the cast
    // is always defined.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f));
}

/** A width or height: never negative. */
int extent(float value)
{
    // A negative size from a window smaller than its margins becomes 0: extent(-12.5f) gives 0,
    // and extent(40.9f) gives 40.
    return std::max(0, truncated(value));
}
} // namespace

bool checkIfStateParamIsInStack(std::vector<UIColumn> columns, int index)
{
    // Only each entry's own parameterIndex is compared. A state parameter that appears just among
    // linked indices still counts as outside and gets the title-bar switch.
    for (const auto& column : columns)
        for (const auto& u : column.parameters)
            if (u.parameterIndex == index)
                return false;
    return true;
}

Section::Section(std::vector<UIColumn> columns_, std::string title_, juce::Colour colour_, int stateParameterIndex_,
                 int ledParameterIndex_, bool hideTitle_, bool drawBackground_, bool greyWhenOff_)
    : colour(colour_), title(std::move(title_)), columns(std::move(columns_)), hideTitle(hideTitle_),
      drawBackground(drawBackground_), greyWhenOff(greyWhenOff_), stateParameterIndex(stateParameterIndex_),
      ledParameterIndex(ledParameterIndex_)
{
    // The label exists even with hideTitle, because setColor and the destructor use it
    // unconditionally. It is simply never added as a child then.
    titleLabel = new juce::Label();

    if (stateParameterIndex >= 0)
    {
        stateParamOutsideColumns = checkIfStateParamIsInStack(columns, stateParameterIndex);
        std::vector<int> controlled;
        // Without greyWhenOff the group gets an empty list of controlled parameters, so switching
        // the state off greys nothing.
        if (greyWhenOff)
            for (const auto& column : columns)
                for (const auto& u : column.parameters)
                {
                    controlled.push_back(u.parameterIndex);
                    controlled.insert(controlled.end(), u.linkedIndices.begin(), u.linkedIndices.end());
                }
        stateGroup = new ParameterGroup({ ParameterGroup::StateParameter(stateParameterIndex, {}) },
                                        std::move(controlled), false);
    }

    if (!hideTitle)
    {
        // The stored title member itself becomes upper case, not just the text the label shows.
        title = UIContainer::toUpperAscii(title);
        titleLabel->setText(juce::String(title), juce::dontSendNotification);
        titleLabel->setJustificationType(juce::Justification::centred);
        titleLabel->setColour(juce::Label::textColourId, colour);
        addAndMakeVisible(titleLabel);
    }
}

Section::~Section()
{
    delete stateGroup;
    delete titleLabel;
}

std::vector<int> Section::getParams() const
{
    std::vector<int> params;
    // The switch and LED indices come first and stand in the list only once: the state index only
    // when no column shows it, which avoids duplicating the column entry.
    if (stateParameterIndex >= 0 && stateParamOutsideColumns)
        params.push_back(stateParameterIndex);
    if (ledParameterIndex >= 0)
        params.push_back(ledParameterIndex);
    for (const auto& column : columns)
        for (const auto& u : column.parameters)
        {
            params.push_back(u.parameterIndex);
            params.insert(params.end(), u.linkedIndices.begin(), u.linkedIndices.end());
        }
    return params;
}

bool Section::containsParam(int index) const
{
    // The whole list is rebuilt on each call, so every lookup is a linear search over all indices.
    const auto params = getParams();
    return std::find(params.begin(), params.end(), index) != params.end();
}

void Section::addControl(int index, UIContainer* control)
{
    if (control == nullptr)
        return;
    addAndMakeVisible(control);

    // The state index goes to the switch only when it is outside the columns. Otherwise it falls
    // through to the map like any column control. A control of the wrong kind for the switch or
    // the LED stays a visible child, but it enters neither the title bar nor the map.
    if (index >= 0 && index == stateParameterIndex && stateParamOutsideColumns)
    {
        stateButton = dynamic_cast<OnOffContainer*>(control);
        if (stateButton != nullptr)
            stateButton->setIsStateButton();
    }
    else if (index >= 0 && index == ledParameterIndex)
    {
        led = dynamic_cast<LEDContainer*>(control);
        if (led != nullptr)
        {
            led->setDisplayTitle(false);
            led->setTrigMode(true);
        }
    }
    else
    {
        // A second control for the same index overwrites the map entry. The earlier control stays
        // a child but is no longer laid out or coloured.
        controls[index] = control;
    }
}

UIContainer* Section::controlAt(int index) const
{
    const auto found = controls.find(index);
    return found != controls.end() ? found->second : nullptr;
}

void Section::initControls()
{
    // Linked controls share their main control's rectangle, so only the main one is visible at
    // first.
    for (const auto& column : columns)
        for (const auto& u : column.parameters)
            for (int linked : u.linkedIndices)
                if (auto* control = controlAt(linked))
                    control->setVisible(false);
    colourControls({});
}

void Section::setColor(juce::Colour newColour, std::vector<int> exceptions)
{
    colour = newColour;
    // The label is recoloured even when hidden, which is why it always exists.
    titleLabel->setColour(juce::Label::textColourId, colour);
    colourControls(exceptions);
    repaint();
}

void Section::colourControls(const std::vector<int>& exceptions)
{
    if (stateButton != nullptr)
        stateButton->setMainColor(colour);
    if (led != nullptr)
        led->setMainColor(colour);
    for (const auto& column : columns)
        for (const auto& u : column.parameters)
        {
            // An excepted entry also keeps the colour of its linked controls, since the loop skips
            // the whole entry.
            if (std::find(exceptions.begin(), exceptions.end(), u.parameterIndex) != exceptions.end())
                continue;
            if (auto* control = controlAt(u.parameterIndex))
                control->setMainColor(colour);
            for (int linked : u.linkedIndices)
                if (auto* control = controlAt(linked))
                    control->setMainColor(colour);
        }
}

int Section::getColumnCount() const
{
    return static_cast<int>(columns.size());
}

void Section::resized()
{
    // The section's own coordinates: its controls are its children.
    const int vm = truncated(CommonLookAndFeel::getVerticalMargin(*this));
    const int hm = truncated(CommonLookAndFeel::getHorizontalMargin(*this));
    // The size never goes below zero when the margins exceed the component's size.
    contentArea = { vm, hm, std::max(0, getWidth() - 2 * vm), std::max(0, getHeight() - 2 * hm) };

    if (hideTitle)
    {
        titleHeight = 0.0f;
    }
    else
    {
        const auto font = CommonLookAndFeel::getTitleFont(*this);
        // The title row is 10% taller than its font. The switch and the LED below are squares of
        // this height.
        titleHeight = font.getHeight() * 1.1f;
        titleLabel->setFont(font);
        titleLabel->setBounds(contentArea.getX(), contentArea.getY(), contentArea.getWidth(), extent(titleHeight));
    }
    const int titleSize = extent(titleHeight);
    if (stateButton != nullptr)
        stateButton->setBounds(0, contentArea.getY(), titleSize, titleSize);
    if (led != nullptr)
        led->setBounds(truncated(static_cast<float>(getWidth()) - titleHeight), contentArea.getY(), titleSize, titleSize);

    float totalWidth = 0.0f;
    float totalHeight = 0.0f;
    // Total width is the sum of the column widths; total height is the tallest column, gaps
    // included. Columns of width 1 and 2, holding controls 1 + 0.5 gap + 1 and 2, give 3 by 2.5.
    for (const auto& column : columns)
    {
        totalWidth += column.width;
        float columnHeight = 0.0f;
        for (const auto& u : column.parameters)
            columnHeight += u.height + u.gapBefore;
        totalHeight = std::max(totalHeight, columnHeight);
    }
    // No columns, or columns without extent: nothing to place.
    if (!(totalWidth > 0.0f) || !(totalHeight > 0.0f) || !std::isfinite(totalWidth) || !std::isfinite(totalHeight))
        return;

    // With content 300 by 240 and a 20-pixel title, one unit is (240 - 20) / 2.5 = 88 pixels high
    // and 300 / 3 = 100 pixels wide.
    const float unitH = (static_cast<float>(contentArea.getHeight()) - titleHeight) / totalHeight;
    const float unitW = static_cast<float>(contentArea.getWidth()) / totalWidth;
    float x = 0.0f;
    for (const auto& column : columns)
    {
        float y = 0.0f;
        for (const auto& u : column.parameters)
        {
            y += u.gapBefore;
            // The extra pixel makes up for what truncation cuts off, so neighbouring controls meet
            // without a gap.
            const juce::Rectangle<int> area(
                truncated(static_cast<float>(contentArea.getX()) + x * unitW),
                truncated(titleHeight + (static_cast<float>(contentArea.getY()) + y * unitH)),
                extent(column.width * u.widthInColumns * unitW + 1.0f), extent(u.height * unitH + 1.0f));
            // A column entry without control (a kind the factory does not build) leaves its
            // place empty; the rest of the section is laid out as usual.
            if (auto* control = controlAt(u.parameterIndex))
                control->setBounds(area);
            // Each linked control takes the same rectangle as its main control, hidden under it
            // since initControls.
            for (int linked : u.linkedIndices)
                if (auto* control = controlAt(linked))
                    control->setBounds(area);
            y += u.height;
        }
        // The next column's x comes from its own width alone, so a control wider than its column
        // overlaps the columns to its right.
        x += column.width;
    }
}

void Section::paint(juce::Graphics& g)
{
    if (!drawBackground)
        return;
    // The background is inset one pixel on each side. A section two pixels or less across gives an
    // empty area and draws nothing.
    const float width = static_cast<float>(std::max(0, getWidth() - 2));
    const float bottom = static_cast<float>(std::max(0, getHeight() - 2));
    const juce::Rectangle<float> area(1.0f, 1.0f, width, bottom);
    if (area.isEmpty())
        return;
    // A gradient needs two distinct points; a section two pixels high gets the top colour.
    if (bottom > 1.0f)
        g.setGradientFill(
            juce::ColourGradient(colour.withAlpha(0.21f), 0.0f, 1.0f, colour.withAlpha(0.01f), 0.0f, bottom, false));
    else
        g.setColour(colour.withAlpha(0.21f));
    // The gradient runs from 0.21 alpha at the top to 0.01 at the bottom.
    g.fillRect(area);
}
