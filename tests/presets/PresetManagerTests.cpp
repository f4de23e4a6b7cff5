/*
 * Tests for the preset manager over a ZIP archive of factory presets and the user's preset files
 * in a temporary home folder. Each test builds an ArchiveLibrary, which holds a manager wired to a
 * fake delegate, and calls init. It then drives setPreset, restorePreset, savePresetAs,
 * deletePreset, filterPresets and the favourites calls. It checks the delegate's parameter tree,
 * the manager's current and selected preset pointers and flags, and the bytes left on disk. The
 * final table-driven test gives each case its own home folder with links, case clashes, file modes
 * or names that are not UTF-8, prepared before the library reads the folders.
 */
#include "presets/PresetManagerTestSupport.h"

#include "presets/FactoryPresets.h"
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <chrono>
#include <string>
#include <thread>

using namespace presettest;

namespace
{
// Preset file names whose bytes the framework's strings read as a zero (a lone 0x80, the
// euro sign of Windows-1252 names; overlong zeros) or in another length.
std::vector<std::string> oddNames()
{
    // Each name ends in ".chprs". The last cases of the table write them into both preset folders
    // and expect none of them to be listed, and their bytes to be unchanged after saves and
    // deletes.
    return { "\x80\x80\x80 lone continuations.chprs", "ab\x80" "cd.chprs",
             "a\xc0\x80" + std::string(200, 'b') + ".chprs", "x\xe0\x80\x80" + std::string(100, 'c') + ".chprs",
             "y\xf0\x80\x80\x80" + std::string(100, 'd') + ".chprs", "overlong \xc1\x81.chprs" };
}

// A blank 2x2 RGB image encoded as PNG. It is used both as the archive's pack image and as the
// user image data; the tests only check that the decoded image is valid, so its pixels do not
// matter.
juce::MemoryBlock pngBytes()
{
    juce::Image image(juce::Image::RGB, 2, 2, true);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return out.getMemoryBlock();
}

// The ArchiveWalk test expects the factory directory's packName and makerPack to be read from this
// text.
const juce::String packInfoText =
    "<plist version=\"1.0\"><dict><key>TolvenPack</key><true/>"
    "<key>PackName</key><string>Factory Sounds</string></dict></plist>";

// A small factory archive: Alpha, Rainbow (DryWet 25, Feedback 0.5, category warm),
// Wide One (category wide), pack information, a stray file and a nested folder.
juce::MemoryBlock smallArchive()
{
    // Folder entries come first because entries before any folder entry are dropped. Rainbow is
    // added before Alpha, so the ALPHA, RAINBOW order in the list shows that the list is sorted.
    // Rainbow's category is stored as "Warm" and is expected back as "warm". Alpha's list holds
    // one empty category, which is expected to read as none. The .DS_Store, pack files and the Sub
    // folder test what the walk skips and how it names nested presets.
    ZipWriter zip;
    zip.add("Presets/");
    zip.add("Presets/Factory/");
    zip.add("Presets/Factory/Rainbow.chprs", presetText({ { "DryWet", 25 }, { "Feedback", 0.5 } }, { "Warm" }));
    zip.add("Presets/Factory/Alpha.chprs", presetText({ { "DelayTime", 9 } }, { "" }));
    zip.add("Presets/Factory/Wide One.chprs", presetText({ { "StereoWidth", 0.5 } }, { "wide" }));
    zip.add("Presets/Factory/packInfo.plist", packInfoText);
    zip.addBytes("Presets/Factory/packImage.png", pngBytes());
    zip.add("Presets/Factory/.DS_Store", "junk");
    zip.add("Presets/Factory/Sub/");
    zip.add("Presets/Factory/Sub/Deep.chprs", presetText({ { "DryWet", 75 } }));
    return zip.build();
}

// Linear scan by exact name. Listed names are upper-case, so callers pass upper-case text. When
// two presets share a name, as the FOO and CAFÉ cases do, the first in list order is returned.
// Returns null when nothing matches.
Preset* findPreset(PresetManager& manager, const juce::String& name)
{
    for (auto* preset : manager.presets)
        if (preset->name == name)
            return preset;
    return nullptr;
}

// Directory names in the manager's own order, which the tests compare whole: the fixed ALL, USER
// and FAVOURITES come first, then one entry per archive folder.
std::vector<juce::String> directoryNames(PresetManager& manager)
{
    std::vector<juce::String> names;
    for (auto* directory : manager.directories)
        names.push_back(directory->name);
    return names;
}

// Only the folder's direct children, folders included, with links not followed. The names are
// sorted so that comparisons do not depend on the order the file system returns them in. A
// leftover temporary file or a blocking folder therefore shows up in the result.
std::vector<juce::String> filesIn(const juce::File& folder)
{
    std::vector<juce::String> names;
    for (const auto& file : folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        names.push_back(file.getFileName());
    std::sort(names.begin(), names.end());
    return names;
}

// Every test of this fixture gets its own HOME. The member is built before the test body and
// destroyed after the body's libraries, so a manager never outlives the folder it reads.
class PresetManagerTest : public ::testing::Test
{
protected:
    TemporaryHome home;
};
} // namespace

// Uses the real factory bundle. The expected 49 presets are DEFAULT plus 48 archive presets. The
// order check starts at index 2 because DEFAULT sits first whatever its name, and each later name
// must be strictly greater than the one before it.
TEST_F(PresetManagerTest, AFreshLibraryListsTheFactoryPresetsAndAppliesRainbow)
{
    ArchiveLibrary library(juce::MemoryBlock(FactoryPresets::data, (size_t) FactoryPresets::size), "Rainbow");
    library.init();
    auto& manager = *library.manager;

    EXPECT_EQ(directoryNames(manager), (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "FACTORY" }));
    // ASSERT rather than EXPECT, because the loop below indexes the list up to this count.
    ASSERT_EQ(manager.presets.size(), 49u);
    EXPECT_TRUE(manager.presets.front()->isDefault());
    EXPECT_EQ(manager.presets.front()->name, "DEFAULT");
    for (size_t i = 1; i < manager.presets.size(); ++i)
    {
        auto* preset = manager.presets[i];
        SCOPED_TRACE(preset->name.toStdString());
        EXPECT_EQ(preset->presetKind, Preset::archivePreset);
        EXPECT_EQ(preset->tags, (std::vector<juce::String> { "ALL", "FACTORY" }));
        EXPECT_EQ(preset->name, preset->name.toUpperCase());
        if (i > 1)
        {
            EXPECT_LT(manager.presets[i - 1]->name, preset->name);
        }
    }

    ASSERT_NE(manager.currentPreset.load(), nullptr);
    EXPECT_EQ(manager.currentPreset.load()->name, "RAINBOW");
    EXPECT_FALSE(manager.presetModified);
    const auto& state = library.delegate.state;
    // The expected values are Rainbow's values in the real bundle. Tolerances are used because the
    // file stores them as reals, and any parameter the preset leaves out would show the default
    // instead.
    EXPECT_NEAR(valueOf(state, "DelayTime"), 7.66999, 1e-4);
    EXPECT_NEAR(valueOf(state, "Feedback"), 0.238467, 1e-5);
    EXPECT_NEAR(valueOf(state, "InputFilterFrequency"), 341.926, 1e-3);
    EXPECT_NEAR(valueOf(state, "ModulationDepthLeft"), 59.0, 1e-4);
    EXPECT_NEAR(valueOf(state, "ModulationRate"), 2.29105, 1e-4);
    EXPECT_NEAR(valueOf(state, "StereoWidth"), 0.28, 1e-5);

    // No factory preset carries a category.
    manager.selectedCategories = { "warm" };
    // Filtering on a single category over the real bundle must give an empty list.
    EXPECT_TRUE(manager.filterPresets().empty());
}

TEST_F(PresetManagerTest, ArchiveWalkBuildsDirectoriesPresetsAndPackInformation)
{
    ArchiveLibrary library(smallArchive());
    const auto userPng = pngBytes();
    // The user image data is given before init; afterwards the user directory's image is expected
    // to be valid.
    library.manager->setUserImageData(userPng.getData(), (int) userPng.getSize());
    library.init();
    auto& manager = *library.manager;

    // A nested archive folder becomes its own directory, named with its parent's path:
    // Presets/Factory/Sub/ gives "FACTORY/SUB", and its preset is listed as "SUB/DEEP".
    EXPECT_EQ(directoryNames(manager),
              (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "FACTORY", "FACTORY/SUB" }));
    EXPECT_EQ(namesOf(manager.presets),
              (std::vector<juce::String> { "DEFAULT", "ALPHA", "RAINBOW", "SUB/DEEP", "WIDE ONE" }));

    auto* rainbow = findPreset(manager, "RAINBOW");
    ASSERT_NE(rainbow, nullptr);
    EXPECT_EQ(rainbow->presetKind, Preset::archivePreset);
    EXPECT_EQ(rainbow->tags, (std::vector<juce::String> { "ALL", "FACTORY" }));
    EXPECT_EQ(rainbow->categories, (std::vector<juce::String> { "warm" }));
    EXPECT_TRUE(findPreset(manager, "ALPHA")->categories.empty());
    EXPECT_EQ(findPreset(manager, "SUB/DEEP")->directory->name, "FACTORY/SUB");
    // DEFAULT carries only the ALL tag, while each archive preset carries ALL plus its folder's
    // name.
    EXPECT_EQ(manager.presets.front()->tags, (std::vector<juce::String> { "ALL" }));

    // Index 3 is FACTORY, by the directory order checked at the top of this test.
    auto* factory = manager.directories[3];
    EXPECT_EQ(factory->packInfo.packName, "Factory Sounds");
    EXPECT_TRUE(factory->packInfo.makerPack);
    EXPECT_TRUE(factory->image.isValid());
    // The user directory gets fixed pack text and the user image, although no user preset exists
    // here.
    EXPECT_EQ(manager.userDirectory->packInfo.packName, "User Presets");
    EXPECT_EQ(manager.userDirectory->packInfo.packDescription, "Your own amazing presets!");
    EXPECT_TRUE(manager.userDirectory->image.isValid());
}

// Both Factory entries come before the first folder entry, so they are dropped together with their
// pack information. No FACTORY directory appears, the default name "Rainbow" matches nothing,
// currentPreset stays null and replaceTreeState is never called.
TEST_F(PresetManagerTest, ArchiveEntriesBeforeAnyFolderEntryAreIgnored)
{
    ZipWriter zip;
    zip.add("Presets/Factory/Rainbow.chprs", presetText({ { "DryWet", 25 } }));
    zip.add("Presets/Factory/packInfo.plist", packInfoText);
    zip.add("Presets/Other/");
    zip.add("Presets/Other/Kept.chprs", presetText({}));
    ArchiveLibrary library(zip.build(), "Rainbow");
    library.init();

    EXPECT_EQ(namesOf(library.manager->presets), (std::vector<juce::String> { "DEFAULT", "KEPT" }));
    EXPECT_EQ(directoryNames(*library.manager), (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "OTHER" }));
    EXPECT_EQ(library.manager->currentPreset.load(), nullptr);
    EXPECT_EQ(library.delegate.replaceCount, 0);
}

