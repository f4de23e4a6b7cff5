#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class PropertiesFile;
}

/**
    The per-user settings file of the product, shared by every instance. Its one
    task is to keep the favourites text; every read reloads the file first, so a
    favourite marked in one instance shows up in the others.

    Linux: $XDG_CONFIG_HOME (or ~/.config)/TOLVEN/TOLVEN Chorus/TOLVEN Chorus.settings,
    in the framework's compressed binary form. The suffix, folders and keys are
    fixed for good: saved favourites must survive updates.

    [message thread] Reloading and saving touch the disk: never call from the
    audio thread. The framework's properties file locks its own values.
*/
class AppProperties
{
public:
    /** Opens the settings file and stores the product name in it. */
    AppProperties();
    /** Lets the framework save pending changes. */
    ~AppProperties();

    void saveFavoritePresets(juce::String text);

    /** Reloads the file, then returns the favourites text; empty when there is
        none or the file cannot be read. */
    juce::String retrieveFavoritePresets();

    /** Reloads the file and hands out the favourites text. False, with text left
        alone, when the file exists but cannot be read: "no favourites" and "could
        not tell" must not look alike, or a damaged file would clear every flag. */
    bool readFavoritePresets(juce::String& text);

    /** The key of the favourites text. */
    static juce::String getFavoritesString();

    /** Where the settings live. */
    juce::File getFile() const;

private:
    juce::PropertiesFile* propertiesFile = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AppProperties)
};
