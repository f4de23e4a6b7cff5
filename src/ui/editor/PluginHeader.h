#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/editor/AppNameButtonLookAndFeel.h"
#include "ui/editor/OverlaysManager.h"
#include "ui/editor/PresetBrowserDelegate.h"
#include "ui/editor/PresetButtonLookAndFeel.h"

class PluginHeaderDelegate;
class PresetBrowser;
class PresetManager;

/**
    The strip across the top of the editor: the product logo and name (both open the about
    box), the preset bar (previous, the current preset's name, next; the name opens the preset
    browser), randomize, undo and redo, and at the right a help button and the maker's logo.
    An update notice covers the product name once a newer version is known.

    The header owns the overlays manager (about box, alert, preset browser) and is the
    browser's delegate: it checks each request against the preset library and passes it on to
    its own delegate, the editor. The editor sets the preset manager and the delegate, feeds
    the lists, copies the looked-up version and help address into latestVersion and helpUrl
    and calls updateUI at every tick.

    The buttons carry component IDs ("app-logo", "app-name", "update", "preset-previous",
    "preset-name", "preset-next", "randomize", "undo", "redo", "help", "maker-logo") by which
    tests find them. [message thread]
*/
class PluginHeader : public juce::Component, private PresetBrowserDelegate
{
public:
    /** appLogo: an SVG document (not owned, may be null); without it smallLogo is shown.
        transparentLogo goes to the about box, categories and the pack switch to the browser. */
    PluginHeader(juce::XmlElement* appLogo, juce::Image smallLogo, juce::Image transparentLogo,
                 std::vector<juce::String> categories, bool showPresetPackInfo, std::string productId);
    ~PluginHeader() override;

    void setDelegate(PluginHeaderDelegate* newDelegate) { delegate = newDelegate; }
    /** Stores the library (not owned) and shows its current preset (showLibraryPreset). */
    void setPresetManager(PresetManager* manager);
    /** Shows the library's current preset's name; without one, the name a host state restored,
        or else "DEFAULT". */
    void showLibraryPreset();

    /** Shows name, with a leading "*" while the current preset is modified. */
    void checkPresetName(juce::String name);
    void setPresetName(juce::String name);

    void setPresets(std::vector<Preset*> newPresets);
    void setDirectories(std::vector<PresetDirectory*> directories);
    void selectDirectory(PresetDirectory* directory);
    void selectPreset(Preset* preset);
    void updatePresetsContent();

    void canUndo(bool can);
    void canRedo(bool can);

    /** Moves the library's selection to the next (true) or previous preset of the browser's
        list, wrapping, which applies it. */
    void onChangePresetClick(bool next);
    /** Toggles the browser; closing it tells the delegate. */
    void onPresetClick();
    void onAboutClick();
    void onRandomizeClick();
    void onUndoClick();
    void onRedoClick();

    /** The tick: the preset name when the library flags it, the help button once a usable
        help address is known, the update notice once latestVersion is newer than this
        version. */
    void updateUI();

    /** A white stroke of path (laid out for a size x size box) in an image of that size, the
        line width size / 30 x strokeFactor. */
    static juce::Image drawImage(juce::Path path, float size, float strokeFactor);

    OverlaysManager& getOverlaysManager() { return *overlaysManager; }
    PresetBrowser* getPresetBrowser() const { return presetBrowser; }
    /** The header as the browser sees it. */
    PresetBrowserDelegate& asBrowserDelegate() { return *this; }
    juce::String getPresetNameText() const { return presetNameButton.getButtonText(); }

    void resized() override;

    /** Copied in by the editor's tick from the processor's lookup; empty until known. */
    juce::String helpUrl;
    juce::String latestVersion;

private:
    // PresetBrowserDelegate: the browser's requests, checked and passed on.
    void onPresetDirectorySelected(PresetDirectory* directory) override;
    void onPresetSelected(Preset* preset) override;
    bool onSavePreset(Preset* preset) override;
    bool onSavePresetAs(juce::String name, std::vector<juce::String> categories) override;
    bool onDeletePreset(Preset* preset) override;
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override;
    void onSearchStringChanged(juce::String text) override;
    void onPresetFav(Preset* preset) override;
    bool userPresetExists(juce::String name) override;
    std::vector<juce::String> getPresetCategories(Preset* preset) override;

    /** Whether preset is still one of the library's presets (a user preset is rebuilt by every
        save and delete). */
    bool libraryHolds(const Preset* preset) const;
    void setIconImage(juce::ImageButton& button, const juce::Image& image);

    std::unique_ptr<OverlaysManager> overlaysManager;
    PresetBrowser* presetBrowser = nullptr;
    PresetManager* presetManager = nullptr;
    PluginHeaderDelegate* delegate = nullptr;
    std::string productId;

public:
    juce::ImageButton appLogoImageButton;
    juce::DrawableButton appLogoButton { "APP", juce::DrawableButton::ImageStretched };
    juce::DrawableButton helpButton { "Help", juce::DrawableButton::ImageStretched };
    juce::DrawableButton makerLogoButton;
    juce::TextButton appNameButton;
    juce::TextButton updateButton;
    juce::ImageButton randomizeButton;
    juce::ImageButton undoButton;
    juce::ImageButton redoButton;
    juce::Component presetBar;
    juce::TextButton presetNameButton;
    juce::ArrowButton previousButton { "previous", 0.5f, juce::Colours::white };
    juce::ArrowButton nextButton { "next", 0.0f, juce::Colours::white };

private:
    AppNameButtonLookAndFeel appNameLookAndFeel;
    PresetButtonLookAndFeel presetButtonLookAndFeel;

    std::vector<Preset*> presets;
    /** The name last given by setPresetName or a save-as: what SAVE writes under when no
        preset is current. */
    juce::String presetName;
    /** The name the bar shows, without the modified mark. */
    juce::String shownName;
    /** The help address the help button opens, once accepted. */
    juce::String openedHelpUrl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginHeader)
};
