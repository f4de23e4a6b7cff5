/*
 * Draws the header button's face from ProductInfo rather than from its text: the name at top left
 * and "v" plus the version at bottom left, in a box inset 2 px on each side.
 */
#include "ui/editor/AppNameButtonLookAndFeel.h"

#include <algorithm>

#include "ui/editor/ProductInfo.h"
#include "ui/kit/Tolven.h"

void AppNameButtonLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds();
    // Clamped so that a button under 4 px gives an empty box; a 40 px button gives h = 36, a 25.9
    // px name and a 15.1 px version.
    const int h = std::max(0, bounds.getHeight() - 4);
    const juce::Rectangle<int> box(bounds.getX() + 2, bounds.getY() + 2, std::max(0, bounds.getWidth() - 4), h);

    g.setFont(Tolven::getFontLight().withHeight(0.72f * static_cast<float>(h)));
    g.setColour(juce::Colours::white);
    g.drawFittedText(ProductInfo::name, box, juce::Justification::topLeft, 2);

    g.setFont(Tolven::getFontLight().withHeight(0.42f * static_cast<float>(h)));
    g.setColour(Tolven::blue);
    g.drawFittedText(juce::String("v") + ProductInfo::version, box, juce::Justification::bottomLeft, 2);
}
