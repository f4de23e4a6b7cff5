#pragma once

// The plug-in's folders under the test's HOME (CTest points HOME and XDG_CONFIG_HOME into the
// build folder, and the program stops at start unless HOME lies there): where user presets are
// written and where the settings file keeps the favourites.

#include <juce_core/juce_core.h>

namespace WindowTest
{
/** The user presets' folder. */
juce::File userPresetFolder();
/** The per-user settings file. */
juce::File settingsFile();
/** The favourites as the settings file holds them ("DIRECTORY/NAME" lines); empty when the
    file or the entry is missing. */
juce::String favouritesInSettings();
/** Removes the plug-in's user presets and settings, so that a test starts from a fresh user. */
void clearUserFolders();
} // namespace WindowTest