// init with a default name applies that preset once, onto the default state. DryWet 25 comes from
// Rainbow, and DelayTime 15 is the default value because Rainbow does not mention it.
TEST_F(PresetManagerTest, InitAppliesTheDefaultPresetOnTheDefaultState)
{
    ArchiveLibrary library(smallArchive(), "Rainbow");
    library.init();
    auto& manager = *library.manager;

    ASSERT_NE(manager.currentPreset.load(), nullptr);
    EXPECT_EQ(manager.currentPreset.load()->name, "RAINBOW");
    EXPECT_EQ(manager.selectedPreset.load(), manager.currentPreset.load());
    EXPECT_FALSE(manager.presetModified);
    EXPECT_TRUE(manager.headerNeedsUpdate);
    EXPECT_EQ(library.delegate.replaceCount, 1);
    EXPECT_DOUBLE_EQ(valueOf(library.delegate.state, "DryWet"), 25.0);
    EXPECT_DOUBLE_EQ(valueOf(library.delegate.state, "DelayTime"), 15.0);

    // A preset read onto the default state: what Alpha does not mention is reset.
    EXPECT_TRUE(manager.setPreset("alpha", true));
    // Alpha sets only DelayTime, yet DryWet drops from Rainbow's 25 back to the default 50. This
    // shows that the preset is read onto a fresh default state and not onto the current state. The
    // lookup "alpha" also shows that name lookup ignores case.
    EXPECT_DOUBLE_EQ(valueOf(library.delegate.state, "DelayTime"), 9.0);
    EXPECT_DOUBLE_EQ(valueOf(library.delegate.state, "DryWet"), 50.0);

    // Applying DEFAULT must give a tree equivalent to makeDefaultState, with no value left over
    // from Alpha.
    EXPECT_TRUE(manager.setPreset("DEFAULT", true));
    EXPECT_TRUE(library.delegate.state.isEquivalentTo(makeDefaultState()));
}

TEST_F(PresetManagerTest, SetPresetByNameAndByObject)
{
    ArchiveLibrary library(smallArchive(), "Rainbow");
    library.init();
    auto& manager = *library.manager;
    auto* rainbow = manager.currentPreset.load();

    // Applying the current preset again does nothing, not even reset the modified flag.
    manager.parameterHasChanged();
    // parameterHasChanged has just set presetModified. Applying the preset that is already current
    // returns false and leaves the flag set.
    EXPECT_FALSE(manager.setPreset(rainbow));
    EXPECT_TRUE(manager.presetModified);
    // The by-name overload returns true whenever the name is found. replaceCount staying at 1
    // shows that nothing was applied.
    EXPECT_TRUE(manager.setPreset("rainbow", true)); // found, even though nothing was applied
    EXPECT_EQ(library.delegate.replaceCount, 1);

    // A null pointer and an unknown name both return false and leave current and selected where
    // they were.
    EXPECT_FALSE(manager.setPreset(nullptr));
    EXPECT_FALSE(manager.setPreset("No Such Preset", false));
    EXPECT_EQ(manager.currentPreset.load(), rainbow);
    EXPECT_EQ(manager.selectedPreset.load(), rainbow);

    // Without applying: current and selected move, the state stays.
    EXPECT_TRUE(manager.setPreset("Wide One", false));
    // With apply set to false, current and selected move to the new preset while replaceCount
    // stays at 1, so the parameter tree is untouched.
    EXPECT_EQ(manager.currentPreset.load()->name, "WIDE ONE");
    EXPECT_EQ(manager.selectedPreset.load()->name, "WIDE ONE");
    EXPECT_EQ(manager.getCurrentPresetName(), "WIDE ONE");
    EXPECT_EQ(library.delegate.replaceCount, 1);

    // The flag is cleared by hand so that the check below proves setPreset raised it again.
    manager.headerNeedsUpdate = false;
    EXPECT_TRUE(manager.setPreset(findPreset(manager, "ALPHA")));
    EXPECT_FALSE(manager.presetModified);
    EXPECT_TRUE(manager.headerNeedsUpdate);
    EXPECT_EQ(library.delegate.replaceCount, 2);
}

TEST_F(PresetManagerTest, UserAndLegacyFilesAreListed)
{
    home.presetsFolder().createDirectory();
    // The category "Wide" is expected back lower-cased as "wide".
    home.presetsFolder().getChildFile("my sound.chprs").replaceWithText(presetText({ { "DryWet", 10 } }, { "Wide" }));
    // An older copy of the very same name is hidden behind the new one.
    home.productFolder().getChildFile("my sound.chprs").replaceWithText(presetText({ { "DryWet", 90 } }));
    // Only files in the older product folder itself are listed, and notes.txt is skipped because
    // only the preset extension counts.
    home.productFolder().getChildFile("Old.chprs").replaceWithText(presetText({}));
    home.presetsFolder().getChildFile("notes.txt").replaceWithText("not a preset");

    ArchiveLibrary library(smallArchive());
    library.init();
    auto& manager = *library.manager;

    // Of the two "my sound" files, the listed one must be the copy in the Presets folder, and the
    // count below expects exactly one entry for that name.
    auto* mySound = findPreset(manager, "MY SOUND");
    ASSERT_NE(mySound, nullptr);
    EXPECT_TRUE(mySound->isUser());
    EXPECT_EQ(mySound->tags, (std::vector<juce::String> { "ALL", "USER" }));
    EXPECT_EQ(mySound->categories, (std::vector<juce::String> { "wide" }));
    EXPECT_EQ(mySound->file, home.presetsFolder().getChildFile("my sound.chprs"));
    EXPECT_EQ(std::count_if(manager.presets.begin(), manager.presets.end(),
                            [](Preset* p) { return p->name == "MY SOUND"; }),
              1);
    ASSERT_NE(findPreset(manager, "OLD"), nullptr);
    EXPECT_EQ(findPreset(manager, "OLD")->file.getParentDirectory(), home.productFolder());
    // User and legacy presets sort in among the archive presets by name, after DEFAULT.
    EXPECT_EQ(namesOf(manager.presets),
              (std::vector<juce::String> { "DEFAULT", "ALPHA", "MY SOUND", "OLD", "RAINBOW", "SUB/DEEP", "WIDE ONE" }));
}

// A preset that cannot be read (damaged, not a preset, or gone since the list was read) is not
// applied: the state, the current and selected presets and the modified flag stay, and the
// failure is flagged for the editor. Nothing of it is remembered: each pick reads the file again,
// so once it is good again it applies. A good preset picked after it applies as usual.
TEST_F(PresetManagerTest, APresetThatCannotBeReadIsNotApplied)
{
    // The truncated case keeps the first half of this text's characters, which cuts the document
    // off part-way through.
    const juce::String good = presetText({ { "DryWet", 5 } });
    struct Case
    {
        const char* what;
        juce::String text;
        bool gone;
    };
    const Case cases[] = {
        { "truncated", good.substring(0, good.length() / 2), false },
        { "junk", "\x01\x02 not a preset {]", false },
        { "empty", "", false },
        { "XML without entries", "<plist version=\"1.0\">DryWet</plist>", false },
        { "gone", good, true },
    };
    home.presetsFolder().createDirectory();
    const auto file = home.presetsFolder().getChildFile("Broken.chprs");
    // For each case the file is written good before init, so BROKEN is listed. It is damaged or
    // removed only afterwards, so the failure is met when the preset is picked, not when the
    // folder is read.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        file.replaceWithText(good);
        ArchiveLibrary library(smallArchive(), "Rainbow");
        library.init();
        auto& manager = *library.manager;
        if (c.gone)
            file.deleteFile();
        else
            file.replaceWithText(c.text);
        auto* rainbow = manager.currentPreset.load();
        auto* broken = findPreset(manager, "BROKEN");
        ASSERT_NE(broken, nullptr);
        manager.parameterHasChanged();
        const auto state = library.delegate.state.createCopy();

        // Two picks in a row show that a failure is not remembered. Each pick sets
        // presetLoadFailed again, and exchange(false) clears it for the next check.
        for (int pick = 0; pick < 2; ++pick)
        {
            EXPECT_FALSE(manager.setPreset(broken));
            EXPECT_TRUE(manager.presetLoadFailed.exchange(false)) << "pick " << pick;
            EXPECT_EQ(library.delegate.replaceCount, 1);
            EXPECT_TRUE(library.delegate.state.isEquivalentTo(state));
            EXPECT_EQ(manager.currentPreset.load(), rainbow);
            EXPECT_EQ(manager.selectedPreset.load(), rainbow);
            EXPECT_TRUE(manager.presetModified);
        }
        // By name, the lookup succeeds and returns true even though applying fails and the flag is
        // raised.
        EXPECT_TRUE(manager.setPreset("broken", true)) << "found by name, though not applied";
        EXPECT_TRUE(manager.presetLoadFailed.exchange(false));
        EXPECT_EQ(library.delegate.replaceCount, 1);

        // Alpha applies, which is the second replace, and presetLoadFailed stays clear because the
        // exchange above reset it.
        EXPECT_TRUE(manager.setPreset(findPreset(manager, "ALPHA")));
        EXPECT_EQ(library.delegate.replaceCount, 2);
        EXPECT_FALSE(manager.presetLoadFailed);

        // The same Preset object, given readable text again, now applies with DryWet 5 and becomes
        // both current and selected.
        file.replaceWithText(good);
        EXPECT_TRUE(manager.setPreset(broken));
        EXPECT_FALSE(manager.presetLoadFailed);
        EXPECT_EQ(manager.currentPreset.load(), broken);
        EXPECT_EQ(manager.selectedPreset.load(), broken);
        EXPECT_FALSE(manager.presetModified);
        EXPECT_DOUBLE_EQ(valueOf(library.delegate.state, "DryWet"), 5.0);
    }
}

