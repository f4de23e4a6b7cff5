/*
 * Draws the editor's buttons entirely from colours each button carries. Text buttons become
 * rounded boxes filled according to their state and outlined; toggles become inset pills with
 * white centred text. Button and label fonts are sized from the component's height.
 */
#include "ui/editor/PresetButtonLookAndFeel.h"

#include <algorithm>
#include <cmath>

#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/Tolven.h"

void PresetButtonLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool highlighted, bool down)
{
    auto fill = button.findColour(juce::TextButton::buttonColourId);
    // Pressed takes precedence over hovered; a hovered button is only brightened.
    if (down)
        fill = button.findColour(juce::TextButton::buttonOnColourId);
    else if (highlighted)
        fill = fill.brighter(0.08f);

    const auto box = button.getLocalBounds().toFloat();
    // Integer division: a 30 px button gets a 7 px radius.
    const auto radius = static_cast<float>(button.getHeight() / 4);
    g.setColour(fill);
    g.fillRoundedRectangle(box, radius);

    auto outline = button.findColour(juce::TextButton::textColourOnId);
    if (!button.isEnabled())
        outline = outline.darker(0.4f);
    g.setColour(outline);
    g.drawRoundedRectangle(box, radius, 2.0f);
}

juce::Font PresetButtonLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    return Tolven::getFontLight().withHeight(0.7f * static_cast<float>(buttonHeight));
}

void PresetButtonLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                               bool)
{
    auto fill = button.findColour(button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                          : juce::TextButton::buttonColourId);
    if (highlighted)
        fill = fill.brighter(0.08f);

    const auto bounds = button.getLocalBounds();
    // Inset 2 px on each side and 1 px top and bottom, clamped at zero; the radius of half the
    // height gives fully round ends.
    const int w = std::max(0, bounds.getWidth() - 4);
    const int h = std::max(0, bounds.getHeight() - 2);
    const juce::Rectangle<int> pill(bounds.getX() + 2, bounds.getY() + 1, w, h);
    const auto radius = static_cast<float>(h / 2);

    g.setColour(fill);
    g.fillRoundedRectangle(pill.toFloat(), radius);

    const auto outline = button.findColour(juce::TextButton::textColourOffId);
    if (outline != juce::Colours::transparentBlack)
    {
        g.setColour(outline);
        g.drawRoundedRectangle(pill.toFloat(), radius, 0.04f * static_cast<float>(h));
    }

    auto font = CommonLookAndFeel::getValueFont(button);
    // The font is capped at 60% of the pill height, and a NaN height is replaced by the cap: a 20
    // px pill allows 12 px text.
    const float limit = 0.6f * static_cast<float>(h);
    const float height = font.getHeight();
    font.setHeight(std::isnan(height) ? limit : std::min(height, limit));
    g.setFont(font);
    g.setColour(juce::Colours::white);
    g.drawFittedText(button.getButtonText(), pill, juce::Justification::centred, 2);
}

juce::Font PresetButtonLookAndFeel::getLabelFont(juce::Label& label)
{
    return Tolven::getFontLight().withHeight(0.8f * static_cast<float>(label.getHeight()));
}
