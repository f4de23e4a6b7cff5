/*
 * Tests the factory preset archive built into the program. Archive wraps the embedded bytes in a
 * memory stream and opens a zip over it, and each test walks that zip's entries. The tests check
 * the archive's layout and entry order, then parse each ".chprs" plist both as raw XML and through
 * PresetParser, so that the two readings must agree. Rainbow is also checked against fixed values.
 */
#include "presets/FactoryPresets.h"
#include "presets/PresetParser.h"
#include "presets/PresetTestSupport.h"
#include "product/ChorusParameterList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace
{
const juce::String factoryFolder = "Presets/Factory/";

struct Archive
{
    // The stream is given false, so it reads FactoryPresets::data in place rather than copying it.
    // stream is declared above zip, so it is built first; zip reads from it and must not be moved
    // above it.
    Archive() : stream(FactoryPresets::data, static_cast<size_t>(FactoryPresets::size), false), zip(stream) {}

    juce::String text(int index)
    {
        // The caller owns the stream that createStreamForEntry returns, so unique_ptr frees it. A
        // bad index gives null and so an empty string.
        std::unique_ptr<juce::InputStream> in(zip.createStreamForEntry(index));
        return in != nullptr ? in->readEntireStreamAsString() : juce::String();
    }

    juce::MemoryInputStream stream;
    juce::ZipFile zip;
};

// A linear search of dspParameters by name that returns nullptr when no parameter has the name, so
// callers assert on the result.
Parameter* parameterNamed(ParameterList& list, const juce::String& name)
{
    for (auto* parameter : list.dspParameters)
        if (juce::String(parameter->name) == name)
            return parameter;
    return nullptr;
}
} // namespace

TEST(FactoryPresets, ArchiveListsTheFactoryFolderBeforeItsPresets)
{
    Archive archive;
    // Stays -1 until the factory folder entry is seen. Any preset met before that fails the
    // EXPECT_GE below.
    int folderIndex = -1;
    std::set<juce::String> names;
    juce::StringArray inArchiveOrder;

    for (int i = 0; i < archive.zip.getNumEntries(); ++i)
    {
        const auto name = archive.zip.getEntry(i)->filename;

        if (name == factoryFolder)
            folderIndex = i;

        if (!name.endsWith(".chprs"))
            continue;

        SCOPED_TRACE(name);
        EXPECT_TRUE(name.startsWith(factoryFolder));
        // Past the folder prefix no '/' may follow, so each preset lies directly in the factory
        // folder and not in a subfolder.
        EXPECT_FALSE(name.fromFirstOccurrenceOf(factoryFolder, false, false).containsChar('/'));
        EXPECT_GE(folderIndex, 0) << "preset before the folder entry";
        // The extension is cut and the name upper-cased. For example,
        // "Presets/Factory/Rainbow.chprs" becomes "PRESETS/FACTORY/RAINBOW", so names that differ
        // only in case count once in the set.
        names.insert(name.upToLastOccurrenceOf(".chprs", false, false).toUpperCase());
        inArchiveOrder.add(name);
    }

    // Built the same on every machine: the folders, then the presets by name.
    ASSERT_GE(archive.zip.getNumEntries(), 2);
    EXPECT_EQ(archive.zip.getEntry(0)->filename, "Presets/");
    EXPECT_EQ(archive.zip.getEntry(1)->filename, factoryFolder);
    auto sorted = inArchiveOrder;
    // A case-sensitive sort: the presets must already be in this order in the archive.
    sorted.sort(false);
    EXPECT_EQ(inArchiveOrder, sorted);

    EXPECT_EQ(names.size(), 48u); // distinct once upper-cased, as the library lists them
    EXPECT_EQ(names.count("PRESETS/FACTORY/RAINBOW"), 1u);
}