TEST_F(PresetManagerTest, FilterPresets)
{
    home.presetsFolder().createDirectory();
    home.presetsFolder().getChildFile("Mine.chprs").replaceWithText(presetText({}, { "warm", "dark" }));
    ArchiveLibrary library(smallArchive());
    library.init();
    auto& manager = *library.manager;
    auto* user = manager.userDirectory;
    // Indices 2 and 3 are FAVOURITES and FACTORY, by the fixed directory order.
    PresetDirectory* favourites = manager.directories[2];
    PresetDirectory* factory = manager.directories[3];

    struct Case
    {
        const char* label;
        PresetDirectory* directory;
        std::vector<juce::String> categories;
        juce::String search;
        std::vector<juce::String> expected;
    };
    // Null directory means every directory. The search is a case-blind substring: "in" matches
    // MINE and RAINBOW but not WIDE ONE. Categories match when any selected one is present, and
    // the comparison is exact, so "Warm" finds nothing against the stored "warm". The factory
    // directory leaves out SUB/DEEP, which belongs to FACTORY/SUB, and leaves out DEFAULT.
    const Case cases[] = {
        { "everything", nullptr, {}, {}, { "DEFAULT", "ALPHA", "MINE", "RAINBOW", "SUB/DEEP", "WIDE ONE" } },
        { "search ignores case", nullptr, {}, "BoW", { "RAINBOW" } },
        { "categories: any of them", nullptr, { "warm", "wide" }, {}, { "MINE", "RAINBOW", "WIDE ONE" } },
        { "categories and search", nullptr, { "warm", "wide" }, "in", { "MINE", "RAINBOW" } },
        { "categories compare exactly", nullptr, { "Warm" }, {}, {} },
        { "user directory", user, {}, {}, { "MINE" } },
        { "factory directory", factory, {}, {}, { "ALPHA", "RAINBOW", "WIDE ONE" } },
        { "no favourites", favourites, {}, {}, {} },
    };
    // All three filter fields are set in every case because they persist on the manager between
    // calls.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        manager.selectedDirectory = c.directory;
        manager.selectedCategories = c.categories;
        manager.searchText = c.search;
        EXPECT_EQ(namesOf(manager.filterPresets()), c.expected);
    }

    // One favourites line, "USER/MINE", marks the user preset, and the favourites directory then
    // lists exactly it.
    manager.retrieveFavoritePresets("USER/MINE\n");
    manager.selectedDirectory = favourites;
    manager.selectedCategories = {};
    manager.searchText = {};
    EXPECT_EQ(namesOf(manager.filterPresets()), (std::vector<juce::String> { "MINE" }));
}

TEST_F(PresetManagerTest, AccentedNamesListSearchAndMarkAlikeInEveryLocale)
{
    home.presetsFolder().createDirectory();
    home.presetsFolder().getChildFile(juce::String::fromUTF8("été.chprs")).replaceWithText(presetText({}));
    // The process locale is saved so that it can be restored after the loop; setlocale changes it
    // for the whole program.
    const auto previous = std::string(std::setlocale(LC_ALL, nullptr));
    for (const char* locale : { "C", "C.UTF-8" })
    {
        // A locale the system lacks is skipped rather than failed.
        if (std::setlocale(LC_ALL, locale) == nullptr)
            continue;
        SCOPED_TRACE(locale);
        ArchiveLibrary library(smallArchive());
        library.init();
        auto& manager = *library.manager;
        const auto upper = juce::String::fromUTF8("ÉTÉ");
        auto* summer = findPreset(manager, upper);
        ASSERT_NE(summer, nullptr);
        // Upper, lower and mixed case searches must all find the one accented preset in each
        // locale, so upper-casing and the search must not depend on the C library's locale.
        for (const char* search : { "ÉTÉ", "été", "Été" })
        {
            manager.searchText = juce::String::fromUTF8(search);
            EXPECT_EQ(namesOf(manager.filterPresets()), (std::vector<juce::String> { upper })) << search;
        }
        // The favourites line names the preset by its upper-case listed name.
        manager.retrieveFavoritePresets("USER/" + upper + "\n");
        EXPECT_TRUE(summer->isFavorite);
        EXPECT_TRUE(manager.setPreset(juce::String::fromUTF8("été"), true));
        EXPECT_EQ(manager.currentPreset.load(), summer);
    }
    std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(PresetManagerTest, SaveWritesTheFileListsThePresetAndOverwritesInPlace)
{
    ArchiveLibrary library(smallArchive(), "Rainbow");
    library.init();
    auto& manager = *library.manager;
    // Saving must remove this older copy of the same name from the product folder.
    const auto legacyCopy = home.productFolder().getChildFile("Test.chprs");
    legacyCopy.replaceWithText(presetText({}));

    setValue(library.delegate.state, "DryWet", 33);
    // The Presets folder is not created by the test; the save has to make it. Categories are
    // stored lower-cased, and the file starts with an XML declaration followed by CRLF.
    ASSERT_TRUE(manager.savePresetAs("Test", { "Warm", "wide" }));

    const auto file = home.presetsFolder().getChildFile("Test.chprs");
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_FALSE(legacyCopy.exists());
    EXPECT_EQ(filesIn(home.presetsFolder()), (std::vector<juce::String> { "Test.chprs" }));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE(text.contains("<string>warm</string>"));

    auto* test = findPreset(manager, "TEST");
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->isUser());
    EXPECT_EQ(test->categories, (std::vector<juce::String> { "warm", "wide" }));

    // Saving the same name again replaces the same file.
    setValue(library.delegate.state, "DryWet", 44);
    // A second save under the same name replaces Test.chprs. No second file appears, and applying
    // it gives the new DryWet 44.
    ASSERT_TRUE(manager.savePresetAs("Test", {}));
    EXPECT_EQ(filesIn(home.presetsFolder()), (std::vector<juce::String> { "Test.chprs" }));
    ASSERT_TRUE(manager.setPreset("test", true));
    EXPECT_DOUBLE_EQ(valueOf(library.delegate.state, "DryWet"), 44.0);

    // The longest name whose file fits the file system's 255-byte limit still saves,
    // and the save leaves no temporary file behind.
    const auto longest = juce::String::repeatedString("n", 255 - 6);
    // 249 characters plus ".chprs" make 255 bytes, the longest file name. The listing also shows
    // that no temporary file is left beside it.
    ASSERT_TRUE(manager.savePresetAs(longest, {}));
    EXPECT_EQ(filesIn(home.presetsFolder()), (std::vector<juce::String> { "Test.chprs", longest + ".chprs" }));
    EXPECT_NE(findPreset(manager, longest.toUpperCase()), nullptr);
}

TEST_F(PresetManagerTest, SavingAPresetOfAnotherCaseReplacesItsOwnFile)
{
    home.presetsFolder().createDirectory();
    const auto own = home.presetsFolder().getChildFile("my sound.chprs");
    own.replaceWithText(presetText({ { "DryWet", 10 } }));
    ArchiveLibrary library(smallArchive());
    library.init();

    setValue(library.delegate.state, "DryWet", 66);
    // The save is typed in upper case, but it must write into the existing lower-case "my
    // sound.chprs" and not create a second file. The parser read-back confirms DryWet 66.
    ASSERT_TRUE(library.manager->savePresetAs("MY SOUND", {}));
    EXPECT_EQ(filesIn(home.presetsFolder()), (std::vector<juce::String> { "my sound.chprs" }));
    auto document = PresetParser::makeDocument(own);
    PresetParser parser;
    EXPECT_DOUBLE_EQ(valueOf(parser.valueTreeFromPreset(makeDefaultState(), document.get(), nullptr).state, "DryWet"),
                     66.0);
}

TEST_F(PresetManagerTest, UnsafeNamesAreRefusedAndNothingIsWritten)
{
    ArchiveLibrary library(smallArchive());
    library.init();
    const auto before = filesIn(home.root);
    const auto presetsBefore = filesIn(home.presetsFolder());

    // Refused names: path separators and dot-only names, a leading dot or tilde, control
    // characters including DEL and a C1 code, a double quote, and empty or blank text.
    const juce::String names[] = { "../escape", "a/b", "a\\b", "..", ".", "...", ".hidden", "~home",
                                   "tab\tname", "say \"hi\"", juce::String("nul") + juce::String::charToString(1),
                                   "line\nbreak", juce::String("del") + juce::String::charToString(0x7f),
                                   juce::String("c1") + juce::String::charToString(0x85), "", "   ", "\t" };
    for (const auto& name : names)
    {
        SCOPED_TRACE(name.quoted().toStdString());
        EXPECT_FALSE(library.manager->savePresetAs(name, {}));
    }
    // After the refusals nothing new exists anywhere under HOME, and the list still holds DEFAULT
    // plus the four archive presets.
    EXPECT_EQ(filesIn(home.root), before);
    EXPECT_EQ(filesIn(home.presetsFolder()), presetsBefore);
    EXPECT_EQ(filesIn(home.productFolder()), (std::vector<juce::String> { "Presets" }));
    EXPECT_EQ(library.manager->presets.size(), 5u);

    // Two dots inside a name are no path.
    for (const char* name : { "Wow...", "a..b", "x..y" })
        EXPECT_TRUE(library.manager->savePresetAs(name, {})) << name;
    // Each file name is the typed name plus ".chprs", so "Wow..." becomes "Wow....chprs".
    EXPECT_EQ(filesIn(home.presetsFolder()), (std::vector<juce::String> { "Wow....chprs", "a..b.chprs", "x..y.chprs" }));
    EXPECT_NE(findPreset(*library.manager, "WOW..."), nullptr);
}

TEST_F(PresetManagerTest, WithoutAUserFolderNothingIsListedSavedOrReRead)
{
    // A plain file where the "Presets" folder should be.
    home.productFolder().createDirectory();
    // A plain file stands where the Presets folder would be. The test expects it untouched, the
    // legacy file not listed, the favourites text not applied, and saving refused.
    home.presetsFolder().replaceWithText("not a folder");
    home.productFolder().getChildFile("Legacy.chprs").replaceWithText(presetText({}));
    auto favourites = std::make_shared<SharedFavourites>();
    favourites->text = "FACTORY/ALPHA\n";
    ArchiveLibrary library(smallArchive(), {}, favourites);
    library.init();
    auto& manager = *library.manager;

    EXPECT_EQ(namesOf(manager.presets), (std::vector<juce::String> { "DEFAULT", "ALPHA", "RAINBOW", "SUB/DEEP", "WIDE ONE" }));
    // The favourites text names ALPHA, yet it stays unmarked when there is no user folder.
    EXPECT_FALSE(findPreset(manager, "ALPHA")->isFavorite);
    EXPECT_FALSE(manager.savePresetAs("Test", {}));
    EXPECT_EQ(filesIn(home.productFolder()), (std::vector<juce::String> { "Legacy.chprs", "Presets" }));
    EXPECT_EQ(home.presetsFolder().loadFileAsString(), "not a folder");
}

TEST_F(PresetManagerTest, SavingTheCurrentLegacyPresetKeepsItCurrent)
{
    home.productFolder().createDirectory();
    home.productFolder().getChildFile("Old.chprs").replaceWithText(presetText({ { "DryWet", 5 } }));
    ArchiveLibrary library(smallArchive(), "Rainbow");
    library.init();
    auto& manager = *library.manager;

    // Old lives only in the legacy product folder.
    ASSERT_TRUE(manager.setPreset("Old", true));
    manager.parameterHasChanged();
    // The editor's save: the current preset's name. The legacy copy makes way for the new file.
    ASSERT_TRUE(manager.savePresetAs(manager.getCurrentPresetName(), {}));
    // Saving under the current name writes OLD.chprs, named in the listed upper case, into the
    // Presets folder and removes the legacy Old.chprs. Current and selected then point at the new
    // user preset, and it is no longer modified.
    EXPECT_FALSE(home.productFolder().getChildFile("Old.chprs").exists());
    auto* current = manager.currentPreset.load();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, findPreset(manager, "OLD"));
    EXPECT_EQ(current->file, home.presetsFolder().getChildFile("OLD.chprs"));
    EXPECT_EQ(manager.selectedPreset.load(), current);
    EXPECT_FALSE(manager.presetModified);
}

