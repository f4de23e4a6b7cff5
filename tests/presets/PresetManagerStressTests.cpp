// The preset library under concurrent use: the category reader walks the list while
// one thread saves, deletes, filters, applies and toggles favourites, a host thread
// restores presets by name and reads the current name, and an audio thread raises
// the re-sort and modified flags. Run under ThreadSanitizer in the stress build.

#include "presets/PresetManagerTestSupport.h"

#include "presets/Preset.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace presettest;

namespace
{
// Twenty factory presets under Presets/Factory, with the folder entries first. Preset i stores
// DryWet i and the category "warm" when i is even, "wide" when it is odd.
juce::MemoryBlock factoryArchive()
{
    ZipWriter zip;
    zip.add("Presets/");
    zip.add("Presets/Factory/");
    for (int i = 0; i < 20; ++i)
        zip.add("Presets/Factory/Factory " + juce::String(i) + ".chprs",
                presetText({ { "DryWet", i } }, { i % 2 == 0 ? "warm" : "wide" }));
    return zip.build();
}
} // namespace

TEST(PresetManagerStress, ReaderHostAndAudioThreadsAgainstSavesAndDeletes)
{
    TemporaryHome home;
    home.presetsFolder().createDirectory();
    // Enough user presets to keep the reader busy for the whole run.
    for (int i = 0; i < 150; ++i)
        home.presetsFolder().getChildFile("User " + juce::String(i) + ".chprs")
            .replaceWithText(presetText({ { "Feedback", 0.1 } }, { "dark" }));

    // "Factory 3" is one of the twenty archive names, so init applies it and the host thread
    // starts with a current preset.
    ArchiveLibrary library(factoryArchive(), "Factory 3");
    library.init();
    auto& manager = *library.manager;

    std::atomic<bool> running { true };
    std::atomic<int> hostRounds { 0 };

    // The audio thread's calls: it asks for a re-sort, flags a parameter change and reads the
    // modified flag in a loop until running is cleared.
    std::thread audio([&]
    {
        while (running)
        {
            manager.sortPresets();
            manager.parameterHasChanged();
            (void) manager.presetModified.load();
            std::this_thread::yield();
        }
    });

    // Twenty factory names plus four Stress names, picked by i. A Stress file may not exist yet or
    // may have just been deleted, so setPreset's result is ignored.
    std::thread host([&]
    {
        int i = 0;
        while (running)
        {
            manager.setPreset("Factory " + juce::String(i % 20), false);
            manager.setPreset("Stress " + juce::String(i % 4), false);
            (void) manager.getCurrentPresetName();
            manager.presetModified = false;
            ++i;
            ++hostRounds;
        }
    });

    // The loop runs for 1.5 s of wall time; round counts how many full passes fit in it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int round = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        // Four names in turn, so from round 4 on each save writes over an existing file.
        const auto name = "Stress " + juce::String(round % 4);
        setValue(library.delegate.state, "DryWet", round % 100);
        EXPECT_TRUE(manager.savePresetAs(name, { "warm" }));

        manager.searchText = round % 3 == 0 ? "stress" : "";
        manager.selectedCategories = round % 2 == 0 ? std::vector<juce::String> { "warm" } : std::vector<juce::String> {};
        // The filter alternates between a "stress" search and a "warm" category filter, each on
        // its own cycle.
        const auto shown = manager.filterPresets();
        if (!shown.empty())
        {
            // round % size picks a different shown preset each round.
            auto* preset = shown[(size_t) round % shown.size()];
            preset->setIsFavorite(!preset->isFavorite);
            manager.saveFavoritePresets();
            (void) manager.getPresetCategories(preset);
        }

        manager.setPreset(name, true);
        manager.completePendingSort();
        // Every third round (2, 5, 8, …) deletes the last listed user preset whose name starts
        // with STRESS; the list holds names upper-cased.
        if (round % 3 == 2)
        {
            Preset* victim = nullptr;
            for (auto* p : manager.presets)
                if (p->isUser() && p->name.startsWith("STRESS"))
                    victim = p;
            if (victim != nullptr)
            {
                EXPECT_TRUE(manager.deletePreset(victim));
            }
        }
        ++round;
    }

    // Cleared before joining; otherwise neither thread leaves its loop.
    running = false;
    audio.join();
    host.join();
    EXPECT_GT(round, 3);
    EXPECT_GT(hostRounds.load(), 0);
}

// Twenty libraries, each destroyed 0 to 4 ms after init, so destruction meets the reader at
// different points of its pass over 50 user presets.
TEST(PresetManagerStress, DestroyingWhileTheReaderRuns)
{
    TemporaryHome home;
    home.presetsFolder().createDirectory();
    for (int i = 0; i < 50; ++i)
        home.presetsFolder().getChildFile("User " + juce::String(i) + ".chprs").replaceWithText(presetText({}, { "x" }));

    const auto bytes = factoryArchive();
    for (int i = 0; i < 20; ++i)
    {
        ArchiveLibrary library(bytes, "Factory 1");
        library.init();
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 5));
    }
}
