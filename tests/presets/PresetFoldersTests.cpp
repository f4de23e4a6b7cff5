/*
 * Tests where the program puts its user folders and its settings file, and how the shared settings
 * file is written and read. testHome aborts the whole program unless HOME lies inside the build
 * folder, because the tests create and delete real folders. The PresetFolders fixture clears the
 * Documents folder before and after each test. The SettingsFile tests check the file's place,
 * sharing between AppProperties instances, compatibility with juce::PropertiesFile in all three
 * storage forms, and how an unreadable file is reported.
 */
#include "presets/AppProperties.h"
#include "presets/ResourcesManager.h"

#include <gtest/gtest.h>

#include <juce_data_structures/juce_data_structures.h>

#include <cstdio>
#include <cstdlib>

namespace
{
/** CTest runs every test with HOME inside the build folder. Run any other way,
    these tests would write into a real user's folders: stop the program. */
juce::File testHome()
{
    // "~" resolves to the HOME the process was started with.
    const juce::File home("~");

    if (!home.isAChildOf(juce::File(TOLVEN_TEST_BUILD_DIR)))
    {
        std::fprintf(stderr, "HOME (%s) is not inside the build folder: run these tests through ctest.\n",
                     home.getFullPathName().toRawUTF8());
        std::abort();
    }

    return home;
}

class PresetFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = testHome();
        documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
        // Checked before the recursive delete below, so that only a folder inside the test home is
        // ever removed.
        ASSERT_TRUE(documents.isAChildOf(home));
        documents.deleteRecursively();
    }

    void TearDown() override
    {
        // Checked again because SetUp may have stopped at its assert with documents set outside
        // home.
        if (documents.isAChildOf(home))
            documents.deleteRecursively();
    }

    juce::File home;
    juce::File documents;
};
} // namespace

TEST_F(PresetFolders, UserPresetsFolderIsCreatedLevelByLevel)
{
    const auto presets = ResourcesManager::getUserDirectory("Presets");

    EXPECT_EQ(presets, documents.getChildFile("TOLVEN").getChildFile("TOLVEN Chorus").getChildFile("Presets"));
    EXPECT_TRUE(presets.isDirectory());

    // An empty name gives the product folder itself, the parent of Presets.
    const auto legacy = ResourcesManager::getUserDirectory("");
    EXPECT_EQ(legacy, presets.getParentDirectory());
    EXPECT_TRUE(legacy.isDirectory());
}

TEST_F(PresetFolders, FileInTheWayGivesAnEmptyResult)
{
    const auto maker = documents.getChildFile("TOLVEN");
    ASSERT_TRUE(maker.createDirectory());
    // A plain file where the product folder should be, so the folder cannot be created and
    // getUserDirectory returns an empty File.
    ASSERT_TRUE(maker.getChildFile("TOLVEN Chorus").replaceWithText("not a folder"));

    EXPECT_EQ(ResourcesManager::getUserDirectory("Presets"), juce::File());
    // checkDirectory is true for any existing path, even a file.
    EXPECT_TRUE(ResourcesManager::checkDirectory(maker.getChildFile("TOLVEN Chorus"))); // exists, as a file
}

TEST_F(PresetFolders, ResolveFolderFromAnyBase)
{
    const auto base = home.getChildFile("resolve-base");
    base.deleteRecursively();

    // The empty name in the list is skipped, so "A", "", "B" resolves to base/A/B, and both levels
    // are created.
    EXPECT_EQ(ResourcesManager::resolveFolder(base, { "A", "", "B" }), base.getChildFile("A").getChildFile("B"));
    EXPECT_TRUE(base.getChildFile("A").getChildFile("B").isDirectory());
    // An empty base gives an empty result, and checkDirectory is false for it.
    EXPECT_EQ(ResourcesManager::resolveFolder(juce::File(), { "A" }), juce::File());
    EXPECT_FALSE(ResourcesManager::checkDirectory(juce::File()));

    base.deleteRecursively();
}

TEST(SettingsFile, LivesInTheConfigFolder)
{
    const auto home = testHome();
    AppProperties properties;
    const auto file = properties.getFile();

    EXPECT_TRUE(file.isAChildOf(home));
    EXPECT_EQ(file.getFileName(), "TOLVEN Chorus.settings");
    EXPECT_EQ(file.getParentDirectory().getFileName(), "TOLVEN Chorus");
    EXPECT_TRUE(file.getFullPathName().contains("/.config/TOLVEN/"));
    EXPECT_TRUE(file.existsAsFile());

    // Compressed binary: not readable as XML text.
    EXPECT_EQ(juce::parseXML(file), nullptr);
}

