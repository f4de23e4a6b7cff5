/*
 * Paints a browser row's icon from the kind of its PresetObject: a picture or shape for each
 * directory type, or for a preset a star that is filled when it is a favourite and darker under
 * the mouse.
 */
#include "ui/editor/BrowserItemButton.h"

#include "presets/PackInfo.h"
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "ui/kit/CommonLookAndFeel.h"
#include "ui/kit/FontData.h"
#include "ui/kit/IconPath.h"

BrowserItemButton::BrowserItemButton() = default;

BrowserItemButton::~BrowserItemButton() = default;

void BrowserItemButton::paint(juce::Graphics& g)
{
    // Rows beyond the list carry no object and stay blank.
    if (object == nullptr)
        return;

    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    auto colour = juce::Colours::white;
    juce::Path path;

    if (object->objectKind == PresetObject::directoryObject)
    {
        // The cast rests on objectKind; every other kind goes to the preset branch below.
        const auto* directory = static_cast<const PresetDirectory*>(object);
        g.setColour(colour);
        switch (directory->packInfo.type)
        {
            // All and User leave path empty, so the closing stroke draws nothing for them.
            case PackInfo::DirectoryType::All:
                break;
            case PackInfo::DirectoryType::User:
            {
                // The cache keeps the decoded picture: rows repaint while the list scrolls.
                const auto image = juce::ImageCache::getFromMemory(FontData::USER_png, FontData::USER_pngSize);
                g.drawImage(image, { 0.0f, 0.0f, w, h });
                break;
            }
            case PackInfo::DirectoryType::Favourites:
                // Five points centred at half the height, with inner radius 0.15 h and outer 0.35
                // h, which is 6 and 14 px in a 40 px row; it is filled here and outlined below.
                path.addStar({ 0.5f * h, 0.5f * h }, 5, 0.15f * h, 0.35f * h, 0.0f);
                g.fillPath(path);
                break;
            case PackInfo::DirectoryType::Folder:
                path = PresetPackPath().path(0.0f, 0.0f, w, h);
                break;
        }
    }
    else
    {
        const auto* preset = static_cast<const Preset*>(object);
        if (isMouseOver())
            colour = colour.darker(0.2f);
        g.setColour(colour);
        path = StarPath().path(0.0f, 0.0f, w, h);
        if (preset->isFavorite)
            g.fillPath(path);
    }

    // Outlines whatever path was built, at the look-and-feel's line width for this button.
    g.strokePath(path, juce::PathStrokeType(CommonLookAndFeel::getLineWidth(*this), juce::PathStrokeType::curved,
                                            juce::PathStrokeType::butt));
}
