#pragma once

#include <juce_core/juce_core.h>

/**
    What the preset browser knows about a directory: its kind and, for preset
    packs, the description read from the pack's "packInfo.plist". A plain value:
    copying copies every member.
*/
struct PackInfo
{
    /** Directory kinds, in the order the browser lists them. */
    enum class DirectoryType : int
    {
        All = 0,
        User = 1,
        Favourites = 2,
        Folder = 3 ///< a factory folder or a preset pack
    };

    DirectoryType type = DirectoryType::All;
    juce::String packName;
    juce::String packDescription;
    juce::URL packUrl;
    /** The pack information file marks the pack as one of the maker's own. */
    bool makerPack = false;
};