TEST_F(PresetManagerTest, AFailedWriteReportsFailureAndKeepsTheLegacyCopy)
{
    ArchiveLibrary library(smallArchive());
    library.init();
    // A folder that is not empty where the file should go makes the final rename fail.
    const auto blocker = home.presetsFolder().getChildFile("Blocked.chprs");
    // A non-empty folder under the target name cannot be replaced by a file, so the final step of
    // the save fails.
    ASSERT_TRUE(blocker.createDirectory());
    ASSERT_TRUE(blocker.getChildFile("inside").replaceWithText("x"));
    const auto legacyCopy = home.productFolder().getChildFile("Blocked.chprs");
    legacyCopy.replaceWithText(presetText({ { "DryWet", 1 } }));

    EXPECT_FALSE(library.manager->savePresetAs("Blocked", {}));
    // The legacy copy is removed only after a successful write, so after this failure it is still
    // there. The blocking folder is also left as it was.
    EXPECT_TRUE(legacyCopy.existsAsFile());
    EXPECT_EQ(filesIn(home.presetsFolder()), (std::vector<juce::String> { "Blocked.chprs" }));
    EXPECT_TRUE(home.presetsFolder().getChildFile("Blocked.chprs").isDirectory());
}

TEST_F(PresetManagerTest, AShortWriteKeepsTheGoodPresetAndReportsFailure)
{
    ArchiveLibrary library(smallArchive());
    library.init();
    auto& manager = *library.manager;
    setValue(library.delegate.state, "DryWet", 33);
    ASSERT_TRUE(manager.savePresetAs("Good", {}));
    const auto file = home.presetsFolder().getChildFile("Good.chprs");
    const auto good = file.loadFileAsString();
    // The first save must be larger than the 200-byte limit set below, so that the second write is
    // sure to be cut short.
    ASSERT_GT(good.getNumBytesAsUTF8(), 400u);

    // A file-size limit below the preset's size: the system writes part of it and
    // says so only through the count of bytes written.
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // SIGXFSZ is ignored; otherwise exceeding the file-size limit would kill the test process
    // instead of returning a short write count.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = 200;
    // The limit applies to the whole process, so it is restored right after the one save, before
    // any check runs.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    setValue(library.delegate.state, "DryWet", 44);
    const bool saved = manager.savePresetAs("Good", {});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    // The good file is unchanged, byte for byte, so the failed save did not overwrite it in place.
    EXPECT_EQ(file.loadFileAsString(), good);
    EXPECT_EQ(filesIn(home.presetsFolder()), (std::vector<juce::String> { "Good.chprs" })) << "no temporary file left";
}

TEST_F(PresetManagerTest, SavingOverALinkedPresetWritesTheLinksTarget)
{
    home.presetsFolder().createDirectory();
    const auto elsewhere = home.root.getChildFile("Elsewhere");
    elsewhere.createDirectory();
    struct Case
    {
        const char* name;
        std::string linkText; ///< as stored in the link
    };
    // The relative text climbs four folders from Presets: to the product folder, its parent,
    // Documents, and then the home root, where Elsewhere is.
    const Case cases[] = {
        { "Absolute", elsewhere.getChildFile("Absolute.chprs").getFullPathName().toStdString() },
        { "Relative", "../../../../Elsewhere/Relative.chprs" },
    };
    for (const auto& c : cases)
    {
        const auto target = elsewhere.getChildFile(juce::String(c.name) + ".chprs");
        target.replaceWithText(presetText({ { "DryWet", 10 } }));
        const auto link = home.presetsFolder().getChildFile(juce::String(c.name) + ".chprs");
        std::filesystem::create_symlink(c.linkText, link.getFullPathName().toStdString());
        // Each link is checked to resolve to its target before any library exists.
        ASSERT_EQ(link.getLinkedTarget(), target) << c.name;
    }

    ArchiveLibrary library(smallArchive());
    library.init();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto link = home.presetsFolder().getChildFile(juce::String(c.name) + ".chprs");
        setValue(library.delegate.state, "DryWet", 77);
        // Each save keeps the link as a link and writes DryWet 77 into the target. Elsewhere holds
        // only the two targets afterwards, so nothing was left there either.
        ASSERT_TRUE(library.manager->savePresetAs(c.name, {}));
        EXPECT_TRUE(link.isSymbolicLink());
        auto document = PresetParser::makeDocument(elsewhere.getChildFile(juce::String(c.name) + ".chprs"));
        PresetParser parser;
        EXPECT_DOUBLE_EQ(valueOf(parser.valueTreeFromPreset(makeDefaultState(), document.get(), nullptr).state, "DryWet"),
                         77.0);
    }
    EXPECT_EQ(filesIn(elsewhere), (std::vector<juce::String> { "Absolute.chprs", "Relative.chprs" }));
}

TEST_F(PresetManagerTest, AFactoryAndAUserPresetOfOneNameEachLandWhereTheUserWas)
{
    // A user file named like the DEFAULT preset, as an older version could save it.
    home.presetsFolder().createDirectory();
    // This file has DryWet 1, which lets the checks below tell it apart from the real DEFAULT,
    // whose DryWet is 50.
    home.presetsFolder().getChildFile("Default.chprs").replaceWithText(presetText({ { "DryWet", 1 } }));
    ArchiveLibrary library(smallArchive(), "Rainbow");
    library.init();
    auto& manager = *library.manager;
    auto* factoryRainbow = manager.currentPreset.load();
    ASSERT_FALSE(factoryRainbow->isUser());

    // DEFAULT is reserved, and its name always finds the DEFAULT preset.
    for (const char* name : { "Default", "DEFAULT", "default" })
        EXPECT_FALSE(manager.savePresetAs(name, {})) << name;
    // "Default" in any case is refused as a save name and always selects the built-in DEFAULT
    // preset, never the user file.
    ASSERT_TRUE(manager.setPreset("Default", true));
    EXPECT_TRUE(manager.currentPreset.load()->isDefault());
    EXPECT_DOUBLE_EQ(valueOf(library.delegate.state, "DryWet"), 50.0);
    // Alpha is applied first in each round so that the check shows restorePreset moving back to
    // DEFAULT, both with an empty directory and with ALL.
    for (const char* directory : { "", "ALL" })
    {
        manager.setPreset("Alpha", true);
        EXPECT_TRUE(manager.restorePreset("Default", directory));
        EXPECT_TRUE(manager.currentPreset.load()->isDefault()) << directory;
    }

    // Save-as applies the file it has just written, not the factory preset of that name.
    setValue(library.delegate.state, "DryWet", 12);
    // A user Rainbow is saved while the factory Rainbow is current. The new user preset becomes
    // current, unmodified, and holds the saved DryWet 12.
    ASSERT_TRUE(manager.savePresetAs("Rainbow", {}));
    auto* userRainbow = manager.currentPreset.load();
    ASSERT_NE(userRainbow, nullptr);
    EXPECT_TRUE(userRainbow->isUser());
    EXPECT_EQ(userRainbow->file, home.presetsFolder().getChildFile("Rainbow.chprs"));
    EXPECT_FALSE(manager.presetModified);
    EXPECT_DOUBLE_EQ(valueOf(library.delegate.state, "DryWet"), 12.0);

    // A host state names the directory beside the name; one without it takes the factory preset.
    EXPECT_TRUE(manager.restorePreset("RAINBOW", "FACTORY"));
    // The directory argument picks between the two Rainbows. An empty directory, as in a host
    // state without one, picks the factory preset.
    EXPECT_EQ(manager.currentPreset.load(), factoryRainbow);
    EXPECT_TRUE(manager.restorePreset("RAINBOW", "USER"));
    EXPECT_EQ(manager.currentPreset.load(), userRainbow);
    EXPECT_TRUE(manager.restorePreset("RAINBOW", ""));
    EXPECT_EQ(manager.currentPreset.load(), factoryRainbow);
    EXPECT_EQ(manager.getCurrentPresetDirectoryName(), "FACTORY");

    // Applying by name prefers the user preset.
    library.delegate.state = makeDefaultState();
    // The state is reset to the defaults first, so DryWet 12 shows that the user file was applied.
    // Applying by name prefers the user preset.
    ASSERT_TRUE(manager.setPreset("Rainbow", true));
    EXPECT_EQ(manager.currentPreset.load(), userRainbow);
    EXPECT_DOUBLE_EQ(valueOf(library.delegate.state, "DryWet"), 12.0);

    // A new instance still starts with the factory preset.
    library.manager.reset();
    // The first manager is destroyed before a second library starts. With the user Rainbow on
    // disk, init still applies the factory Rainbow with DryWet 25.
    ArchiveLibrary second(smallArchive(), "Rainbow");
    second.init();
    EXPECT_FALSE(second.manager->currentPreset.load()->isUser());
    EXPECT_DOUBLE_EQ(valueOf(second.delegate.state, "DryWet"), 25.0);
}

TEST_F(PresetManagerTest, CurrentAndSelectedFollowTheRebuildAndAreClearedByDelete)
{
    ArchiveLibrary library(smallArchive(), "Rainbow");
    library.init();
    auto& manager = *library.manager;

    ASSERT_TRUE(manager.savePresetAs("Mine", {}));
    ASSERT_TRUE(manager.setPreset("Mine", true));

    // Saving the current preset again keeps it current and no longer modified.
    manager.parameterHasChanged();
    // Saving the current preset under its upper-case name keeps it current and clears the modified
    // flag set just above.
    ASSERT_TRUE(manager.savePresetAs("MINE", {}));
    EXPECT_EQ(manager.currentPreset.load()->name, "MINE");
    EXPECT_FALSE(manager.presetModified);
    EXPECT_TRUE(manager.setPreset("MINE", true));
    // Tells whether a pointer still belongs to the manager's list, to catch a current preset left
    // pointing at an object freed by a rebuild.
    auto contains = [&](Preset* p) { return std::find(manager.presets.begin(), manager.presets.end(), p) != manager.presets.end(); };

    // A rebuild makes new user preset objects: current and selected move to them.
    home.presetsFolder().getChildFile("Other.chprs").replaceWithText(presetText({}));
    // retrieveUserPresets builds new user Preset objects. Current and selected must move to the
    // new MINE, found by name.
    manager.retrieveUserPresets();
    ASSERT_NE(manager.currentPreset.load(), nullptr);
    EXPECT_TRUE(contains(manager.currentPreset.load()));
    EXPECT_EQ(manager.currentPreset.load()->name, "MINE");
    EXPECT_EQ(manager.selectedPreset.load(), manager.currentPreset.load());
    EXPECT_EQ(manager.getCurrentPresetName(), "MINE");

    // Selected on a preset whose file vanished before the rebuild: null, not dangling.
    manager.setPreset(findPreset(manager, "OTHER"));
    // The file goes after Other was picked, so the rebuild finds no preset to move current and
    // selected to, and both become null.
    home.presetsFolder().getChildFile("Other.chprs").deleteFile();
    manager.retrieveUserPresets();
    EXPECT_EQ(manager.selectedPreset.load(), nullptr);
    EXPECT_EQ(manager.currentPreset.load(), nullptr);

    manager.setPreset("Mine", true);
    // Deleting the current preset clears current and selected, and the current name becomes empty.
    ASSERT_TRUE(manager.deletePreset(manager.currentPreset.load()));
    EXPECT_EQ(manager.currentPreset.load(), nullptr);
    EXPECT_EQ(manager.selectedPreset.load(), nullptr);
    EXPECT_EQ(manager.getCurrentPresetName(), "");
}

