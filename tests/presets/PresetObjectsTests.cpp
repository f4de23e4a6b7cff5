/*
 * Tests the preset and directory objects: how each kind of preset is tagged and named, how presets
 * register with and leave a PresetDirectory, and how presets and directories sort. Presets are
 * built against a local factory directory, so each test's directory must outlive the presets that
 * point into it. The tests also check that categories are re-read only from preset files on disk,
 * and that upper-casing does not depend on the C locale.
 */
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "presets/PresetParser.h"
#include "presets/TextCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <memory>
#include <string>

namespace
{
using Tags = std::vector<juce::String>;

// A Folder directory named "Factory"; presets built with it register in its presets list and take
// its upper-cased name as a tag.
PresetDirectory factoryDirectory()
{
    return PresetDirectory(PackInfo::DirectoryType::Folder, "Factory");
}

// Lists the names in order, so a failing sort shows the whole order and not just one wrong
// pointer.
std::vector<juce::String> namesOf(const std::vector<Preset*>& presets)
{
    std::vector<juce::String> names;
    for (auto* preset : presets)
        names.push_back(preset->name);
    return names;
}
} // namespace

TEST(PresetObjects, TagsByKind)
{
    auto factory = factoryDirectory();
    PresetDirectory user(PackInfo::DirectoryType::User, "ignored");

    // The zip index constructor makes an archive preset; the directory name passed as a tag comes
    // back upper-cased, after the ALL tag the preset adds itself.
    Preset archived(3, "Rainbow", &factory, { factory.name }, {});
    // MakeUserPreset returns an owning raw pointer, so it is wrapped at once; user presets carry
    // zipIndex -1 because they do not live in an archive.
    std::unique_ptr<Preset> userPreset(Preset::MakeUserPreset(juce::File("/tmp/My sound.chprs"), "my sound", &user, {}));
    // A preset built from a parameter tree becomes the DEFAULT preset, tagged only ALL and kept
    // out of the directory list.
    Preset defaultPreset(juce::ValueTree("Parameters"), &factory);

    EXPECT_EQ(archived.tags, (Tags { "ALL", "FACTORY" }));
    EXPECT_EQ(archived.presetKind, Preset::archivePreset);
    EXPECT_EQ(archived.zipIndex, 3);
    EXPECT_EQ(archived.name, "RAINBOW");

    EXPECT_EQ(userPreset->tags, (Tags { "ALL", "USER" }));
    EXPECT_TRUE(userPreset->isUser());
    EXPECT_EQ(userPreset->name, "MY SOUND");
    EXPECT_EQ(userPreset->zipIndex, -1);

    EXPECT_EQ(defaultPreset.tags, (Tags { "ALL" }));
    EXPECT_TRUE(defaultPreset.isDefault());
    EXPECT_EQ(defaultPreset.name, "DEFAULT");

    // Presets register with their directory; the DEFAULT preset does not.
    EXPECT_EQ(factory.presets, (std::vector<PresetObject*> { &archived }));
    EXPECT_EQ(user.presets, (std::vector<PresetObject*> { userPreset.get() }));
}

TEST(PresetObjects, FavouriteTagFollowsTheFlag)
{
    auto factory = factoryDirectory();
    Preset preset(0, "Rainbow", &factory, { factory.name }, {});

    // Setting the flag twice adds the tag twice; clearing the flag removes both copies.
    preset.setIsFavorite(true);
    preset.setIsFavorite(true);
    EXPECT_TRUE(preset.isFavorite);
    EXPECT_EQ(preset.tags, (Tags { "ALL", "FACTORY", "FAVOURITES", "FAVOURITES" }));

    preset.setIsFavorite(false);
    EXPECT_FALSE(preset.isFavorite);
    EXPECT_EQ(preset.tags, (Tags { "ALL", "FACTORY" }));
}

TEST(PresetObjects, DestroyedPresetsLeaveTheirDirectory)
{
    auto factory = factoryDirectory();
    auto first = std::make_unique<Preset>(0, "First", &factory, Tags {}, Tags {});
    Preset second(1, "Second", &factory, {}, {});

    factory.presets.push_back(first.get()); // listed twice: both go
    first.reset();
    EXPECT_EQ(factory.presets, (std::vector<PresetObject*> { &second }));

    // The null entries are added to check that presetCount strips them from the list itself, as
    // the list check below shows, and does not merely skip them while counting.
    factory.presets.insert(factory.presets.begin(), nullptr);
    factory.presets.push_back(nullptr);
    EXPECT_EQ(factory.presetCount(), 1);
    EXPECT_EQ(factory.presets, (std::vector<PresetObject*> { &second }));
}

TEST(PresetObjects, PresetOrder)
{
    auto factory = factoryDirectory();
    Preset zulu(0, "Zulu", &factory, {}, {});
    Preset defaultPreset(juce::ValueTree("Parameters"), &factory);
    Preset alpha(1, "alpha", &factory, {}, {});
    // Built by index like any archive preset, so it must sort among the named presets and not
    // ahead of them like the real DEFAULT.
    Preset namedDefault(2, "Default", &factory, {}, {}); // a factory preset that happens to be called so
    Preset beta(3, "Beta", &factory, {}, {});

    std::vector<Preset*> presets { &zulu, &namedDefault, &defaultPreset, &beta, &alpha };
    // std::sort needs a strict weak ordering, which is why the two self-comparisons below must be
    // false.
    std::sort(presets.begin(), presets.end(), Preset::comparePresets);

    EXPECT_EQ(presets.front(), &defaultPreset);
    // Names are upper-cased on construction, so "alpha" sorts before "Beta" however it was typed.
    EXPECT_EQ(namesOf(presets), (Tags { "DEFAULT", "ALPHA", "BETA", "DEFAULT", "ZULU" }));
    EXPECT_EQ(presets[3], &namedDefault);

    EXPECT_FALSE(Preset::comparePresets(&defaultPreset, &defaultPreset));
    EXPECT_FALSE(Preset::comparePresets(&alpha, &alpha));
}

