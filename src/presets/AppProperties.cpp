#include "presets/AppProperties.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
const char* const applicationName = "TOLVEN Chorus";
const char* const productNameKey = "ProductName";
const char* const favouritesKey = "FavoritePresets";

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "TOLVEN/TOLVEN Chorus";
    options.commonToAllUsers = false;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    // Saved explicitly after every change: no timer, so any thread may save.
    options.millisecondsBeforeSaving = -1;
    return options;
}

juce::File settingsFile(const juce::PropertiesFile::Options& options)
{
#if JUCE_LINUX || JUCE_BSD
    // The framework would put the file straight under the home folder; settings
    // belong in the XDG configuration folder.
    juce::File configHome;
    const auto xdg = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});

    if (juce::File::isAbsolutePath(xdg))
        configHome = juce::File(xdg);
    else
        configHome = juce::File("~/.config");

    return configHome.getChildFile(options.folderName)
        .getChildFile(options.applicationName)
        .withFileExtension(options.filenameSuffix);
#else
    return options.getDefaultFile();
#endif
}
} // namespace

AppProperties::AppProperties()
{
    const auto options = settingsOptions();
    propertiesFile = new juce::PropertiesFile(settingsFile(options), options);
    propertiesFile->setValue(productNameKey, juce::String(applicationName));
    propertiesFile->saveIfNeeded();
}

AppProperties::~AppProperties()
{
    delete propertiesFile;
}

void AppProperties::saveFavoritePresets(juce::String text)
{
    propertiesFile->setValue(favouritesKey, text);
    // Written even when this copy already holds the text: another instance may
    // have written something else since, and the last writer wins.
    propertiesFile->save();
}

juce::String AppProperties::retrieveFavoritePresets()
{
    juce::String text;
    readFavoritePresets(text);
    return text;
}

bool AppProperties::readFavoritePresets(juce::String& text)
{
    if (!propertiesFile->reload())
        return false;

    text = propertiesFile->getValue(favouritesKey, {});
    return true;
}

juce::String AppProperties::getFavoritesString()
{
    return favouritesKey;
}

juce::File AppProperties::getFile() const
{
    return propertiesFile->getFile();
}