TEST_F(PresetManagerTest, DeleteRemovesThePresetsOwnFileOnly)
{
    home.presetsFolder().createDirectory();
    home.presetsFolder().getChildFile("my sound.chprs").replaceWithText(presetText({}));
    // Same name in capitals and same content as the user file, in the legacy folder.
    home.productFolder().getChildFile("MY SOUND.chprs").replaceWithText(presetText({}));
    home.productFolder().getChildFile("Legacy.chprs").replaceWithText(presetText({}));
    auto favourites = std::make_shared<SharedFavourites>();
    // Both favourites lines are written before init, so init reads them; the MY SOUND line must be
    // gone after the delete below.
    favourites->text = "USER/MY SOUND\nFACTORY/RAINBOW\n";
    ArchiveLibrary library(smallArchive(), {}, favourites);
    library.init();
    auto& manager = *library.manager;

    // Factory presets, DEFAULT and null cannot be deleted, and each returns false.
    EXPECT_FALSE(manager.deletePreset(findPreset(manager, "RAINBOW")));
    EXPECT_FALSE(manager.deletePreset(manager.presets.front()));
    EXPECT_FALSE(manager.deletePreset(nullptr));

    ASSERT_TRUE(manager.deletePreset(findPreset(manager, "MY SOUND")));
    EXPECT_EQ(filesIn(home.presetsFolder()), std::vector<juce::String> {});
    // Deleting MY SOUND removed both the user file and this legacy copy, and took its line out of
    // the favourites text.
    EXPECT_FALSE(home.productFolder().getChildFile("MY SOUND.chprs").exists());
    EXPECT_EQ(findPreset(manager, "MY SOUND"), nullptr);
    EXPECT_EQ(favourites->text, "FACTORY/RAINBOW\n");

    // A preset still kept in the legacy folder can be deleted too.
    ASSERT_TRUE(manager.deletePreset(findPreset(manager, "LEGACY")));
    // A preset that lives only in the legacy folder is deleted from there.
    EXPECT_FALSE(home.productFolder().getChildFile("Legacy.chprs").exists());

    // A file that vanished behind the library's back: nothing to delete.
    ASSERT_TRUE(manager.savePresetAs("Brief", {}));
    // The file goes behind the manager's back while BRIEF is still listed, so the delete has
    // nothing to remove and returns false.
    home.presetsFolder().getChildFile("Brief.chprs").deleteFile();
    EXPECT_FALSE(manager.deletePreset(findPreset(manager, "BRIEF")));
}

TEST_F(PresetManagerTest, FavouritesTextIsReadAndWritten)
{
    ArchiveLibrary library(smallArchive());
    library.init();
    auto& manager = *library.manager;
    auto* rainbow = findPreset(manager, "RAINBOW");

    struct Case
    {
        const char* text;
        bool rainbowMarked;
    };
    // A line must match "DIRECTORY/NAME" exactly. The trailing newline is optional, blank lines
    // are skipped, case counts, and a wrong or deeper directory misses. An empty text clears the
    // mark.
    const Case cases[] = {
        { "FACTORY/RAINBOW\n", true },
        { "FACTORY/RAINBOW", true },
        { "FACTORY/SUB/RAINBOW\n", false },
        { "FACTORY/rainbow\n", false },
        { "USER/RAINBOW\n", false },
        { "\n\nFACTORY/RAINBOW\n\n", true },
        { "", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Each call replaces the marks left by the call before, so a case that does not mark
        // Rainbow must clear it.
        manager.retrieveFavoritePresets(c.text);
        EXPECT_EQ(rainbow->isFavorite, c.rainbowMarked);
        // The FAVOURITES tag is added at most once, however the mark was reached.
        EXPECT_EQ(std::count(rainbow->tags.begin(), rainbow->tags.end(), "FAVOURITES"), c.rainbowMarked ? 1 : 0);
    }

    // The stored text is emptied first, so the expected result below holds only what this save
    // marks.
    library.delegate.favourites->text = {};
    findPreset(manager, "WIDE ONE")->setIsFavorite(true);
    findPreset(manager, "ALPHA")->setIsFavorite(true);
    manager.saveFavoritePresets();
    EXPECT_EQ(library.delegate.favourites->text, "FACTORY/ALPHA\nFACTORY/WIDE ONE\n");

    // Read back by a new instance.
    ArchiveLibrary second(smallArchive(), {}, library.delegate.favourites);
    // A second instance that shares the stored text reads the same two marks at init.
    second.init();
    EXPECT_TRUE(findPreset(*second.manager, "ALPHA")->isFavorite);
    EXPECT_TRUE(findPreset(*second.manager, "WIDE ONE")->isFavorite);
    EXPECT_FALSE(findPreset(*second.manager, "RAINBOW")->isFavorite);
}

TEST_F(PresetManagerTest, AQuoteInAPresetNameCostsNoFavourite)
{
    // Saving refuses the quote; a file an older version saved with one still lists.
    home.presetsFolder().createDirectory();
    // A file name with one double quote, which a save would now refuse.
    home.presetsFolder().getChildFile("Say \"hi.chprs").replaceWithText(presetText({}));
    ArchiveLibrary library(smallArchive());
    library.init();
    auto& manager = *library.manager;
    // The quoted name is refused and writes no file.
    EXPECT_FALSE(manager.savePresetAs("Say \"hello\"", {}));
    EXPECT_FALSE(home.presetsFolder().getChildFile("Say \"hello\".chprs").exists());

    auto* quoted = findPreset(manager, "SAY \"HI");
    ASSERT_NE(quoted, nullptr);
    findPreset(manager, "ALPHA")->setIsFavorite(true);
    quoted->setIsFavorite(true);
    findPreset(manager, "RAINBOW")->setIsFavorite(true);
    manager.saveFavoritePresets();
    // The quoted name is written into the favourites line unchanged, and the second instance reads
    // all three marks back.
    EXPECT_EQ(library.delegate.favourites->text, "FACTORY/ALPHA\nFACTORY/RAINBOW\nUSER/SAY \"HI\n");

    ArchiveLibrary second(smallArchive(), {}, library.delegate.favourites);
    second.init();
    for (const char* name : { "ALPHA", "RAINBOW", "SAY \"HI" })
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(findPreset(*second.manager, name)->isFavorite);
    }

    // A damaged text keeps every entry that is still well formed.
    manager.retrieveFavoritePresets("FACTORY/ALPHA\n\"FACTORY/RAIN\"BOW\nFACTORY/\"\nFACTORY/WIDE ONE\nFACTORY/RAINBOW\n");
    // Lines that carry stray quotes in the wrong places are dropped, and every well-formed line
    // around them still marks its preset.
    EXPECT_TRUE(findPreset(manager, "ALPHA")->isFavorite);
    EXPECT_TRUE(findPreset(manager, "WIDE ONE")->isFavorite);
    EXPECT_TRUE(findPreset(manager, "RAINBOW")->isFavorite);
}

TEST_F(PresetManagerTest, FavouritesOfSeveralInstancesAreMerged)
{
    // Both instances share one stored text, as two plug-in instances share one settings file. Each
    // save goes through changeFavoritePresets, which hands the stored text to the manager to merge
    // with.
    auto file = std::make_shared<SharedFavourites>();
    ArchiveLibrary first(smallArchive(), {}, file);
    ArchiveLibrary second(smallArchive(), {}, file);
    first.init();
    second.init();

    findPreset(*first.manager, "RAINBOW")->setIsFavorite(true);
    first.manager->saveFavoritePresets();
    findPreset(*second.manager, "ALPHA")->setIsFavorite(true);
    second.manager->saveFavoritePresets();
    EXPECT_EQ(file->text, "FACTORY/ALPHA\nFACTORY/RAINBOW\n");
    // The second instance's save kept the first instance's RAINBOW and also marked RAINBOW in its
    // own list.
    EXPECT_TRUE(findPreset(*second.manager, "RAINBOW")->isFavorite);

    // The first instance removes its own favourite and keeps the other's.
    findPreset(*first.manager, "RAINBOW")->setIsFavorite(false);
    // Unmarking RAINBOW in the first instance removes only that line and keeps ALPHA, which the
    // second instance set.
    first.manager->saveFavoritePresets();
    EXPECT_EQ(file->text, "FACTORY/ALPHA\n");

    // The second removes the last one: an empty text from a readable file is read as
    // "no favourites" by the first.
    findPreset(*second.manager, "ALPHA")->setIsFavorite(false);
    second.manager->saveFavoritePresets();
    EXPECT_EQ(file->text, "");
    // The fake delegate reads the stored text into the first instance, and an empty text clears
    // its marks.
    first.delegate.retrieveFavoritePresets();
    EXPECT_FALSE(findPreset(*first.manager, "ALPHA")->isFavorite);

    // A user preset saved and marked by another instance survives a save here.
    ASSERT_TRUE(second.manager->savePresetAs("Shared", {}));
    // SHARED exists only in the second instance's list, yet its line survives the first instance's
    // save.
    findPreset(*second.manager, "SHARED")->setIsFavorite(true);
    second.manager->saveFavoritePresets();
    findPreset(*first.manager, "WIDE ONE")->setIsFavorite(true);
    first.manager->saveFavoritePresets();
    EXPECT_EQ(file->text, "FACTORY/WIDE ONE\nUSER/SHARED\n");

    // An unreadable file leaves the flags as they are.
    file->readable = false;
    // While the file is unreadable the fake delegate skips the read, so WIDE ONE keeps its mark.
    first.delegate.retrieveFavoritePresets();
    EXPECT_TRUE(findPreset(*first.manager, "WIDE ONE")->isFavorite);
}

