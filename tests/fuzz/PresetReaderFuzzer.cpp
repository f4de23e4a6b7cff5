// Feeds arbitrary bytes to the preset file reader, the category reader and the
// pack information reader, the way the library reads files and archive
// entries. Fails on any crash, sanitizer report or leak, and on a read state
// holding a value that is not finite or lies outside its parameter's range.
#include "presets/PresetParser.h"
#include "presets/PresetTestSupport.h"

#if TOLVEN_FUZZ_WITH_CHORUS
    #include "product/ChorusParameterList.h"
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
void checkState(const juce::ValueTree& state, ParameterList& list)
{
    for (auto* parameter : list.dspParameters)
    {
        const auto value = valueOf(state, juce::String(parameter->name));

        if (!std::isfinite(value) || value < parameter->min || value > parameter->max)
        {
            std::fprintf(stderr, "%s read as %g\n", parameter->name.c_str(), static_cast<double>(value));
            std::abort();
        }
    }
}

void readWith(PresetParser& parser, ParameterList& list, const juce::ValueTree& defaults, const juce::String& text)
{
    auto document = PresetParser::makeDocument(text);
    checkState(parser.valueTreeFromPreset(defaults, document.get(), &list).state, list);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PresetParser parser;
    static TestParameterList testList;
    static const auto testDefaults = stateOf(testList);
#if TOLVEN_FUZZ_WITH_CHORUS
    static ChorusParameterList chorusList;
    static const auto chorusDefaults = stateOf(chorusList);
#endif

    // As File::loadFileAsString and InputStream::readEntireStreamAsString decode.
    const auto text = juce::String::createStringFromData(data, static_cast<int>(size));

    readWith(parser, testList, testDefaults, text);
#if TOLVEN_FUZZ_WITH_CHORUS
    readWith(parser, chorusList, chorusDefaults, text);
#endif

    auto categoriesDocument = PresetParser::makeDocument(text);
    for (const auto& category : parser.categoriesFromPreset(categoriesDocument.get()))
        if (category.isEmpty() || category != category.toLowerCase())
            std::abort();

    auto packDocument = PresetParser::makeDocument(text);
    const auto info = parser.packInfoFromPlist(packDocument.get());
    if (info.type != PackInfo::DirectoryType::Folder)
        std::abort();

    return 0;
}
