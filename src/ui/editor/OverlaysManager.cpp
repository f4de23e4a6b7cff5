/*
 * Owns the about box, the alert and the preset browser, and keeps at most one of them visible. The
 * constructor builds all three, gives the browser its delegate and hides them. show, toggle and
 * displayAlert then walk the overlays list and make only their target visible. toOverlay turns the
 * enum into that target.
 */
#include "ui/editor/OverlaysManager.h"

#include "ui/editor/AboutOverlay.h"
#include "ui/editor/AlertOverlay.h"
#include "ui/editor/PresetBrowser.h"

OverlaysManager::OverlaysManager(PresetBrowserDelegate* browserDelegate, juce::XmlElement* appLogo,
                                 juce::Image logoImage, bool showPresetPackInfo,
                                 std::vector<juce::String> categories)
    : alertOverlay(std::make_unique<AlertOverlay>()),
      aboutOverlay(std::make_unique<AboutOverlay>(appLogo, logoImage)),
      presetBrowser(std::make_unique<PresetBrowser>(std::move(categories), showPresetPackInfo))
{
    presetBrowser->setComponentID("preset-browser");
    presetBrowser->setDelegate(browserDelegate);
    // Filled only after all three exist, so no entry is null for the loops below.
    overlays = { alertOverlay.get(), aboutOverlay.get(), presetBrowser.get() };
    for (auto* overlay : overlays)
        overlay->setVisible(false);
}

OverlaysManager::~OverlaysManager()
{
    // The three are destroyed explicitly as about box, browser, then alert, not in reverse
    // declaration order.
    aboutOverlay.reset();
    presetBrowser.reset();
    alertOverlay.reset();
}

Overlay* OverlaysManager::toOverlay(EOverlay e)
{
    switch (e)
    {
        case About:
            return aboutOverlay.get();
        case Alert:
            return alertOverlay.get();
        case Presets:
            return presetBrowser.get();
        // A null target makes show hide every overlay.
        default:
            return nullptr;
    }
}

void OverlaysManager::show(EOverlay e)
{
    auto* target = toOverlay(e);
    for (auto* overlay : overlays)
        overlay->setVisible(overlay == target);
}

bool OverlaysManager::toggle(EOverlay e)
{
    auto* target = toOverlay(e);
    // Visible afterwards only when the target exists and was hidden. Toggling the shown browser
    // hides all three, and an unknown e hides all and returns false.
    const bool visible = target != nullptr && !target->isVisible();
    for (auto* overlay : overlays)
        overlay->setVisible(overlay == target && visible);
    return visible;
}

void OverlaysManager::hideAll()
{
    for (auto* overlay : overlays)
        overlay->setVisible(false);
}

void OverlaysManager::displayAlert(juce::String message)
{
    alertOverlay->setMessage(message);
    for (auto* overlay : overlays)
        overlay->setVisible(overlay == alertOverlay.get());
}