TEST_F(PresetManagerTest, TheRe_sortRunsOnceOnTheMessageThreadAfterTheFirstBlock)
{
    auto favourites = std::make_shared<SharedFavourites>();
    ArchiveLibrary library(smallArchive(), {}, favourites);
    library.init();
    auto& manager = *library.manager;

    // Before any sortPresets call, completePendingSort does nothing: sortPending stays set and
    // presetListChanged stays clear.
    manager.completePendingSort();
    EXPECT_FALSE(manager.presetListChanged);
    EXPECT_TRUE(manager.sortPending);

    favourites->text = "FACTORY/ALPHA\n";
    // sortPresets only raises the request, so the favourites text set just before is not read yet.
    manager.sortPresets(); // the first audio block
    EXPECT_FALSE(findPreset(manager, "ALPHA")->isFavorite);
    // completePendingSort does the work: it re-reads the favourites through the delegate, marks
    // ALPHA, sets presetListChanged and clears sortPending.
    manager.completePendingSort(); // the next timer tick
    EXPECT_TRUE(manager.presetListChanged);
    EXPECT_FALSE(manager.sortPending);
    EXPECT_TRUE(findPreset(manager, "ALPHA")->isFavorite);

    manager.presetListChanged = false;
    favourites->text = {};
    // The re-sort runs once only. A later request changes nothing, and ALPHA keeps its mark even
    // though the stored text is now empty.
    manager.sortPresets(); // the second block does nothing
    manager.completePendingSort();
    EXPECT_FALSE(manager.presetListChanged);
    EXPECT_TRUE(findPreset(manager, "ALPHA")->isFavorite);
}