TEST(FactoryPresets, EveryPresetParsesWithEveryValueInRange)
{
    Archive archive;
    PresetParser parser;
    ChorusParameterList list;
    const auto defaults = stateOf(list);
    int presets = 0;

    for (int i = 0; i < archive.zip.getNumEntries(); ++i)
    {
        const auto name = archive.zip.getEntry(i)->filename;
        if (!name.endsWith(".chprs"))
            continue;

        SCOPED_TRACE(name);
        ++presets;
        const auto text = archive.text(i);

        // The raw file: every parameter once, every value finite and inside its range.
        const auto xml = juce::parseXML(text);
        ASSERT_NE(xml, nullptr);
        auto* dict = xml->getChildByName("dict");
        ASSERT_NE(dict, nullptr);

        std::map<juce::String, float> raw;
        juce::String key;
        // Each key element sets key, and the next element is its value. The value after
        // "Categories" is skipped, since it is not a parameter.
        for (auto* child : dict->getChildIterator())
        {
            if (child->hasTagName("key"))
            {
                key = child->getAllSubText();
                continue;
            }
            if (key == "Categories")
                continue;

            EXPECT_TRUE(child->hasTagName("real")) << key;
            auto* parameter = parameterNamed(list, key);
            ASSERT_NE(parameter, nullptr) << key;
            // Parameters hold floats: "0.025" is the float 0.025 at the bottom of its range.
            const auto value = static_cast<float>(child->getAllSubText().getDoubleValue());
            EXPECT_TRUE(std::isfinite(value)) << key;
            EXPECT_GE(value, parameter->min) << key;
            EXPECT_LE(value, parameter->max) << key;
            // The same key twice in one preset fails here, before the second value overwrites the
            // first.
            EXPECT_EQ(raw.count(key), 0u) << key;
            raw[key] = value;
        }
        // With no key repeated and every key a known parameter, an equal count means each
        // parameter appears exactly once.
        EXPECT_EQ(raw.size(), list.dspParameters.size());

        // Through the reader: the same values, and no category.
        auto document = PresetParser::makeDocument(text);
        const auto state = parser.valueTreeFromPreset(defaults, document.get(), &list).state;
        for (const auto& [id, value] : raw)
            EXPECT_EQ(valueOf(state, id), value) << id;

        auto categoriesDocument = PresetParser::makeDocument(text);
        EXPECT_TRUE(parser.categoriesFromPreset(categoriesDocument.get()).empty());
    }

    EXPECT_EQ(presets, 48);
}

TEST(FactoryPresets, RainbowParsesToItsExactValues)
{
    Archive archive;
    // getIndexOfFileName gives -1 when there is no such entry, which the assert catches.
    const auto index = archive.zip.getIndexOfFileName(factoryFolder + "Rainbow.chprs");
    ASSERT_GE(index, 0);

    PresetParser parser;
    ChorusParameterList list;
    const auto text = archive.text(index);
    EXPECT_TRUE(text.contains("<!DOCTYPE plist")); // the form other tools write
    auto document = PresetParser::makeDocument(text);
    const auto state = parser.valueTreeFromPreset(stateOf(list), document.get(), &list).state;

    const std::map<juce::String, float> rainbow {
        { "DelayLineCount", 4.0f },
        { "DelayLinesOffset", 0.30166670680046082f },
        { "DelayTime", 7.6699948310852051f },
        { "DryWet", 50.0f },
        { "EqualDepths", 1.0f },
        { "Feedback", 0.23846675455570221f },
        { "InputFilterFrequency", 341.92575073242188f },
        { "InputFilterResonance", -6.4770641326904297f },
        { "InputFilterType", 0.0f },
        { "InputGain", 0.0f },
        { "ModulationDepthLeft", 59.000022888183594f },
        { "ModulationDepthRight", 59.000022888183594f },
        { "ModulationRate", 2.2910504341125488f },
        { "StereoWidth", 0.27999997138977051f },
    };

    for (const auto& [id, value] : rainbow)
        EXPECT_EQ(valueOf(state, id), value) << id;

    auto categoriesDocument = PresetParser::makeDocument(text);
    EXPECT_TRUE(parser.categoriesFromPreset(categoriesDocument.get()).empty());
}