TEST(PresetObjects, DirectoryOrder)
{
    // The constructor arguments are given in a jumbled order on purpose so that the sort has work
    // to do.
    PresetDirectory folder(PackInfo::DirectoryType::Folder, "Factory");
    // All, User and Favourites directories take the kind's name whatever name is passed
    // ("whatever" and "" both give ALL or USER).
    PresetDirectory all(PackInfo::DirectoryType::All, "whatever");
    PresetDirectory favourites(PackInfo::DirectoryType::Favourites, "");
    PresetDirectory user(PackInfo::DirectoryType::User, "");
    PresetDirectory pack(PackInfo::DirectoryType::Folder, "a pack");
    PresetDirectory makerPack(PackInfo::DirectoryType::Folder, "Zed pack");
    // Maker packs sort after the three fixed kinds and ahead of every plain folder; the plain
    // folders then sort by name, so A PACK comes before FACTORY.
    makerPack.packInfo.makerPack = true;

    std::vector<PresetDirectory*> directories { &folder, &pack, &all, &favourites, &makerPack, &user };
    std::sort(directories.begin(), directories.end(), PresetDirectory::compareDirectories);

    std::vector<juce::String> names;
    for (auto* directory : directories)
        names.push_back(directory->name);

    EXPECT_EQ(names, (Tags { "ALL", "USER", "FAVOURITES", "ZED PACK", "A PACK", "FACTORY" }));
    EXPECT_EQ(all.objectKind, PresetObject::directoryObject);
}

TEST(PresetObjects, FolderDirectoryTakesTheFolderName)
{
    const juce::File folder("/somewhere/Pads and Strings");
    // Built from a File, the directory's name comes from the folder's last path part, upper-cased,
    // and its type is Folder.
    PresetDirectory directory(folder);

    EXPECT_EQ(directory.name, "PADS AND STRINGS");
    EXPECT_EQ(directory.file, folder);
    EXPECT_EQ(directory.packInfo.type, PackInfo::DirectoryType::Folder);
}

TEST(PresetObjects, CheckCategoriesReadsFilesButKeepsArchiveEntries)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("tolven-categories");
    // Clears anything left over from an earlier run, so the folder is created fresh.
    folder.deleteRecursively();
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile("Warm.chprs");
    ASSERT_TRUE(file.replaceWithText("<plist><dict><key>Categories</key><array><string>Warm</string></array>"
                                     "</dict></plist>"));

    PresetParser parser;
    auto factory = factoryDirectory();
    // An archive preset keeps the categories it was given, because it has no file to re-read.
    Preset archived(0, "Rainbow", &factory, {}, { "kept" });
    Preset onDisk(file, "Warm", &factory, {}, {});
    // The file does not exist, so the stale category is dropped and nothing replaces it.
    Preset missing(folder.getChildFile("Gone.chprs"), "Gone", &factory, {}, { "stale" });

    archived.checkCategories(&parser);
    onDisk.checkCategories(&parser);
    missing.checkCategories(&parser);

    EXPECT_EQ(archived.categories, (Tags { "kept" }));
    // Categories read from the file are lower-cased ("Warm" → "warm").
    EXPECT_EQ(onDisk.categories, (Tags { "warm" }));
    EXPECT_TRUE(missing.categories.empty());

    folder.deleteRecursively();
}

TEST(PresetObjects, NamesAreUpperCasedAlikeInEveryLocale)
{
    struct Case
    {
        const char* text; ///< UTF-8
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        { "été", "ÉTÉ", "été" },
        { "Ça ñu ÿ", "ÇA ÑU Ÿ", "ça ñu ÿ" },
        { "Łódź", "ŁÓDŹ", "łódź" },
        { "αβγ Ωμέγα", "ΑΒΓ ΩΜΈΓΑ", "αβγ ωμέγα" },
        { "Жук", "ЖУК", "жук" },
        { "straße", "STRAßE", "straße" }, // ß has no one-character upper case
        { "Wide 2", "WIDE 2", "wide 2" },
    };
    // setlocale's returned pointer may be overwritten by the next call, so the current locale name
    // is copied before it is changed.
    const auto previous = std::string(std::setlocale(LC_ALL, nullptr));
    for (const char* locale : { "C", "C.UTF-8", "POSIX" })
    {
        // Locales the system lacks are skipped rather than failed.
        if (std::setlocale(LC_ALL, locale) == nullptr)
            continue;
        SCOPED_TRACE(locale);
        PresetDirectory directory = factoryDirectory();
        for (const auto& c : cases)
        {
            const auto text = juce::String::fromUTF8(c.text);
            SCOPED_TRACE(c.text);
            Preset preset(text, &directory, {}, {});
            EXPECT_EQ(preset.name, juce::String::fromUTF8(c.upper));
            // A directory named after a folder goes through the same upper-casing as a preset
            // name.
            EXPECT_EQ(PresetDirectory(juce::File("/tmp").getChildFile(text)).name, juce::String::fromUTF8(c.upper));
            EXPECT_EQ(TextCase::toLower(text), juce::String::fromUTF8(c.lower));
        }
    }
    std::setlocale(LC_ALL, previous.c_str());
}
