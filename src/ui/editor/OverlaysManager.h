#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class AboutOverlay;
class AlertOverlay;
class Overlay;
class PresetBrowser;
class PresetBrowserDelegate;

/**
    Owns the header's overlays (the about box, the alert and the preset browser) and shows,
    toggles or hides them so that at most one of them is visible. The editor adds them to its
    window and lays them out; the value editor is the editor's own and never touched here.
    [message thread]
*/
class OverlaysManager
{
public:
    enum EOverlay : int
    {
        About = 0,
        Alert = 1,
        Presets = 2
    };

    /** appLogo (an SVG document, not owned) and logoImage go to the about box; the categories
        and the pack switch to the browser, whose delegate becomes browserDelegate. */
    OverlaysManager(PresetBrowserDelegate* browserDelegate, juce::XmlElement* appLogo, juce::Image logoImage,
                    bool showPresetPackInfo, std::vector<juce::String> categories);
    virtual ~OverlaysManager();

    /** The overlay e names; null for any other value. */
    Overlay* toOverlay(EOverlay e);
    /** Shows the overlay e names and hides the others. */
    void show(EOverlay e);
    /** Flips the overlay e names and hides the others; whether it is visible afterwards. */
    bool toggle(EOverlay e);
    void hideAll();
    /** Shows message in the alert, alone. */
    void displayAlert(juce::String message);

    AboutOverlay* getAboutOverlay() const { return aboutOverlay.get(); }
    AlertOverlay* getAlertOverlay() const { return alertOverlay.get(); }
    PresetBrowser* getPresetBrowser() const { return presetBrowser.get(); }

private:
    /** The alert, the about box and the browser, in this order; not owning. */
    std::vector<Overlay*> overlays;
    std::unique_ptr<AlertOverlay> alertOverlay;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    std::unique_ptr<PresetBrowser> presetBrowser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OverlaysManager)
};
