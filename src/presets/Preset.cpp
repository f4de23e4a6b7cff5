/*
 * Builds the four kinds of preset, ties each to its directory's preset list, and keeps the
 * favourite tag, the categories and the sort order. The file and archive constructors delegate to
 * the common constructor, which upper-cases the name, puts "ALL" before the given tags and appends
 * the preset to its owner's list. The DEFAULT constructor sets only its own fields and does not
 * register. The destructor removes every entry for this preset from the owner's list, so a
 * directory's list never outlives its presets.
 */
#include "presets/Preset.h"

#include "presets/PresetDirectory.h"
#include "presets/PresetParser.h"
#include "presets/TextCase.h"

#include <algorithm>

namespace
{
const juce::String allTag { "ALL" };
const juce::String favouritesTag { "FAVOURITES" };
} // namespace

Preset::Preset(juce::String presetName, PresetDirectory* owner, std::vector<juce::String> extraTags,
               std::vector<juce::String> presetCategories)
    : directory(owner), categories(std::move(presetCategories))
{
    objectKind = presetObject;
    // Names are compared in this upper-case form by operator< and operator==.
    name = TextCase::toUpper(presetName);
    tags.reserve(extraTags.size() + 1);
    tags.push_back(allTag);
    tags.insert(tags.end(), extraTags.begin(), extraTags.end());

    // This registration is undone in the destructor.
    if (directory != nullptr)
        directory->presets.push_back(this);
}

Preset::Preset(juce::File presetFile, juce::String presetName, PresetDirectory* owner,
               std::vector<juce::String> extraTags, std::vector<juce::String> presetCategories)
    : Preset(std::move(presetName), owner, std::move(extraTags), std::move(presetCategories))
{
    presetKind = filePreset;
    file = presetFile;
}

Preset::Preset(int archiveIndex, juce::String presetName, PresetDirectory* owner,
               std::vector<juce::String> extraTags, std::vector<juce::String> presetCategories)
    : Preset(std::move(presetName), owner, std::move(extraTags), std::move(presetCategories))
{
    presetKind = archivePreset;
    zipIndex = archiveIndex;
}

// The directory is kept so that operator== can compare its name, but the preset is not added to
// the list; the destructor's erase then finds nothing to remove.
Preset::Preset(juce::ValueTree, PresetDirectory* owner) : presetKind(defaultPreset), directory(owner)
{
    objectKind = presetObject;
    name = "DEFAULT";
    tags.push_back(allTag);
}

Preset::~Preset()
{
    if (directory != nullptr)
    {
        auto& list = directory->presets;
        // The cast is needed because the list holds PresetObject pointers; remove drops every copy
        // of this pointer.
        list.erase(std::remove(list.begin(), list.end(), static_cast<PresetObject*>(this)), list.end());
    }
}

Preset* Preset::MakeUserPreset(juce::File presetFile, juce::String presetName, PresetDirectory* owner,
                               std::vector<juce::String> presetCategories)
{
    auto* preset = new Preset(presetFile, std::move(presetName), owner, { "USER" }, std::move(presetCategories));
    // Overrides the filePreset kind set by the file constructor.
    preset->presetKind = userPreset;
    return preset;
}

void Preset::setIsFavorite(bool favorite)
{
    isFavorite = favorite;

    // No duplicate check: calling with true twice leaves two "FAVOURITES" tags, and one call with
    // false removes both.
    if (favorite)
        tags.push_back(favouritesTag);
    else
        tags.erase(std::remove(tags.begin(), tags.end(), favouritesTag), tags.end());
}

void Preset::checkCategories(PresetParser* parser)
{
    if (presetKind == archivePreset || parser == nullptr)
        return;

    // Any non-archive preset without an existing file, including DEFAULT with its empty file, ends
    // up with no categories.
    if (file == juce::File() || !file.existsAsFile())
    {
        categories.clear();
        return;
    }

    auto document = PresetParser::makeDocument(file);
    categories = parser->categoriesFromPreset(document.get());
}

bool Preset::operator<(const Preset& other) const
{
    const bool thisDefault = isDefault();
    const bool otherDefault = other.isDefault();

    // DEFAULT sorts first: if this is DEFAULT and other is not, the result is true; in the reverse
    // case it is false.
    if (thisDefault != otherDefault)
        return thisDefault;

    // Two DEFAULT presets compare as equivalent, which keeps the order strict and weak.
    if (thisDefault)
        return false;

    return name < other.name;
}

bool Preset::operator==(const Preset& other) const
{
    // A missing directory compares as an empty name.
    const auto directoryName = [](const PresetDirectory* d) { return d != nullptr ? d->name : juce::String(); };
    return name == other.name && directoryName(directory) == directoryName(other.directory);
}

bool Preset::comparePresets(Preset* a, Preset* b)
{
    return *a < *b;
}