TEST_F(PresetManagerTest, TheReaderRefreshesCategoriesAndStopsPromptly)
{
    home.presetsFolder().createDirectory();
    const auto file = home.presetsFolder().getChildFile("Changing.chprs");
    file.replaceWithText(presetText({}, { "old" }));
    {
        ArchiveLibrary library(smallArchive());
        Preset* preset = nullptr;
        {
            // Holding the lock keeps the reader from its first step until the file has changed.
            const juce::ScopedLock sl(library.manager->getPresetsLock());
            // init starts the reader while this scope holds the presets lock. The reader's first
            // step waits for the lock, so it sees the file only after its category has changed.
            library.init();
            preset = findPreset(*library.manager, "CHANGING");
            file.replaceWithText(presetText({}, { "new" }));
        }
        // The reader's one pass over this small library takes a few tens of milliseconds.
        for (int i = 0; i < 500 && library.manager->getPresetCategories(preset) != std::vector<juce::String> { "new" }; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The poll above waits up to 500 × 10 ms, 5 s in all. The reader refreshes CHANGING's
        // categories and leaves Rainbow's archive category as it was.
        EXPECT_EQ(library.manager->getPresetCategories(preset), (std::vector<juce::String> { "new" }));
        EXPECT_EQ(findPreset(*library.manager, "RAINBOW")->categories, (std::vector<juce::String> { "warm" }));
    }

    // A long pass (400 presets, at least 1.6 s of pauses) is cut short by destruction.
    for (int i = 0; i < 400; ++i)
        home.presetsFolder().getChildFile("Many " + juce::String(i) + ".chprs").replaceWithText(presetText({}));
    // 400 user presets give a pass of at least 1.6 s of pauses.
    auto library = std::make_unique<ArchiveLibrary>(smallArchive());
    library->init();
    const auto start = std::chrono::steady_clock::now();
    library.reset();
    // Destruction must take under 1 s, which holds only if it stops the reader part-way through
    // its pass.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

// What a save or a delete does to the user's files when the folders or files are links, an
// older copy differs only in case, a file has a mode of its own, or a name is not UTF-8:
// no save loses the file it wrote, no clean-up deletes another preset, modes stay, and
// the name listed is the file name without its extension.
TEST(PresetFiles, SavesAndDeletesKeepWhatTheUserKept)
{
    // Paths are built as std::string so that name bytes which are not UTF-8 reach the system
    // unchanged.
    const auto raw = [](const juce::File& folder, const char* name) {
        return folder.getFullPathName().toStdString() + "/" + name;
    };
    const auto write = [](const std::string& path, double dryWet) {
        std::ofstream(path, std::ios::binary) << presetText({ { "DryWet", dryWet } });
    };
    // Returns -1 when the file does not parse as a preset, so an unreadable file fails the
    // equality checks instead of passing by accident.
    const auto dryWetOf = [](const juce::File& file) {
        auto document = PresetParser::makeDocument(file);
        PresetParser parser;
        const auto data = parser.valueTreeFromPreset(makeDefaultState(), document.get(), nullptr);
        return data.readable ? valueOf(data.state, "DryWet") : -1.0f;
    };
    // Read by the path's bytes: names that are not UTF-8 are not safe in the framework's
    // strings.
    const auto bytesAt = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The file is read through its raw path bytes, and the text is then parsed, so paths the
    // framework's strings cannot hold can still be checked.
    const auto dryWetAt = [&](const std::string& path) {
        auto document = PresetParser::makeDocument(juce::String::fromUTF8(bytesAt(path).c_str()));
        PresetParser parser;
        const auto data = parser.valueTreeFromPreset(makeDefaultState(), document.get(), nullptr);
        return data.readable ? valueOf(data.state, "DryWet") : -1.0f;
    };
    // Finds a user preset by exact path bytes, which tells apart files that are listed under the
    // same name.
    const auto userPresetAt = [](PresetManager& manager, const std::string& path) -> Preset* {
        for (auto* preset : manager.presets)
            if (preset->isUser() && path == preset->file.getFullPathName().toRawUTF8())
                return preset;
        return nullptr;
    };
    // Selects the preset of the file at path, changes DryWet and saves over the selected
    // preset as the editor does.
    const auto saveOver = [&](ArchiveLibrary& library, const std::string& path, double dryWet) {
        auto& manager = *library.manager;
        auto* preset = userPresetAt(manager, path);
        if (preset == nullptr)
            return false;
        // setPreset applies the preset and should select it; if it does not, for example because
        // the file cannot be read, the selected check below makes the helper return false.
        manager.setPreset(preset);
        auto* selected = manager.selectedPreset.load();
        setValue(library.delegate.state, "DryWet", dryWet);
        // savePreset writes over the given Preset object, keeping its categories, which is how the
        // editor saves without typing a name.
        return selected == preset && manager.savePreset(selected, manager.getPresetCategories(selected));
    };
    const auto utf8 = [](const char* text) { return juce::String(juce::CharPointer_UTF8(text)); };
    const auto modeOf = [](const juce::File& file) {
        struct stat info {};
        return stat(file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 07777) : 0u;
    };
    // umask can only be read by setting it, so it is set to 022 and the old value put straight
    // back. The old value gives a new file's expected mode; for example, a mask of 077 gives 0644
    // & ~077 = 0600.
    const auto umaskNow = [] {
        const auto mask = umask(022);
        umask(mask);
        return mask;
    }();

    struct Case
    {
        const char* what;
        std::function<void(const TemporaryHome&)> prepare;
        std::function<void(const TemporaryHome&, ArchiveLibrary&)> check;
    };
    const Case cases[] = {
        { "a presets folder that is a link to its parent, the older location",
          [&](const TemporaryHome& home) {
              // Presets is made a link to ".", which is the product folder itself, so both preset
              // locations are one folder.
              ASSERT_TRUE(home.productFolder().createDirectory());
              write(raw(home.productFolder(), "Seed.chprs"), 10);
              ASSERT_EQ(symlink(".", home.presetsFolder().getFullPathName().toRawUTF8()), 0);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              // A new preset and a save over Seed both land in the product folder, the link stays
              // a link, and each preset is listed only once.
              ASSERT_TRUE(library.manager->savePresetAs("Bar", {}));
              EXPECT_EQ(dryWetOf(home.productFolder().getChildFile("Bar.chprs")), 77.0f) << "a new preset";
              ASSERT_TRUE(library.manager->savePresetAs("Seed", {}));
              EXPECT_EQ(dryWetOf(home.productFolder().getChildFile("Seed.chprs")), 77.0f) << "saved over";
              EXPECT_TRUE(home.presetsFolder().isSymbolicLink());
              EXPECT_EQ(namesOf(library.manager->filterPresets()),
                        (std::vector<juce::String> { "DEFAULT", "ALPHA", "BAR", "RAINBOW", "SEED", "SUB/DEEP", "WIDE ONE" }));
          } },
        { "a preset file that is a link into the older location",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().createDirectory());
              write(raw(home.productFolder(), "Seed.chprs"), 10);
              // A user preset file that is a relative link to a file in the product folder; the
              // save must write through the link and keep it.
              ASSERT_EQ(symlink("../Seed.chprs", raw(home.presetsFolder(), "Seed.chprs").c_str()), 0);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              ASSERT_TRUE(library.manager->savePresetAs("Seed", {}));
              EXPECT_TRUE(home.presetsFolder().getChildFile("Seed.chprs").isSymbolicLink());
              EXPECT_EQ(dryWetOf(home.productFolder().getChildFile("Seed.chprs")), 77.0f);
          } },
        { "deleting FOO beside an older foo of other content",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().createDirectory());
              write(raw(home.presetsFolder(), "Foo.chprs"), 10);
              write(raw(home.productFolder(), "foo.chprs"), 20);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              // Index 2 is FOO: DEFAULT, ALPHA, then FOO sorts before RAINBOW. After the delete,
              // the older foo, which has other content, is kept and takes the same place in the
              // list.
              auto* foo = library.manager->filterPresets()[2];
              ASSERT_EQ(foo->name, "FOO");
              ASSERT_TRUE(library.manager->deletePreset(foo));
              EXPECT_FALSE(home.presetsFolder().getChildFile("Foo.chprs").exists());
              EXPECT_EQ(dryWetOf(home.productFolder().getChildFile("foo.chprs")), 20.0f) << "another preset, kept";
              EXPECT_EQ(library.manager->filterPresets()[2]->file, home.productFolder().getChildFile("foo.chprs"));
          } },
        { "files of modes of their own",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().createDirectory());
              write(raw(home.presetsFolder(), "Private.chprs"), 10);
              write(raw(home.presetsFolder(), "Locked.chprs"), 10);
              ASSERT_EQ(chmod(raw(home.presetsFolder(), "Private.chprs").c_str(), 0600), 0);
              ASSERT_EQ(chmod(raw(home.presetsFolder(), "Locked.chprs").c_str(), 0444), 0);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              // A private and a read-only file keep their modes when saved over; a new file gets
              // 0644 less the umask.
              for (const auto& [name, mode] : { std::pair { "Private", 0600u }, std::pair { "Locked", 0444u },
                                                std::pair { "New", 0644u & ~umaskNow } })
              {
                  SCOPED_TRACE(name);
                  ASSERT_TRUE(library.manager->savePresetAs(name, {}));
                  const auto file = home.presetsFolder().getChildFile(juce::String(name) + ".chprs");
                  EXPECT_EQ(dryWetOf(file), 77.0f);
                  EXPECT_EQ(modeOf(file), mode);
              }
          } },
        { "names that are not UTF-8",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().createDirectory());
              write(raw(home.presetsFolder(), "Caf\xe9.chprs"), 30);
              write(raw(home.productFolder(), "Ch\xf6r Pad.chprs"), 40);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              // Read as ISO 8859-1, as such older names are.
              const auto listed = namesOf(library.manager->filterPresets());
              // The older names are listed upper-cased and sort between ALPHA and RAINBOW.
              EXPECT_EQ(listed, (std::vector<juce::String> { "DEFAULT", "ALPHA", utf8("CAF\xc3\x89"),
                                                             utf8("CH\xc3\x96R PAD"), "RAINBOW", "SUB/DEEP",
                                                             "WIDE ONE" }));
              ASSERT_TRUE(library.manager->setPreset(utf8("CAF\xc3\x89"), true));
              EXPECT_EQ(valueOf(library.delegate.state, "DryWet"), 30.0f) << "it loads";

              // A star the version before stored under its own reading of the name (each stray
              // byte as U+FFFD) stays on the preset, and the next save names it as listed now.
              auto& manager = *library.manager;
              // U+FFFD, the replacement character, once per unreadable byte, as a stored favourite
              // or host name may spell these names.
              const auto replacement = juce::String::charToString(static_cast<juce::juce_wchar>(0xfffd));
              library.delegate.favourites->text = "USER/CAF" + replacement + "\nFACTORY/ALPHA\n";
              library.delegate.retrieveFavoritePresets();
              EXPECT_TRUE(findPreset(manager, utf8("CAF\xc3\x89"))->isFavorite);
              EXPECT_FALSE(findPreset(manager, utf8("CH\xc3\x96R PAD"))->isFavorite);
              findPreset(manager, "RAINBOW")->setIsFavorite(true);
              ASSERT_TRUE(manager.saveFavoritePresets());
              EXPECT_EQ(library.delegate.favourites->text,
                        "FACTORY/ALPHA\n" + utf8("USER/CAF\xc3\x89") + "\nFACTORY/RAINBOW\n");
              // So does a host state's preset name.
              EXPECT_TRUE(manager.restorePreset("CAF" + replacement, "USER"));
              EXPECT_EQ(manager.getCurrentPresetName(), utf8("CAF\xc3\x89"));

              // Saved over, the older folder's preset moves to the presets folder under its very
              // own name bytes.
              const auto older = raw(home.productFolder(), "Ch\xf6r Pad.chprs");
              // The older folder's preset moves on save: the older file goes, and the new file in
              // Presets keeps the very same name bytes.
              ASSERT_TRUE(saveOver(library, older, 55));
              EXPECT_FALSE(std::filesystem::exists(older));
              EXPECT_EQ(dryWetAt(raw(home.presetsFolder(), "Ch\xf6r Pad.chprs")), 55.0f);
          } },
        { "files listed under one name, or named in bytes that are not UTF-8: a save over the "
          "selected one writes its own file",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().createDirectory());
              write(raw(home.presetsFolder(), "Gr\xf6\xdf" "e.chprs"), 10);
              write(raw(home.presetsFolder(), "Gr\xfc\xdf" "e.chprs"), 11);
              write(raw(home.presetsFolder(), "foo.chprs"), 12);
              write(raw(home.presetsFolder(), "FOO.chprs"), 13);
              // The framework's strings read these two alike.
              write(raw(home.presetsFolder(), "Caf\xe9.chprs"), 14);
              write(raw(home.presetsFolder(), "Caf\xc9.chprs"), 15);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              auto& manager = *library.manager;
              const auto listed = namesOf(manager.filterPresets());
              // Two files list as CAFÉ and two as FOO, one after the other.
              EXPECT_EQ(listed, (std::vector<juce::String> { "DEFAULT", "ALPHA", utf8("CAF\xc3\x89"),
                                                             utf8("CAF\xc3\x89"), "FOO", "FOO",
                                                             utf8("GR\xc3\x96\xc3\x9f" "E"),
                                                             utf8("GR\xc3\x9c\xc3\x9f" "E"), "RAINBOW", "SUB/DEEP",
                                                             "WIDE ONE" }));
              const std::string paths[] = { raw(home.presetsFolder(), "Gr\xf6\xdf" "e.chprs"),
                                            raw(home.presetsFolder(), "Gr\xfc\xdf" "e.chprs"),
                                            raw(home.presetsFolder(), "foo.chprs"),
                                            raw(home.presetsFolder(), "FOO.chprs"),
                                            raw(home.presetsFolder(), "Caf\xe9.chprs"),
                                            raw(home.presetsFolder(), "Caf\xc9.chprs") };
              for (size_t i = 0; i < std::size(paths); ++i)
              {
                  SCOPED_TRACE(i);
                  std::vector<std::string> before;
                  for (const auto& path : paths)
                      before.push_back(bytesAt(path));
                  // Each file in turn is written, the i-th one with DryWet 60 + i (for example,
                  // path 3, FOO.chprs, gets 63). Every other file must keep its bytes, and the
                  // written preset stays current and selected.
                  ASSERT_TRUE(saveOver(library, paths[i], 60.0 + (double) i));
                  for (size_t j = 0; j < std::size(paths); ++j)
                      if (j == i)
                          EXPECT_EQ(dryWetAt(paths[j]), 60.0f + (float) i);
                      else
                          EXPECT_EQ(bytesAt(paths[j]), before[j]) << "another preset, kept: " << j;
                  ASSERT_NE(manager.currentPreset.load(), nullptr);
                  EXPECT_EQ(manager.currentPreset.load(), userPresetAt(manager, paths[i])) << "and it stays current";
                  EXPECT_EQ(manager.selectedPreset.load(), manager.currentPreset.load());
              }

              // A typed name listed for several files, none of exactly that name: which one is
              // meant is unknown, and none is written.
              std::vector<std::string> before;
              for (const auto& path : paths)
                  before.push_back(bytesAt(path));
              // "Foo" matches two listed presets but neither file name exactly, so it is refused
              // and no file is written. "FOO" is the exact name of paths[3] and saves there.
              EXPECT_FALSE(manager.savePresetAs("Foo", {}));
              for (size_t j = 0; j < std::size(paths); ++j)
                  EXPECT_EQ(bytesAt(paths[j]), before[j]) << j;
              EXPECT_FALSE(home.presetsFolder().getChildFile("Foo.chprs").exists());
              setValue(library.delegate.state, "DryWet", 77);
              EXPECT_TRUE(manager.savePresetAs("FOO", {})) << "the one of exactly that name";
              EXPECT_EQ(dryWetAt(paths[3]), 77.0f);

              // Nor does a host state's name of several of them make one current, which a
              // save would then write over.
              const auto replacement = juce::String::charToString(static_cast<juce::juce_wchar>(0xfffd));
              // Each round first restores ALPHA, so null current and selected come from the failed
              // restore of a name shared by two presets.
              for (const auto& name : { juce::String("FOO"), "GR" + replacement + replacement + "E" })
              {
                  SCOPED_TRACE(name);
                  ASSERT_TRUE(manager.restorePreset("ALPHA", "FACTORY"));
                  EXPECT_FALSE(manager.restorePreset(name, "USER"));
                  EXPECT_EQ(manager.currentPreset.load(), nullptr);
                  EXPECT_EQ(manager.selectedPreset.load(), nullptr);
              }
          } },
        { "saving over and deleting a preset beside an older file listed alike, of other name bytes",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().createDirectory());
              write(raw(home.presetsFolder(), "Caf\xe9.chprs"), 30);
              write(raw(home.productFolder(), "Caf\xc9.chprs"), 40);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              auto& manager = *library.manager;
              const auto own = raw(home.presetsFolder(), "Caf\xe9.chprs");
              const auto older = raw(home.productFolder(), "Caf\xc9.chprs");
              const auto olderBytes = bytesAt(older);
              // Saving over the user file leaves the older file of other name bytes untouched.
              ASSERT_TRUE(saveOver(library, own, 77));
              EXPECT_EQ(dryWetAt(own), 77.0f);
              EXPECT_EQ(bytesAt(older), olderBytes) << "another preset, kept";
              // Both are listed as CAFÉ, neither of exactly that name: which one is meant is
              // unknown, and none is written.
              EXPECT_FALSE(manager.savePresetAs(utf8("Caf\xc3\xa9"), {}));
              EXPECT_EQ(dryWetAt(own), 77.0f);
              EXPECT_EQ(bytesAt(older), olderBytes) << "another preset, kept";
              // Deleting the user file must not touch the older one; the older preset is listed
              // afterwards.
              ASSERT_TRUE(manager.deletePreset(userPresetAt(manager, own)));
              EXPECT_FALSE(std::filesystem::exists(own));
              EXPECT_EQ(bytesAt(older), olderBytes) << "another preset, kept";
              EXPECT_NE(userPresetAt(manager, older), nullptr) << "and listed now";
          } },
        { "names the framework's strings cannot hold (read as a zero, or in another length), in "
          "both folders, and a link to one: left out of the list and never touched",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().createDirectory());
              for (const auto& folder : { home.presetsFolder(), home.productFolder() })
                  for (const auto& name : oddNames())
                      write(raw(folder, name.c_str()), 30);
              write(raw(home.presetsFolder(), "Keep.chprs"), 10);
              // A link whose target has a name the framework's strings cannot hold; the link
              // itself is listed as LINK.
              ASSERT_EQ(symlink("\x80odd.chprs", raw(home.presetsFolder(), "Link.chprs").c_str()), 0);
              write(raw(home.presetsFolder(), "\x80odd.chprs"), 20);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              auto& manager = *library.manager;
              std::vector<std::pair<std::string, std::string>> before;
              for (const auto& folder : { home.presetsFolder(), home.productFolder() })
                  for (const auto& name : oddNames())
                      before.emplace_back(raw(folder, name.c_str()), bytesAt(raw(folder, name.c_str())));
              before.emplace_back(raw(home.presetsFolder(), "\x80odd.chprs"), bytesAt(raw(home.presetsFolder(), "\x80odd.chprs")));

              // Only KEEP and LINK are listed from the user folders; every odd name is left out.
              EXPECT_EQ(namesOf(manager.filterPresets()),
                        (std::vector<juce::String> { "DEFAULT", "ALPHA", "KEEP", "LINK", "RAINBOW", "SUB/DEEP", "WIDE ONE" }));
              auto* keep = findPreset(manager, "KEEP");
              ASSERT_NE(keep, nullptr);
              keep->setIsFavorite(true);
              EXPECT_TRUE(manager.saveFavoritePresets());
              EXPECT_TRUE(saveOver(library, raw(home.presetsFolder(), "Keep.chprs"), 55));
              EXPECT_TRUE(manager.savePresetAs("Keep", {}));
              EXPECT_TRUE(manager.restorePreset("KEEP", "USER"));
              // The link's target is named in bytes the framework cannot hold: refused.
              EXPECT_FALSE(saveOver(library, raw(home.presetsFolder(), "Link.chprs"), 56));
              EXPECT_FALSE(manager.savePresetAs("Link", {}));
              // Both deletes succeed, the favourites text is emptied by KEEP's removal, and every
              // odd file, including the link's target, keeps its bytes.
              EXPECT_TRUE(manager.deletePreset(findPreset(manager, "KEEP")));
              EXPECT_TRUE(manager.deletePreset(findPreset(manager, "LINK")));
              EXPECT_EQ(library.delegate.favourites->text, "");
              for (const auto& [path, bytes] : before)
                  EXPECT_EQ(bytesAt(path), bytes) << "kept: " << path;
          } },
        { "links the system cannot open as a file: a missing folder before \"..\", a trailing "
          "slash, a folder",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().getChildFile("emptydir").createDirectory());
              write(raw(home.presetsFolder(), "Other.chprs"), 10);
              // The three links: one through a missing folder before "..", one with a trailing
              // slash, one to a folder. None of them opens as a file, so saves are refused, the
              // links stay and only OTHER is listed.
              ASSERT_EQ(symlink("gone/../Other.chprs", raw(home.presetsFolder(), "Mine.chprs").c_str()), 0);
              ASSERT_EQ(symlink("Other.chprs/", raw(home.presetsFolder(), "Slash.chprs").c_str()), 0);
              ASSERT_EQ(symlink("emptydir", raw(home.presetsFolder(), "Dir.chprs").c_str()), 0);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              const auto other = bytesAt(raw(home.presetsFolder(), "Other.chprs"));
              for (const char* name : { "Mine", "Slash", "Dir" })
              {
                  SCOPED_TRACE(name);
                  EXPECT_FALSE(library.manager->savePresetAs(name, {}));
                  EXPECT_TRUE(home.presetsFolder().getChildFile(juce::String(name) + ".chprs").isSymbolicLink());
              }
              EXPECT_EQ(bytesAt(raw(home.presetsFolder(), "Other.chprs")), other);
              EXPECT_TRUE(home.presetsFolder().getChildFile("emptydir").isDirectory());
              EXPECT_EQ(namesOf(library.manager->filterPresets()),
                        (std::vector<juce::String> { "DEFAULT", "ALPHA", "OTHER", "RAINBOW", "SUB/DEEP", "WIDE ONE" }));
          } },
        { "a chain of 40 links is followed, one of 41 refused",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().createDirectory());
              for (const int length : { 40, 41 })
              {
                  // Chain<n>.chprs -> .<n>-1 -> ... -> .<n>-<n-1> -> .target<n>: n links.
                  const auto hop = [&](int i) { return "." + std::to_string(length) + "-" + std::to_string(i); };
                  const auto first = raw(home.presetsFolder(), ("Chain" + std::to_string(length) + ".chprs").c_str());
                  // For length 40: Chain40 → .40-1 → … → .40-39 → .target40, that is Chain40 plus
                  // hops 1 to 39, 40 links in all.
                  ASSERT_EQ(symlink(hop(1).c_str(), first.c_str()), 0);
                  for (int i = 1; i < length - 1; ++i)
                      ASSERT_EQ(symlink(hop(i + 1).c_str(), raw(home.presetsFolder(), hop(i).c_str()).c_str()), 0);
                  const auto target = ".target" + std::to_string(length);
                  // The last hop, length - 1, points at the real file.
                  ASSERT_EQ(symlink(target.c_str(), raw(home.presetsFolder(), hop(length - 1).c_str()).c_str()), 0);
                  write(raw(home.presetsFolder(), target.c_str()), 10);
              }
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              // Forty links are followed and the target gets 77; forty-one are refused, and that
              // target keeps 10.
              EXPECT_TRUE(library.manager->savePresetAs("Chain40", {}));
              EXPECT_EQ(dryWetAt(raw(home.presetsFolder(), ".target40")), 77.0f);
              EXPECT_FALSE(library.manager->savePresetAs("Chain41", {}));
              EXPECT_EQ(dryWetAt(raw(home.presetsFolder(), ".target41")), 10.0f);
              EXPECT_TRUE(home.presetsFolder().getChildFile("Chain41.chprs").isSymbolicLink());
          } },
        { "a typed name listed for two files of the older folder, none of exactly that name",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().createDirectory());
              write(raw(home.productFolder(), "foo.chprs"), 10);
              write(raw(home.productFolder(), "FOO.chprs"), 11);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              // Two legacy files list as FOO and neither is named "Foo", so nothing is written, no
              // new file appears and both stay listed.
              EXPECT_FALSE(library.manager->savePresetAs("Foo", {}));
              EXPECT_FALSE(home.presetsFolder().getChildFile("Foo.chprs").exists());
              EXPECT_EQ(dryWetAt(raw(home.productFolder(), "foo.chprs")), 10.0f);
              EXPECT_EQ(dryWetAt(raw(home.productFolder(), "FOO.chprs")), 11.0f);
              EXPECT_EQ(namesOf(library.manager->filterPresets()),
                        (std::vector<juce::String> { "DEFAULT", "ALPHA", "FOO", "FOO", "RAINBOW", "SUB/DEEP", "WIDE ONE" }));
          } },
        { "a star on names alike of other bytes: an older Latin-1 \"Caf\\xe9\" beside a UTF-8 \"Café\" "
          "is listed, and the star stays while one of them is",
          [&](const TemporaryHome& home) {
              ASSERT_TRUE(home.presetsFolder().createDirectory());
              write(raw(home.presetsFolder(), "Caf\xc3\xa9.chprs"), 10);
              write(raw(home.presetsFolder(), "Caf\xe9 Pad.chprs"), 11);
              write(raw(home.presetsFolder(), "Caf\xc3\xa9 Pad.chprs"), 12);
              write(raw(home.productFolder(), "Caf\xe9.chprs"), 13);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              auto& manager = *library.manager;
              EXPECT_EQ(namesOf(manager.filterPresets()),
                        (std::vector<juce::String> { "DEFAULT", "ALPHA", utf8("CAF\xc3\x89"), utf8("CAF\xc3\x89"),
                                                     utf8("CAF\xc3\x89 PAD"), utf8("CAF\xc3\x89 PAD"), "RAINBOW",
                                                     "SUB/DEEP", "WIDE ONE" }));
              // One line names CAFÉ and one CAFÉ PAD, while two presets are listed under each
              // name.
              library.delegate.favourites->text = utf8("USER/CAF\xc3\x89\nUSER/CAF\xc3\x89 PAD\n");
              library.delegate.retrieveFavoritePresets();
              // Another star changed: the older preset's star stays.
              findPreset(manager, "RAINBOW")->setIsFavorite(true);
              ASSERT_TRUE(manager.saveFavoritePresets());
              EXPECT_EQ(library.delegate.favourites->text,
                        utf8("USER/CAF\xc3\x89\nUSER/CAF\xc3\x89 PAD\nFACTORY/RAINBOW\n"));
              // One of two listed alike deleted: the star stays on the other.
              ASSERT_TRUE(manager.deletePreset(userPresetAt(manager, raw(home.presetsFolder(), "Caf\xe9 Pad.chprs"))));
              // With one of the two CAFÉ PAD presets deleted, the other keeps its mark and the
              // stored line stays.
              auto* left = userPresetAt(manager, raw(home.presetsFolder(), "Caf\xc3\xa9 Pad.chprs"));
              ASSERT_NE(left, nullptr);
              EXPECT_TRUE(left->isFavorite);
              EXPECT_EQ(library.delegate.favourites->text,
                        utf8("USER/CAF\xc3\x89\nUSER/CAF\xc3\x89 PAD\nFACTORY/RAINBOW\n"));
              // The last of them deleted: the star goes.
              ASSERT_TRUE(manager.deletePreset(left));
              // Deleting the last CAFÉ PAD removes its line; CAFÉ is still listed twice, so its
              // line stays.
              EXPECT_EQ(library.delegate.favourites->text, utf8("USER/CAF\xc3\x89\nFACTORY/RAINBOW\n"));
          } },
        { "a preset file that is a relative link met through a linked folder",
          [&](const TemporaryHome& home) {
              // ~/Documents/TOLVEN lives in a synced folder; the link's ".." leads out of there.
              const auto synced = home.root.getChildFile("synced");
              ASSERT_TRUE(synced.getChildFile("TOLVEN/TOLVEN Chorus/Presets").createDirectory());
              ASSERT_TRUE(synced.getChildFile("elsewhere").createDirectory());
              write(raw(synced.getChildFile("elsewhere"), "Foo.chprs"), 10);
              ASSERT_TRUE(home.root.getChildFile("Documents").createDirectory());
              // The product folder's parent under Documents becomes a link into synced, so the
              // real Presets folder is synced/…/Presets.
              ASSERT_EQ(symlink(synced.getChildFile("TOLVEN").getFullPathName().toRawUTF8(),
                                home.productFolder().getParentDirectory().getFullPathName().toRawUTF8()),
                        0);
              // Resolved from the real folder, the text climbs Presets, the product folder and its
              // parent to synced, and then enters elsewhere. Resolved from the path seen through
              // HOME, it would leave Documents instead.
              ASSERT_EQ(symlink("../../../elsewhere/Foo.chprs", raw(home.presetsFolder(), "Foo.chprs").c_str()), 0);
          },
          [&](const TemporaryHome& home, ArchiveLibrary& library) {
              const auto link = home.presetsFolder().getChildFile("Foo.chprs");
              const auto target = raw(home.root.getChildFile("synced/elsewhere"), "Foo.chprs");
              // Saving over the selected preset, and then saving it by typed name, both keep the
              // link and write the target in synced/elsewhere.
              ASSERT_TRUE(saveOver(library, raw(home.presetsFolder(), "Foo.chprs"), 77));
              EXPECT_TRUE(link.isSymbolicLink());
              EXPECT_EQ(dryWetAt(target), 77.0f);
              setValue(library.delegate.state, "DryWet", 78);
              ASSERT_TRUE(library.manager->savePresetAs("Foo", {}));
              EXPECT_TRUE(link.isSymbolicLink());
              EXPECT_EQ(dryWetAt(target), 78.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh home for each case, destroyed at the end of the iteration, so no case sees
        // another's files.
        TemporaryHome home;
        // prepare runs before the library is built, so init lists the prepared files.
        c.prepare(home);
        ArchiveLibrary library(smallArchive());
        library.init();
        // Every save in a check writes DryWet 77 unless the check sets another value itself.
        setValue(library.delegate.state, "DryWet", 77);
        c.check(home, library);
    }
}
