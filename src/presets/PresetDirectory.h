#pragma once

#include "presets/PackInfo.h"
#include "presets/PresetObject.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/**
    A directory of the preset browser: ALL, USER, FAVOURITES, or a factory folder
    or pack (type Folder). Presets register and unregister themselves in
    `presets`, so the list never holds a destroyed preset.
*/
class PresetDirectory : public PresetObject
{
public:
    /** The built-in kinds take their fixed names ("ALL", "USER", "FAVOURITES")
        whatever name is given; a Folder takes the given name in upper case. */
    PresetDirectory(PackInfo::DirectoryType type, juce::String name);

    /** A Folder directory named after the folder, in upper case. */
    explicit PresetDirectory(juce::File folder);

    ~PresetDirectory() override;

    /** Drops null entries from `presets` and returns how many remain. */
    int presetCount();

    bool operator<(const PresetDirectory& other) const;

    /** Directory order: by type (ALL, USER, FAVOURITES, folders), then maker's
        packs before others, then by name. A strict weak order. */
    static bool compareDirectories(PresetDirectory* a, PresetDirectory* b);

    PackInfo packInfo;
    /** The picture shown for the directory; null by default. */
    juce::Image image;
    /** Not owned: the presets that belong here, in order of creation. */
    std::vector<PresetObject*> presets;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetDirectory)
};
