#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

/**
    What the header asks of the editor: the preset browser's requests passed on (after the
    header has checked them against the library), randomize, undo and redo. Preset pointers
    are entries of the library's list at the time of the call. [message thread]
*/
class PluginHeaderDelegate
{
public:
    virtual ~PluginHeaderDelegate() {}

    virtual void onPresetDirectorySelected(PresetDirectory* directory) = 0;
    /** Apply preset. */
    virtual void onPresetSelected(Preset* preset) = 0;
    /** Save the current state over the user preset preset (its own file), with its
        categories. True when written. */
    virtual bool savePreset(Preset* preset) = 0;
    /** Write the current state as the user preset name. True when written. */
    virtual bool savePresetAs(juce::String name, std::vector<juce::String> categories) = 0;
    /** Delete the user preset. True when deleted. */
    virtual bool deletePreset(Preset* preset) = 0;
    virtual void onSelectedCategoriesChanged(std::vector<juce::String> categories) = 0;
    virtual void onSearchStringChanged(juce::String text) = 0;
    /** The browser has flipped preset's favourite flag. */
    virtual void onPresetFav(Preset* preset) = 0;
    virtual void onRandomize() = 0;
    virtual void onUndo() = 0;
    virtual void onRedo() = 0;
    /** The browser was closed from the header: favourites may have changed in another
        instance. */
    virtual void onPresetBrowserOpened() = 0;
};
