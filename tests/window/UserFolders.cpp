/*
 * Finds the plug-in's folders under the test's home: user presets below the documents directory,
 * settings below the config home, each inside one maker folder. It also reads the stored
 * favourites and wipes both maker folders.
 */
#include "window/UserFolders.h"

#include <juce_data_structures/juce_data_structures.h>

namespace WindowTest
{
namespace
{
juce::File makerDocuments()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("TOLVEN");
}

juce::File makerSettings()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
    // An unset or relative XDG_CONFIG_HOME falls back to ~/.config.
    const auto configHome = juce::File::isAbsolutePath(xdg) ? juce::File(xdg) : juce::File("~/.config");
    return configHome.getChildFile("TOLVEN");
}
} // namespace

juce::File userPresetFolder()
{
    return makerDocuments().getChildFile("TOLVEN Chorus").getChildFile("Presets");
}

juce::File settingsFile()
{
    return makerSettings().getChildFile("TOLVEN Chorus").getChildFile("TOLVEN Chorus.settings");
}

juce::String favouritesInSettings()
{
    if (!settingsFile().existsAsFile())
        return {};
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    // A negative delay means the file is never saved on its own, so reading it here leaves the
    // file on disk unchanged.
    options.millisecondsBeforeSaving = -1;
    juce::PropertiesFile settings(settingsFile(), options);
    return settings.getValue("FavoritePresets", {});
}

void clearUserFolders()
{
    makerDocuments().deleteRecursively();
    makerSettings().deleteRecursively();
}
} // namespace WindowTest
