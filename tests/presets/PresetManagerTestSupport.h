#pragma once

// Helpers for the preset library tests: a throw-away home folder, a fake processor
// delegate and a small ZIP builder that keeps the entry order and folder entries.

#include "presets/Preset.h"
#include "presets/PresetManager.h"
#include "presets/PresetManagerDelegate.h"
#include "presets/PresetTestSupport.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace presettest
{
/** Points HOME (and XDG_CONFIG_HOME) at a fresh temporary folder for its lifetime.
    Create it before any thread that reads the environment starts. */
class TemporaryHome
{
public:
    TemporaryHome()
    {
        const char* previous = std::getenv("HOME");
        previousHome = previous != nullptr ? previous : "";
        const char* previousConfig = std::getenv("XDG_CONFIG_HOME");
        previousConfigHome = previousConfig != nullptr ? previousConfig : "";

        // Test executables run in parallel: a name of their own, or two of them may both
        // find the same name free and share (and delete) one home.
        root = juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getNonexistentChildFile("preset-manager-home-" + juce::Uuid().toString(), "", false);
        root.createDirectory();
        setenv("HOME", root.getFullPathName().toRawUTF8(), 1);
        setenv("XDG_CONFIG_HOME", root.getChildFile(".config").getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        setenv("HOME", previousHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", previousConfigHome.c_str(), 1);
        // By the bytes of the names: a test may leave names the framework's own folder
        // listing cannot hold.
        std::error_code ignored;
        std::filesystem::remove_all(root.getFullPathName().toStdString(), ignored);
    }

    juce::File productFolder() const { return root.getChildFile("Documents/TOLVEN/TOLVEN Chorus"); }
    juce::File presetsFolder() const { return productFolder().getChildFile("Presets"); }

    juce::File root;

private:
    std::string previousHome;
    std::string previousConfigHome;
};

/** The settings file shared by several instances, held in memory. */
struct SharedFavourites
{
    juce::String text;
    bool readable = true;
    /** False: every write fails (a full disk, a read-only folder). */
    bool writable = true;
};

/** A parameter state shaped like the processor's tree, with the chorus defaults. */
inline juce::ValueTree makeDefaultState()
{
    return parameterState({
        { "DelayLineCount", 4 },       { "DelayLinesOffset", 1 },        { "DelayTime", 15 },
        { "DryWet", 50 },              { "EqualDepths", 1 },             { "Feedback", 0 },
        { "InputFilterFrequency", 400 }, { "InputFilterResonance", -3 }, { "InputFilterType", 0 },
        { "InputGain", 0 },            { "ModulationDepthLeft", 30 },    { "ModulationDepthRight", 30 },
        { "ModulationRate", 1 },       { "StereoWidth", 1 },
    });
}

inline void setValue(juce::ValueTree& state, const juce::String& id, double value)
{
    state.getChildWithProperty("id", id).setProperty("value", value, nullptr);
}

/** Stands in for the processor: keeps a "Parameters" tree and a settings file. */
class FakeDelegate : public PresetManagerDelegate
{
public:
    explicit FakeDelegate(std::shared_ptr<SharedFavourites> favouritesToUse = std::make_shared<SharedFavourites>())
        : favourites(std::move(favouritesToUse))
    {
    }

    void replaceTreeState(juce::ValueTree newState) override
    {
        state = newState;
        ++replaceCount;
    }

    void retrieveFavoritePresets() override
    {
        if (favourites->readable && manager != nullptr)
            manager->retrieveFavoritePresets(favourites->text);
    }

    bool changeFavoritePresets(
        const std::function<juce::String(const std::optional<juce::String>& stored)>& change) override
    {
        // As the settings file: one that cannot be read is never written over.
        if (!favourites->readable)
            return false;
        const auto text = change(favourites->text);
        if (!favourites->writable)
            return false;
        favourites->text = text;
        ++favouriteWrites;
        return true;
    }

    ParameterList* getParameters() override { return nullptr; }

    juce::ValueTree getCurrentTreeState() override { return state.createCopy(); }

    PresetManager* manager = nullptr;
    juce::ValueTree state = makeDefaultState();
    std::shared_ptr<SharedFavourites> favourites;
    int replaceCount = 0;
    int favouriteWrites = 0;
};

/** A preset document in the file format, with the given categories and values. */
inline juce::String presetText(std::vector<std::pair<juce::String, double>> values,
                               std::vector<juce::String> categories = {})
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    if (!categories.empty())
    {
        text << "<key>Categories</key><array>";
        for (const auto& c : categories)
            text << "<string>" << c << "</string>";
        text << "</array>";
    }
    for (const auto& [key, value] : values)
        text << "<key>" << key << "</key><real>" << juce::String(value) << "</real>";
    text << "</dict></plist>\n";
    return text;
}

/** Builds a ZIP archive of stored (uncompressed) entries in the order they are
    added. A name ending in "/" becomes a folder entry. build() once. */
class ZipWriter
{
public:
    void add(const juce::String& name, const juce::String& text = {})
    {
        addBytes(name, juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    void addBytes(const juce::String& name, const juce::MemoryBlock& bytes)
    {
        // A copy made from the pointer and size: the framework's copy of an empty block hands
        // memcpy a null pointer.
        builder.addEntry(new juce::MemoryInputStream(juce::MemoryBlock(bytes.getData(), bytes.getSize())), 0, name,
                         juce::Time(2000, 0, 1, 0, 0));
    }

    juce::MemoryBlock build() const
    {
        juce::MemoryOutputStream out;
        builder.writeToStream(out, nullptr);
        return out.getMemoryBlock();
    }

private:
    juce::ZipFile::Builder builder;
};

/** A manager over an archive, with its delegate wired; init is left to the test. */
struct ArchiveLibrary
{
    ArchiveLibrary(juce::MemoryBlock zipBytes, std::string defaultName = {},
                   std::shared_ptr<SharedFavourites> favourites = std::make_shared<SharedFavourites>())
        : bytes(std::move(zipBytes)),
          delegate(std::move(favourites)),
          manager(std::make_unique<PresetManager>("chprs",
                                                  PresetManager::PresetsBinData { bytes.getData(), (int) bytes.getSize() },
                                                  std::move(defaultName), new PresetParser()))
    {
        delegate.manager = manager.get();
    }

    void init() { manager->init(&delegate, nullptr, makeDefaultState()); }

    juce::MemoryBlock bytes;
    FakeDelegate delegate;
    std::unique_ptr<PresetManager> manager;
};

inline std::vector<juce::String> namesOf(const std::vector<Preset*>& list)
{
    std::vector<juce::String> names;
    for (auto* p : list)
        names.push_back(p->name);
    return names;
}
} // namespace presettest
