#pragma once

#include "presets/PresetObject.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

class PresetDirectory;
class PresetParser;

/**
    One preset of the library. A preset appends itself to its directory's list
    when created (the DEFAULT preset excepted) and removes itself when destroyed.

    Not synchronised: the preset manager guards the favourite flag, the tags and
    the categories, which its background category reader may change.
*/
class Preset : public PresetObject
{
public:
    /** presetKind values. */
    static constexpr int userPreset = 1;
    static constexpr int defaultPreset = 2;
    static constexpr int archivePreset = 3;
    static constexpr int filePreset = 4;

    /** The common form: tags become "ALL" followed by the given tags. */
    Preset(juce::String name, PresetDirectory* directory, std::vector<juce::String> tags,
           std::vector<juce::String> categories);

    /** A preset read from a file of a factory or pack folder (presetKind 4). */
    Preset(juce::File file, juce::String name, PresetDirectory* directory, std::vector<juce::String> tags,
           std::vector<juce::String> categories);

    /** An entry of the compiled-in archive (presetKind 3). */
    Preset(int zipIndex, juce::String name, PresetDirectory* directory, std::vector<juce::String> tags,
           std::vector<juce::String> categories);

    /** The DEFAULT preset (presetKind 2): tagged "ALL" only and not listed in
        its directory. The state is not kept: the preset manager holds it. */
    Preset(juce::ValueTree state, PresetDirectory* directory);

    ~Preset() override;

    /** A file preset tagged "USER" with presetKind 1. The caller owns it. */
    static Preset* MakeUserPreset(juce::File file, juce::String name, PresetDirectory* directory,
                                  std::vector<juce::String> categories);

    /** true appends a "FAVOURITES" tag (also when one is already there); false
        removes every "FAVOURITES" tag. */
    void setIsFavorite(bool favorite);

    bool isUser() const { return presetKind == userPreset; }
    bool isDefault() const { return presetKind == defaultPreset; }

    /** Re-reads `categories` from the preset's file; archive entries keep
        theirs, a preset without a readable file gets none. [any thread] */
    void checkCategories(PresetParser* parser);

    bool operator<(const Preset& other) const;
    /** Same name and same directory name. */
    bool operator==(const Preset& other) const;

    /** Preset order: DEFAULT first, then by name. A strict weak order. */
    static bool comparePresets(Preset* a, Preset* b);

    int presetKind = filePreset;
    /** Not owned. */
    PresetDirectory* directory = nullptr;
    bool isFavorite = false;
    std::vector<juce::String> tags;
    /** Lower case. */
    std::vector<juce::String> categories;
    int zipIndex = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Preset)
};
