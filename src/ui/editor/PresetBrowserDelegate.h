#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

/**
    What the preset browser asks of its owner (the header, which passes the requests on to the
    editor and the preset library). The browser holds no preset logic: every request and
    every question about the library goes through here. Preset pointers handed over are
    entries of the list last given to PresetBrowser::setPresets. [message thread]
*/
class PresetBrowserDelegate
{
public:
    virtual ~PresetBrowserDelegate() {}

    /** A directory row was selected. */
    virtual void onPresetDirectorySelected(PresetDirectory* directory) = 0;
    /** A preset row was selected: apply it. */
    virtual void onPresetSelected(Preset* preset) = 0;
    /** The user confirmed overwriting preset, the user preset selected in the browser, with
        the current state. True when it was written. */
    virtual bool onSavePreset(Preset* preset) = 0;
    /** Save the current state as a user preset named name (as typed) with categories (lower
        case). True when it was written; false when the library refused the name or could not
        write it. The browser asks first when a user preset of that name exists. */
    virtual bool onSavePresetAs(juce::String name, std::vector<juce::String> categories) = 0;
    /** The user confirmed deleting preset, the user preset selected in the browser. True when
        it was deleted. */
    virtual bool onDeletePreset(Preset* preset) = 0;
    /** The tag filter changed (lower-case names). */
    virtual void onSelectedCategoriesChanged(std::vector<juce::String> categories) = 0;
    /** The search text changed (as typed). */
    virtual void onSearchStringChanged(juce::String text) = 0;
    /** A preset's favourite mark was toggled. */
    virtual void onPresetFav(Preset* preset) = 0;

    /** Whether the library holds a user preset that a save under name would replace (names
        compared in upper case, as the library lists them). */
    virtual bool userPresetExists(juce::String name) = 0;
    /** A copy of preset's categories, read safely (the library's background reader writes
        them). */
    virtual std::vector<juce::String> getPresetCategories(Preset* preset) = 0;
};
