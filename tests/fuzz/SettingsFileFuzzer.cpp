// Writes arbitrary bytes as the settings file and opens it as an instance does: reads the
// favourites, hands them to a preset library, saves them with one more and reads them
// back; then a library that starred a preset merges its star over the text the file held,
// as an instance does over what another wrote meanwhile. Fails on any crash, sanitizer
// report or leak, on a hang (libFuzzer's timeout), on favourites text that is not valid
// UTF-8, when a save fails or does not read back, when the merged text lacks the star,
// and when a file that none of the settings forms can read was not kept beside the new
// one.
#include "presets/AppProperties.h"
#include "presets/FactoryPresets.h"
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "presets/PresetManagerTestSupport.h"
#include "presets/SafeXml.h"
#include "presets/TextCase.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool isValid(const juce::String& text)
{
    return SafeXml::isValidUtf8(text.toRawUTF8(), std::strlen(text.toRawUTF8()));
}

struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    presettest::ArchiveLibrary library { juce::MemoryBlock(FactoryPresets::data, FactoryPresets::size), "Rainbow" };
    juce::File file = AppProperties().getFile();

    Fixture() { library.init(); }

    juce::File damagedCopy() const { return file.getSiblingFile(file.getFileName() + ".damaged"); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    const juce::MemoryBlock input(data, size);
    const auto decoded = AppProperties::decode(input);

    fixture.damagedCopy().deleteFile();
    fixture.file.deleteFile();
    {
        juce::FileOutputStream out(fixture.file);
        if (!out.openedOk() || !out.write(data, size))
            fail("could not write the settings file");
    }

    juce::String text;
    {
        // Opening stores the product name: a damaged file is moved aside then.
        AppProperties settings;

        if (!settings.readFavoritePresets(text))
            fail("the settings could not be read once opened");

        if (text != (decoded.has_value() ? decoded->getValue(AppProperties::getFavoritesString(), {}) : juce::String()))
            fail("the favourites read otherwise than the file's bytes decode");

        if (!isValid(text))
            fail("the favourites text is not valid UTF-8");

        fixture.library.manager->retrieveFavoritePresets(text);
        TextCase::toUpper(text);

        const auto saved = text + "FACTORY/RAINBOW\n";
        if (!settings.saveFavoritePresets(saved))
            fail("saving failed");

        juce::String again;
        if (!settings.readFavoritePresets(again) || again != saved)
            fail("the saved favourites did not read back");
    }

    {
        // A star set here, merged over the text the file holds now.
        auto& library = fixture.library;
        library.delegate.favourites->text = {};
        library.manager->retrieveFavoritePresets({});
        Preset* starred = nullptr;
        for (auto* preset : library.manager->presets)
            if (starred == nullptr && preset->directory != nullptr && !preset->isUser())
                starred = preset;
        if (starred == nullptr)
            fail("no factory preset to star");
        starred->setIsFavorite(true);
        library.delegate.favourites->text = text;
        if (!library.manager->saveFavoritePresets())
            fail("the merged favourites could not be saved");
        const auto merged = library.delegate.favourites->text;
        if (!isValid(merged))
            fail("the merged favourites text is not valid UTF-8");
        if (!merged.contains(starred->directory->name + "/" + starred->name + "\n"))
            fail("the star set here is not in the merged text");
        starred->setIsFavorite(false);
    }

    if (!decoded.has_value())
    {
        juce::MemoryBlock kept;
        // (The framework compares empty blocks through a null pointer.)
        if (!fixture.damagedCopy().loadFileAsData(kept) || kept.getSize() != input.getSize()
            || (size > 0 && kept != input))
            fail("a damaged file was not kept beside the new one");
    }

    return 0;
}
