#include "ui/editor/BrowserListBoxItem.h"

#include "presets/Preset.h"
#include "presets/PresetObject.h"
#include "ui/kit/Tolven.h"

BrowserListBoxItem::BrowserListBoxItem()
{
    setInterceptsMouseClicks(false, true);
    addAndMakeVisible(button);
}

BrowserListBoxItem::~BrowserListBoxItem() = default;

void BrowserListBoxItem::setObject(PresetObject* newObject)
{
    object = newObject;
    button.object = newObject;
    if (newObject == nullptr)
        return;

    if (newObject->objectKind == PresetObject::directoryObject)
    {
        // A directory's icon is a picture: its clicks fall through and select the row.
        button.setEnabled(false);
        button.setInterceptsMouseClicks(false, false);
    }
    else
    {
        button.setEnabled(true);
        button.setInterceptsMouseClicks(true, false);
        button.setToggleState(static_cast<Preset*>(newObject)->isFavorite, juce::dontSendNotification);
    }
    button.onClick = [this] { updateToggleState(object, &button); };
}

void BrowserListBoxItem::updateToggleState(PresetObject* clicked, BrowserItemButton* source)
{
    if (clicked == nullptr || source == nullptr || clicked->objectKind != PresetObject::presetObject)
        return;
    auto* preset = static_cast<Preset*>(clicked);
    preset->setIsFavorite(source->getToggleState());
    // The delegate may refill the list, which re-targets this row: nothing here may follow.
    if (delegate != nullptr)
        delegate->onPresetFav(preset);
}

void BrowserListBoxItem::resized()
{
    // Laid out here rather than while painting, so the star takes clicks before the first paint.
    const int h = getHeight();
    button.setBounds(1, 1, h - 2, h - 2);
}

void BrowserListBoxItem::paint(juce::Graphics& g)
{
    if (object == nullptr)
        return;
    const int h = getHeight();
    const int w = getWidth();
    g.setColour(juce::Colours::white);
    g.setFont(Tolven::getFontLight().withHeight(0.75f * static_cast<float>(h)));
    g.drawText(object->name, 6 + (h - 2), 1, w - 6 - (h - 2), h - 2, juce::Justification::centredLeft, true);
}
