// Fills the user's presets folder and the older folder with files, links and folders of
// fuzzer-chosen name bytes and link texts, then uses the library as an instance and its
// editor do: lists it, restores a host state naming a preset, applies, saves over, saves as,
// deletes and stars. Fails on any crash, sanitizer report or leak, on a hang (libFuzzer's
// timeout), when a listed preset's name or path is not held exactly by the framework's
// strings, and when an entry whose name the framework's strings cannot hold (left out of the
// list) was touched.
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "presets/PresetManagerTestSupport.h"
#include "presets/ResourcesManager.h"
#include "presets/SafeXml.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

/** The input, read a byte at a time; zeros once it is used up. */
struct Input
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool empty() const { return at >= size; }
    uint8_t next() { return at < size ? data[at++] : 0; }

    std::string bytes(size_t count)
    {
        std::string out;
        for (size_t i = 0; i < count && !empty(); ++i)
            out += static_cast<char>(next());
        return out;
    }
};

/** A name of the given bytes that a folder can hold: no "/" and no zero, not "." or "..". */
std::string entryName(std::string bytes)
{
    for (auto& c : bytes)
        if (c == '/' || c == '\0')
            c = '_';
    if (bytes.empty() || bytes == "." || bytes == "..")
        bytes = "x" + bytes;
    return bytes;
}

/** A small library: one factory folder with two presets. */
juce::MemoryBlock archive()
{
    presettest::ZipWriter zip;
    zip.add("Presets/");
    zip.add("Presets/Factory/");
    zip.add("Presets/Factory/Rainbow.chprs", presettest::presetText({ { "DryWet", 50 } }));
    zip.add("Presets/Factory/Foo.chprs", presettest::presetText({ { "DryWet", 40 } }));
    return zip.build();
}

/** What an entry left out of the list is: kept to show it was never touched. */
struct Untouched
{
    std::string path;
    std::optional<std::string> bytes; ///< a file's contents or a link's text
};

std::optional<std::string> contentsAt(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    if (S_ISLNK(info.st_mode))
    {
        std::vector<char> text(4096);
        const auto length = ::readlink(path.c_str(), text.data(), text.size());
        return "link:" + std::string(text.data(), length > 0 ? static_cast<size_t>(length) : 0);
    }
    if (S_ISDIR(info.st_mode))
        return std::string("folder");
    std::ifstream in(path, std::ios::binary);
    return "file:" + std::string(std::istreambuf_iterator<char>(in), {});
}

struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::MemoryBlock factory = archive();
    /** The legacy folder, in the documents folder of the HOME the test runs with. */
    std::string product = ResourcesManager::getUserDirectory("").getFullPathName().toStdString();
};

void check(PresetManager& manager)
{
    for (auto* preset : manager.filterPresets())
    {
        const std::string name = preset->name.toRawUTF8();
        if (!SafeXml::isValidUtf8(name.data(), name.size()) || name.find('\n') != std::string::npos)
            fail("a listed name is not valid UTF-8 or holds a line end");
        if (preset->isUser() && !SafeXml::heldExactly(preset->file.getFullPathName().toRawUTF8()))
            fail("a listed preset's path is not held exactly");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    Input input { data, size };

    std::error_code error;
    const std::string documents = fixture.product.substr(0, fixture.product.rfind("/TOLVEN/"));
    std::filesystem::remove_all(documents + "/TOLVEN", error);
    const std::string folders[] = { fixture.product + "/Presets", fixture.product };
    if (error || !std::filesystem::create_directories(folders[0], error))
        fail("could not make the preset folders afresh");

    // The entries: a preset file, a link or a folder in either folder. Link texts come from a
    // few forms around fuzzer-chosen bytes, none of which leads above the product's folders.
    std::vector<std::string> leftOut;
    const int entries = input.next() % 8;
    for (int i = 0; i < entries && !input.empty(); ++i)
    {
        const auto flags = input.next();
        auto name = entryName(input.bytes(input.next() % 40));
        if ((flags & 0x10) == 0)
            name += ".chprs";
        const auto path = folders[flags & 1] + "/" + name;
        switch ((flags >> 1) & 3)
        {
            case 0:
            case 1:
                std::ofstream(path, std::ios::binary) << presettest::presetText({ { "DryWet", i } });
                break;
            case 2:
            {
                const auto target = entryName(input.bytes(input.next() % 40));
                const std::string forms[] = { target,         "gone/../" + target, target + "/",
                                              "../" + target, "../Presets/" + target, "sub/" + target,
                                              ".",            "Presets" };
                (void) ::symlink(forms[(flags >> 5) & 7].c_str(), path.c_str());
                break;
            }
            default:
                std::filesystem::create_directory(path, error);
                break;
        }
        if (!SafeXml::heldExactly(name))
            leftOut.push_back(path);
    }
    // Taken once every entry is made: a later entry may be written through a link to one.
    std::vector<Untouched> untouched;
    for (const auto& path : leftOut)
        untouched.push_back({ path, contentsAt(path) });

    {
        presettest::ArchiveLibrary library(fixture.factory, "Rainbow");
        library.init();
        auto& manager = *library.manager;
        check(manager);

        const int operations = input.next() % 12;
        for (int i = 0; i < operations && !input.empty(); ++i)
        {
            const auto operation = input.next();
            const auto listed = manager.filterPresets();
            auto* preset = listed.empty() ? nullptr : listed[input.next() % listed.size()];
            presettest::setValue(library.delegate.state, "DryWet", operation % 100);
            switch (operation % 7)
            {
                case 0:
                    manager.setPreset(preset);
                    break;
                case 1:
                    manager.savePreset(manager.selectedPreset.load(), {});
                    break;
                case 2:
                {
                    const auto typed = input.bytes(input.next() % 24);
                    manager.savePresetAs(SafeXml::textFromUtf8(typed.data(), typed.size()), {});
                    break;
                }
                case 3:
                    manager.deletePreset(preset);
                    break;
                case 4:
                    if (preset != nullptr)
                    {
                        preset->setIsFavorite(!preset->isFavorite);
                        manager.saveFavoritePresets();
                    }
                    break;
                case 5:
                    if (preset != nullptr)
                        manager.restorePreset(preset->name, (operation & 0x80) != 0 && preset->directory != nullptr
                                                                ? preset->directory->name
                                                                : juce::String());
                    break;
                default:
                    manager.retrieveUserPresets();
                    break;
            }
            check(manager);
        }
    }

    for (const auto& entry : untouched)
        if (contentsAt(entry.path) != entry.bytes)
            fail("an entry left out of the list was touched");
    return 0;
}
