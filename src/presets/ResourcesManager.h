#pragma once

#include <juce_core/juce_core.h>

/**
    Where presets live. Every folder is created level by level when missing; a
    level that neither exists nor can be created gives an empty juce::File.
    [any thread] File system calls only: keep them off the audio thread.
*/
namespace ResourcesManager
{
/** The user's documents folder, "TOLVEN", "TOLVEN Chorus", then subFolder when
    it is not empty ("Presets" holds the user presets; the product folder itself
    is where older versions kept them). On Linux the documents folder follows
    the XDG user folders under $HOME (~/Documents by default). */
juce::File getUserDirectory(juce::String subFolder);

/** The system-wide presets folder of the product, then subFolder when it is
    not empty: /Library/Audio/Presets/TOLVEN/TOLVEN Chorus on macOS,
    /usr/share/TOLVEN/TOLVEN Chorus on Linux. */
juce::File getResourcesDirectory(juce::String subFolder);

/** True when folder exists (as a folder or as a file); otherwise creates it
    and returns whether that succeeded. */
bool checkDirectory(juce::File folder);

/** The resolution both lookups use: from base, each non-empty level in turn,
    checked (and created) with checkDirectory; empty at the first level that
    fails. */
juce::File resolveFolder(const juce::File& base, const juce::StringArray& levels);
} // namespace ResourcesManager
