/*
 * Builds each control's title label and has the control listen to its own mouse events. resized
 * lays out the title row, and getContentBounds takes that row and the margins away from the
 * control's area. paint strokes the connector lines and the icon; the icon path is cached until
 * the next resize or icon change. Right clicks pass through isFirstDelivery, so the delegate sees
 * each press once. A grey change waits in greyChanged until checkState applies it.
 */
#include "ui/kit/UIContainer.h"

#include <utility>

#include "dsp/parameters/Parameter.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/IconPath.h"
#include "ui/kit/UIContainerDelegate.h"

// The title is stored upper-cased, so the label and the right-click record both use that form.
UIContainer::UIContainer(std::string title_) : title(toUpperAscii(std::move(title_)))
{
    titleLabel = new juce::Label();
    titleLabel->setJustificationType(juce::Justification::centred);
    titleLabel->setText(title, juce::dontSendNotification);
    addAndMakeVisible(titleLabel);
    // A right click anywhere on the control, children included, reaches mouseDown.
    addMouseListener(this, true);
}

// Delegates first, so the label and the mouse listener exist before the parameter is stored.
UIContainer::UIContainer(ParameterBase* parameter_, std::string title_) : UIContainer(std::move(title_))
{
    parameter = parameter_;
}

UIContainer::~UIContainer()
{
    // Stops listening to itself before deleting the label and the icon it owns.
    removeMouseListener(this);
    delete iconPath;
    delete titleLabel;
}

void UIContainer::setParameter(ParameterBase* newParameter)
{
    parameter = newParameter;
}

void UIContainer::setMainColor(juce::Colour colour)
{
    mainColor = colour;
}

void UIContainer::setIsGrey(bool grey)
{
    isGrey = grey;
    // checkState reads and clears this flag; until then the label keeps its old colour.
    greyChanged = true;
}

void UIContainer::update()
{
    repaint();
}

bool UIContainer::handleRightClick(const juce::MouseEvent& event)
{
    // Other buttons return false, so a caller can handle them itself.
    if (!event.mods.isRightButtonDown())
        return false;
    // A repeat delivery, or a control without a delegate or parameter, still counts as a handled
    // right click but reaches no delegate.
    if (!isFirstDelivery(event) || delegate == nullptr || parameter == nullptr)
        return true;
    // With an empty title the parameter's name is spaced and upper-cased, e.g. "DryWet" becomes
    // "DRY WET".
    const juce::String name = title.empty() ? juce::String(convertStringForDisplay(parameter->name))
                                            : juce::String(title);
    // The record holds the parameter as a Parameter, or null when the dynamic_cast fails.
    delegate->onRightClickOnControl({ ControlParameter(name, dynamic_cast<Parameter*>(parameter)) });
    return true;
}

bool UIContainer::isFirstDelivery(const juce::MouseEvent& event)
{
    const auto key = std::make_tuple(event.eventTime, event.position, event.originalComponent,
                                     event.mods.getRawFlags());
    // Only the latest event is kept, so a repeat counts as a repeat only while no other event has
    // arrived in between.
    if (key == lastDelivery)
        return false;
    lastDelivery = key;
    return true;
}

bool UIContainer::isNewRightClick(const juce::MouseEvent& event)
{
    return event.mods.isRightButtonDown() && isFirstDelivery(event);
}

void UIContainer::mouseDown(const juce::MouseEvent& event)
{
    handleRightClick(event);
}

