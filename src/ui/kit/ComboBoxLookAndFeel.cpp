/*
 * Styles the dropdown's popup and leaves the box itself blank: the box paints nothing and its
 * label is not moved. The popup gets an opaque base with a popupColour gradient. Rows are filled
 * in their own colour or popupColour, shaded by tick and highlight, and show white centred text or
 * an icon. Columns grow with the item count, and fonts use the kit's light face at fixed heights.
 */
#include "ui/kit/ComboBoxLookAndFeel.h"

#include <algorithm>

void ComboBoxLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(Tolven::background);
    // Over the opaque base, popupColour fades from 25% alpha at the top to 5% at the bottom.
    g.setGradientFill(juce::ColourGradient(popupColour.withAlpha(0.25f), 0.0f, 0.0f, popupColour.withAlpha(0.05f),
                                           0.0f, static_cast<float>(height), false));
    g.fillRect(0, 0, width, height);
}

void ComboBoxLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                            bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                            const juce::String&, const juce::Drawable* icon,
                                            const juce::Colour* textColour)
{
    juce::Colour base = textColour != nullptr ? *textColour : popupColour;
    // Ticked rows keep the full row colour, while the others brighten slightly under the pointer
    // and darken otherwise, so the current choice stands out; every fill is 70% alpha.
    if (!isTicked)
        base = isHighlighted ? base.brighter(0.2f) : base.darker(1.0f);
    g.setColour(base.withAlpha(0.7f));
    g.fillRect(area);

    // An icon row shows only the icon, centred and scaled into the row; its text is not drawn.
    if (icon != nullptr)
    {
        icon->drawWithin(g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        return;
    }
    g.setFont(getPopupMenuFont());
    g.setColour(juce::Colours::white);
    g.drawText(text, area, juce::Justification::centred, true);
}

void ComboBoxLookAndFeel::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                     const juce::String& sectionName)
{
    g.setFont(getPopupMenuFont());
    g.setColour(juce::Colours::white);
    g.drawText(sectionName, area, juce::Justification::centredLeft, true);
}

juce::Font ComboBoxLookAndFeel::getPopupMenuFont()
{
    // Picture rows get a font over twice the usual height, 46 against 22.
    return Tolven::getFontLight().withHeight(imageMode ? 46.0f : 22.0f);
}

void ComboBoxLookAndFeel::drawComboBox(juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

juce::Font ComboBoxLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return Tolven::getFontLight().withHeight(20.0f);
}

void ComboBoxLookAndFeel::positionComboBoxText(juce::ComboBox&, juce::Label&) {}

juce::PopupMenu::Options ComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label)
{
    // One column for each started 20 items: 19 items give 1, 20 give 2 and 45 give 3. Setting both
    // minimum and maximum makes the menu use exactly that many.
    const int columns = box.getNumItems() / 20 + 1;
    // The framework's options allow one column at most; long lists need room for more.
    return CommonLookAndFeel::getOptionsForComboBoxPopupMenu(box, label)
        .withMinimumNumColumns(columns)
        .withMaximumNumColumns(std::max(columns, 1));
}
