/*
 * Builds the browser's directories and orders them. The built-in types get fixed names, and a
 * Folder gets the given name in upper case. presetCount first drops null entries from the list.
 * The order is by type value, then maker packs first, then by name.
 */
#include "presets/PresetDirectory.h"

#include "presets/TextCase.h"

#include <algorithm>

namespace
{
juce::String nameForType(PackInfo::DirectoryType type, const juce::String& name)
{
    switch (type)
    {
        case PackInfo::DirectoryType::All:
            return "ALL";
        case PackInfo::DirectoryType::User:
            return "USER";
        case PackInfo::DirectoryType::Favourites:
            return "FAVOURITES";
        case PackInfo::DirectoryType::Folder:
            break;
    }
    // Only Folder reaches this line through the switch, as does any value the switch does not
    // list.
    return TextCase::toUpper(name);
}
} // namespace

PresetDirectory::PresetDirectory(PackInfo::DirectoryType type, juce::String directoryName)
{
    objectKind = directoryObject;
    packInfo.type = type;
    name = nameForType(type, directoryName);
}

PresetDirectory::PresetDirectory(juce::File folder)
    : PresetDirectory(PackInfo::DirectoryType::Folder, folder.getFileName())
{
    file = folder;
}

PresetDirectory::~PresetDirectory() = default;

int PresetDirectory::presetCount()
{
    // The list is changed here, so this count is not a read-only query.
    presets.erase(std::remove(presets.begin(), presets.end(), nullptr), presets.end());
    return static_cast<int>(presets.size());
}

bool PresetDirectory::operator<(const PresetDirectory& other) const
{
    if (packInfo.type != other.packInfo.type)
        return static_cast<int>(packInfo.type) < static_cast<int>(other.packInfo.type);

    // Example: a maker pack compared with another Folder that is not one returns true, so the
    // maker pack sorts first.
    if (packInfo.makerPack != other.packInfo.makerPack)
        return packInfo.makerPack;

    return name < other.name;
}

bool PresetDirectory::compareDirectories(PresetDirectory* a, PresetDirectory* b)
{
    return *a < *b;
}
