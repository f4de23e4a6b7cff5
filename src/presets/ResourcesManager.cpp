/*
 * Builds preset folders by walking from a base folder through the maker, product and optional
 * sub-folder names, creating each missing level. Both lookups share resolveFolder, which gives an
 * empty juce::File at the first level checkDirectory can neither find nor create.
 */
#include "presets/ResourcesManager.h"

namespace ResourcesManager
{
namespace
{
const char* const makerFolder = "TOLVEN";
const char* const productFolder = "TOLVEN Chorus";

juce::File systemPresetsBase()
{
#if JUCE_MAC
    return juce::File("/Library").getChildFile("Audio").getChildFile("Presets");
#else
    return juce::File("/usr/share");
#endif
}
} // namespace

juce::File resolveFolder(const juce::File& base, const juce::StringArray& levels)
{
    if (base == juce::File())
        return {};

    auto folder = base;

    for (const auto& level : levels)
    {
        // An empty subFolder adds no level, so the product folder itself is returned.
        if (level.isEmpty())
            continue;

        folder = folder.getChildFile(level);

        if (!checkDirectory(folder))
            return {};
    }

    return folder;
}

bool checkDirectory(juce::File folder)
{
    if (folder == juce::File())
        return false;

    // Any existing entry passes, even a plain file of that name.
    if (folder.exists())
        return true;

    return folder.createDirectory().wasOk();
}

juce::File getUserDirectory(juce::String subFolder)
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    return resolveFolder(documents, { makerFolder, productFolder, subFolder });
}

juce::File getResourcesDirectory(juce::String subFolder)
{
    return resolveFolder(systemPresetsBase(), { makerFolder, productFolder, subFolder });
}
} // namespace ResourcesManager