TEST(SettingsFile, InstancesShareFavourites)
{
    testHome();
    AppProperties first;
    AppProperties second;

    first.saveFavoritePresets("FACTORY/RAINBOW\n");
    // second never wrote, so it must read what first saved to the file rather than its own copy.
    EXPECT_EQ(second.retrieveFavoritePresets(), "FACTORY/RAINBOW\n");

    second.saveFavoritePresets("");
    EXPECT_EQ(first.retrieveFavoritePresets(), "");

    // The last writer wins even when its own copy already held the text.
    first.saveFavoritePresets("FACTORY/TRILL\n");
    second.saveFavoritePresets("USER/MINE\n");
    first.saveFavoritePresets("FACTORY/TRILL\n");
    EXPECT_EQ(second.retrieveFavoritePresets(), "FACTORY/TRILL\n");

    AppProperties reopened;
    EXPECT_EQ(reopened.retrieveFavoritePresets(), "FACTORY/TRILL\n");
    EXPECT_EQ(AppProperties::getFavoritesString(), "FavoritePresets");
}

TEST(SettingsFile, ReadAndWrittenInTheFrameworksForms)
{
    testHome();
    juce::File file;
    juce::MemoryBlock ours;
    {
        AppProperties properties;
        ASSERT_TRUE(properties.saveFavoritePresets("FACTORY/RAINBOW\n"));
        file = properties.getFile();
        ASSERT_TRUE(file.loadFileAsData(ours));
    }

    const auto frameworkFile = [&](juce::PropertiesFile::StorageFormat format) {
        juce::PropertiesFile::Options options;
        options.storageFormat = format;
        // -1 turns off the framework's timed saves, so the file changes only on the explicit save
        // calls.
        options.millisecondsBeforeSaving = -1;
        return std::make_unique<juce::PropertiesFile>(file, options);
    };

    {
        // The framework reads what we wrote, and writes the very same bytes.
        auto framework = frameworkFile(juce::PropertiesFile::storeAsCompressedBinary);
        EXPECT_EQ(framework->getValue("FavoritePresets"), "FACTORY/RAINBOW\n");
        EXPECT_EQ(framework->getValue("ProductName"), "TOLVEN Chorus");
        ASSERT_TRUE(framework->save());
        juce::MemoryBlock theirs;
        ASSERT_TRUE(file.loadFileAsData(theirs));
        // The framework's save must reproduce our file byte for byte.
        EXPECT_TRUE(theirs == ours);
    }

    // Each of the framework's forms reads back.
    const juce::String favourites(juce::CharPointer_UTF8("FACTORY/TRILL\nUSER/\xC3\x84"));
    for (const auto format : { juce::PropertiesFile::storeAsCompressedBinary, juce::PropertiesFile::storeAsBinary,
                               juce::PropertiesFile::storeAsXML })
    {
        SCOPED_TRACE(static_cast<int>(format));
        {
            auto framework = frameworkFile(format);
            framework->setValue("FavoritePresets", favourites);
            ASSERT_TRUE(framework->save());
        }
        AppProperties properties;
        juce::String text;
        EXPECT_TRUE(properties.readFavoritePresets(text));
        EXPECT_EQ(text, favourites);
    }
    // Removed so that later tests start without this file.
    file.deleteFile();
}

TEST(SettingsFile, UnreadableFileGivesNoFavourites)
{
    testHome();
    AppProperties properties;
    properties.saveFavoritePresets("FACTORY/RAINBOW\n");
    ASSERT_TRUE(properties.getFile().replaceWithText("garbage that is neither binary settings nor XML"));

    // An unreadable file makes retrieveFavoritePresets return an empty text, the same result as a
    // file with no favourites.
    EXPECT_EQ(properties.retrieveFavoritePresets(), "");

    // Told apart from an empty favourites text, so that callers keep their flags.
    juce::String text = "untouched";
    // readFavoritePresets returns false and leaves text untouched, which tells this case apart
    // from a saved empty text.
    EXPECT_FALSE(properties.readFavoritePresets(text));
    EXPECT_EQ(text, "untouched");

    properties.saveFavoritePresets("");
    // After a good save of an empty text, the read succeeds and sets text to "".
    EXPECT_TRUE(properties.readFavoritePresets(text));
    EXPECT_EQ(text, "");
}