void UIContainer::paint(juce::Graphics& g)
{
    // The size check keeps the two indexings in range; nothing is drawn unless at least one side
    // is set.
    if (connectorLines.size() >= 2 && (connectorLines[0] || connectorLines[1]))
    {
        const float width = static_cast<float>(getWidth());
        // This is the vertical middle of the area below the title row: height 100 and labelHeight
        // 24 give 76 × 0.5 + 24 = 62.
        const float y = (static_cast<float>(getHeight()) - labelHeight) * 0.5f + labelHeight;
        // Each line runs inward from its edge for 80% of the horizontal margin.
        const float length = 0.8f * CommonLookAndFeel::getHorizontalMargin(*this);
        juce::Path lines;
        if (connectorLines[0])
        {
            lines.startNewSubPath(0.0f, y);
            lines.lineTo(length, y);
        }
        if (connectorLines[1])
        {
            lines.startNewSubPath(width, y);
            lines.lineTo(width - length, y);
        }
        g.setColour(mainColor);
        g.strokePath(lines, juce::PathStrokeType(1.5f * CommonLookAndFeel::getLineWidth(*this),
                                                 juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (iconPath != nullptr)
    {
        // Built lazily at the full width and the title row's height; resized and setIconPath clear
        // it so that it is rebuilt.
        if (cachedIconPath.isEmpty())
            cachedIconPath = iconPath->path(0.0f, 0.0f, static_cast<float>(getWidth()), labelHeight);
        g.setColour(juce::Colours::white);
        g.strokePath(cachedIconPath, juce::PathStrokeType(CommonLookAndFeel::getLineWidth(*this),
                                                          juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void UIContainer::resized()
{
    // Always cleared, even while the title is hidden, because the icon's width follows the
    // control's width.
    cachedIconPath.clear();
    if (displayTitle)
    {
        // 1.2 times the value font's height; the label font below is 80% of that row.
        labelHeight = getLabelHeight();
        titleLabel->setBounds(0, 0, getWidth(), static_cast<int>(labelHeight));
        titleLabel->setFont(Tolven::getFontLight().withHeight(0.8f * labelHeight));
    }
}

void UIContainer::setTitle(std::string newTitle)
{
    title = toUpperAscii(std::move(newTitle));
    titleLabel->setText(title, juce::dontSendNotification);
}

void UIContainer::setDisplayTitle(bool display)
{
    displayTitle = display;
    // resized is called just after and recomputes labelHeight when the title is shown; a hidden
    // title keeps 0 here.
    labelHeight = display ? defaultLabelHeight : 0.0f;
    // With an icon set, the icon takes the title's place and the label stays hidden.
    titleLabel->setVisible(display && iconPath == nullptr);
    resized();
}

void UIContainer::setUseMargins(bool horizontal, bool vertical)
{
    setUseMargins(horizontal, horizontal, vertical, vertical);
}

void UIContainer::setUseMargins(bool left, bool right, bool top, bool bottom)
{
    useMargins[0] = left;
    useMargins[1] = right;
    useMargins[2] = top;
    useMargins[3] = bottom;
    resized();
}

float UIContainer::getLeftMargin() const
{
    return useMargins[0] ? CommonLookAndFeel::getHorizontalMargin(*this) : 0.0f;
}

float UIContainer::getRightMargin() const
{
    return useMargins[1] ? CommonLookAndFeel::getHorizontalMargin(*this) : 0.0f;
}

float UIContainer::getTopMargin() const
{
    return useMargins[2] ? CommonLookAndFeel::getVerticalMargin(*this) : 0.0f;
}

float UIContainer::getBottomMargin() const
{
    return useMargins[3] ? CommonLookAndFeel::getVerticalMargin(*this) : 0.0f;
}

float UIContainer::getLabelHeight() const
{
    return displayTitle ? 1.2f * CommonLookAndFeel::getValueFont(*this).getHeight() : 0.0f;
}

void UIContainer::setIconPath(IconPath* icon)
{
    if (icon == iconPath)
        return;
    // The equal-pointer check above keeps this from deleting the icon being installed; the old one
    // is owned and freed here.
    delete iconPath;
    iconPath = icon;
    cachedIconPath.clear();
    titleLabel->setVisible(false);
    repaint();
}

void UIContainer::checkState()
{
    if (!greyChanged)
        return;
    // A grey title is drawn at 40% opacity; the flag is cleared only after the repaint is
    // requested.
    titleLabel->setColour(juce::Label::textColourId, juce::Colours::white.withAlpha(isGrey ? 0.4f : 1.0f));
    repaint();
    greyChanged = false;
}

std::string UIContainer::toUpperAscii(std::string text)
{
    // Only bytes a–z change, so the bytes of multibyte UTF-8 characters pass through untouched.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string UIContainer::convertStringForDisplay(std::string text)
{
    std::string spaced;
    // Twice the size covers the worst case, a blank before every character.
    spaced.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Each capital after the first gets its own blank: "DryWet" becomes "Dry Wet", and "LFO"
        // becomes "L F O".
        if (i > 0 && text[i] >= 'A' && text[i] <= 'Z')
            spaced.push_back(' ');
        spaced.push_back(text[i]);
    }
    return toUpperAscii(std::move(spaced));
}

juce::Rectangle<int> UIContainer::getContentBounds() const
{
    const float left = getLeftMargin();
    const float top = getTopMargin();
    // The sizes are cast separately, so each is truncated: width 100 with both margins 10.5 gives
    // x 10 and width 79.
    return { static_cast<int>(left), static_cast<int>(top + labelHeight),
             static_cast<int>(static_cast<float>(getWidth()) - (left + getRightMargin())),
             static_cast<int>(static_cast<float>(getHeight()) - (top + getBottomMargin()) - labelHeight) };
}
