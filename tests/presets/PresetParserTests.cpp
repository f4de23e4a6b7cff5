/*
 * Tests PresetParser's plist reading and writing against a small parameter list from the test
 * support code. makeDocument turns text into an XML document, which valueTreeFromPreset,
 * categoriesFromPreset and packInfoFromPlist each read on their own; presetFromValueTree writes
 * the state tree back to XML. Reading always starts from a defaults tree and changes only the
 * parameters it can use, so every case is checked parameter by parameter against either its
 * expected value or the default. The write tests pin the exact bytes against a golden file and
 * check that a write followed by a read keeps six significant digits.
 */
#include "presets/PresetParser.h"
#include "presets/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using Values = std::map<juce::String, float>;
using Texts = std::vector<juce::String>;

// Wraps key and value pairs in the plist header and dict that presets use.
juce::String plist(const juce::String& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

// makeDocument gives an owning pointer; only the state tree is kept, so readable and extraValues
// are ignored here.
juce::ValueTree read(PresetParser& parser, ParameterList& list, const juce::ValueTree& defaults,
                     const juce::String& text)
{
    auto document = PresetParser::makeDocument(text);
    return parser.valueTreeFromPreset(defaults, document.get(), &list).state;
}

// Builds a real value buried under the given number of nested elements, to check that very deep
// input yields no document instead of exhausting the stack.
juce::String deepNesting(int levels)
{
    return "<plist><dict><key>DryWet</key><real>" + juce::String::repeatedString("<a>", levels) + "25"
           + juce::String::repeatedString("</a>", levels) + "</real></dict></plist>";
}

// Serialises the written document to text, so the tests can search it or feed it back through
// makeDocument.
juce::String writtenText(juce::XmlElement& document)
{
    juce::MemoryOutputStream out;
    document.writeTo(out);
    return out.toString();
}
} // namespace

TEST(PresetParserRead, TakesWhatItCanUseAndSkipsTheRest)
{
    struct Case
    {
        const char* what;
        juce::String text;
        // Only the listed parameters are checked against new values; the loop below compares every
        // other parameter to its own default.
        Values expected; // every other parameter keeps its default
    };

    const std::vector<Case> cases {
        { "one real", plist("<key>DryWet</key><real>25</real>"), { { "DryWet", 25.0f } } },
        { "integer like real", plist("<key>DelayLineCount</key><integer>3</integer>"), { { "DelayLineCount", 3.0f } } },
        { "later value wins", plist("<key>DryWet</key><real>25</real><key>DryWet</key><real>75</real>"),
          { { "DryWet", 75.0f } } },
        { "nan", plist("<key>DryWet</key><real>nan</real>"), {} },
        { "inf", plist("<key>Feedback</key><real>inf</real><key>DryWet</key><real>-inf</real>"), {} },
        { "nan after a good value returns to the default",
          plist("<key>DryWet</key><real>25</real><key>DryWet</key><real>NaN</real>"), {} },
        { "too large for a double", plist("<key>DryWet</key><real>1e999</real>"), {} },
        { "too large for a float", plist("<key>DryWet</key><real>1e300</real>"), {} },
        { "finite but out of range", plist("<key>DryWet</key><real>1e30</real><key>Feedback</key><real>-2</real>"),
          { { "DryWet", 100.0f }, { "Feedback", 0.0f } } },
        // Digits beyond any integer are still one number (no overflowing digit count).
        { "hundreds of digits", plist("<key>Feedback</key><real>0." + juce::String::repeatedString("3", 400) + "</real>"),
          { { "Feedback", 1.0f / 3.0f } } },
        { "hundreds of digits before the point",
          plist("<key>DryWet</key><real>1" + juce::String::repeatedString("0", 400) + "</real>"), {} },
        { "text that is no number", plist("<key>InputFilterResonance</key><real>loud</real>"),
          { { "InputFilterResonance", 0.0f } } },
        { "value text", plist("<key>Shape</key><string>On</string>"), { { "Shape", 1.0f } } },
        { "unknown value text", plist("<key>Shape</key><string>Sideways</string>"), { { "Shape", 0.0f } } },
        { "modulation target", plist("<key>ModTarget</key><string>Feedback</string>"), { { "ModTarget", 2.0f } } },
        { "unknown modulation target", plist("<key>ModTarget</key><string>Nowhere</string>"), {} },
        { "string for a plain parameter", plist("<key>DryWet</key><string>25</string>"), {} },
        { "unknown keys, keys without values, values before any key",
          plist("<real>9</real><key>Unknown</key><real>3</real><real>7</real>"
                "<key>DryWet</key><key>Feedback</key><real>0.5</real>"),
          { { "Feedback", 0.5f } } },
        { "the key stays current: of two values after one key the later wins",
          plist("<key>DryWet</key><real>25</real><real>75</real><key>Feedback</key><real>0.5</real><true/>"),
          { { "DryWet", 75.0f }, { "Feedback", 0.5f } } },
        { "other value elements", plist("<key>DryWet</key><true/><key>Feedback</key><date>2020</date>"), {} },
        { "any outer and entries tags",
          "<root>text<entries><key>DryWet</key>\n\t<real> 30 </real></entries><dict/></root>",
          { { "DryWet", 30.0f } } },
        { "empty", "", {} },
        { "not XML", "DryWet = 25", {} },
        { "no entries element", "<plist version=\"1.0\">DryWet</plist>", {} },
        { "truncated", plist("<key>DryWet</key><real>25</real>").substring(0, 70), {} },
        { "self-referencing entity",
          "<!DOCTYPE plist [<!ENTITY a \"&a;\">]>" + plist("<key>DryWet</key><real>&a;</real>"), {} },
        // Never read: the entity stays unresolved text, which is no number.
        { "external entity", "<!DOCTYPE plist SYSTEM \"/dev/zero\">" + plist("<key>DryWet</key><real>&x;</real>"),
          { { "DryWet", 0.0f } } },
        { "absurd nesting", deepNesting(200000), {} },
        { "processing instructions inside elements",
          plist("<key>DryWet</key><real><?x?>25</real><?y ?>\n<key>Feedback</key><real>0.5</real>"),
          { { "DryWet", 25.0f }, { "Feedback", 0.5f } } },
    };

    PresetParser parser;
    TestParameterList list;
    const auto defaults = stateOf(list);
    // createCopy makes a deep copy, since ValueTree copies share their data; comparing against it
    // at the end shows that reading never changes the defaults tree passed in.
    const auto untouched = defaults.createCopy();

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto state = read(parser, list, defaults, c.text);

        // Reading must neither add nor drop parameter children, whatever the input.
        ASSERT_EQ(state.getNumChildren(), defaults.getNumChildren());

        for (auto* parameter : list.dspParameters)
        {
            const juce::String id(parameter->name);
            const auto found = c.expected.find(id);
            // Falls back to the parameter's own default when the case lists no value for it.
            const auto expected = found != c.expected.end() ? found->second : parameter->defaultValue;
            EXPECT_EQ(valueOf(state, id), expected) << id;
        }
    }

    EXPECT_TRUE(defaults.isEquivalentTo(untouched));
}

TEST(PresetParserRead, NullDocumentGivesTheDefaults)
{
    PresetParser parser;
    TestParameterList list;
    const auto defaults = stateOf(list);

    // A null document is a valid input: the defaults come back unchanged and no extra strings are
    // collected.
    const auto data = parser.valueTreeFromPreset(defaults, nullptr, &list);
    EXPECT_TRUE(data.state.isEquivalentTo(defaults));
    EXPECT_TRUE(data.extraValues.empty());
}

// Whether there was a preset to read at all: a document that parsed and holds the element of
// key and value pairs (however few pairs it has).
TEST(PresetParserRead, SaysWhetherTheDocumentWasAPreset)
{
    // A plist with an empty dict still counts as a preset, while truncated, non-XML or overly
    // nested text does not.
    const std::pair<juce::String, bool> cases[] = {
        { plist("<key>DryWet</key><real>25</real>"), true },
        { plist(""), true },
        { "<root><entries/></root>", true },
        { "", false },
        { "DryWet = 25", false },
        { plist("<key>DryWet</key><real>25</real>").substring(0, 70), false },
        { "<plist version=\"1.0\">DryWet</plist>", false },
        { deepNesting(200000), false },
    };
    PresetParser parser;
    TestParameterList list;
    const auto defaults = stateOf(list);
    for (const auto& [text, readable] : cases)
    {
        SCOPED_TRACE(text.substring(0, 60));
        auto document = PresetParser::makeDocument(text);
        const auto data = parser.valueTreeFromPreset(defaults, document.get(), &list);
        EXPECT_EQ(data.readable, readable);
        // When the text was no preset the state must be exactly the defaults, not a partly read
        // tree.
        if (!readable)
        {
            EXPECT_TRUE(data.state.isEquivalentTo(defaults));
        }
    }
    EXPECT_FALSE(parser.valueTreeFromPreset(defaults, nullptr, &list).readable);
}

TEST(PresetParserRead, CollectsExtraStringKeys)
{
    PresetParser parser;
    // Only keys listed here are collected as raw strings; a listed key that is also a parameter
    // (Shape) is still read as a parameter too.
    parser.extraStringKeys = { "Author", "Shape" };
    TestParameterList list;

    auto document = PresetParser::makeDocument(
        plist("<key>Author</key><string>Someone</string><key>Shape</key><string>On</string>"
              "<key>Comment</key><string>not collected</string>"));
    const auto data = parser.valueTreeFromPreset(stateOf(list), document.get(), &list);

    EXPECT_EQ(data.extraValues, (std::map<juce::String, juce::String> { { "Author", "Someone" }, { "Shape", "On" } }));
    EXPECT_EQ(valueOf(data.state, "Shape"), 1.0f);
}

TEST(PresetParserCategories, Cases)
{
    struct Case
    {
        const char* what;
        juce::String text;
        Texts expected;
    };

    // Categories come from the first array after the Categories key only; strings are lower-cased
    // and empty strings are dropped.
    const std::vector<Case> cases {
        { "one empty string", plist("<key>Categories</key><array><string></string></array>"), {} },
        { "empty array", plist("<key>Categories</key><array/>"), {} },
        { "lower-cased", plist("<key>Categories</key><array><string>Warm</string><string>WIDE</string></array>"),
          { "warm", "wide" } },
        { "after other keys, second array ignored",
          plist("<key>DryWet</key><real>1</real><key>Categories</key><array><string>pad</string></array>"
                "<key>Categories</key><array><string>lead</string></array>"),
          { "pad" } },
        { "array under another key", plist("<key>Other</key><array><string>pad</string></array>"), {} },
        { "first array while the key is current",
          plist("<key>Categories</key><string>x</string><array><string>Pad</string></array>"), { "pad" } },
        { "no categories", plist("<key>DryWet</key><real>1</real>"), {} },
        { "not XML", "{}", {} },
    };

    PresetParser parser;

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto document = PresetParser::makeDocument(c.text);
        EXPECT_EQ(parser.categoriesFromPreset(document.get()), c.expected);
    }

    EXPECT_TRUE(parser.categoriesFromPreset(nullptr).empty());
}

TEST(PresetParserPackInfo, Cases)
{
    struct Case
    {
        const char* what;
        juce::String text;
        juce::String name, description, url;
        bool makerPack;
    };

    // The desktop description wins over the plain one in either order, and the maker's key marks a
    // maker pack by its presence alone, with or without a value.
    const std::vector<Case> cases {
        { "desktop text first",
          plist("<key>PackDescription_desktop</key><string>Desktop</string>"
                "<key>PackDescription</key><string>Plain</string>"),
          "", "Desktop", "", false },
        { "desktop text last",
          plist("<key>PackDescription</key><string>Plain</string>"
                "<key>PackDescription_desktop</key><string>Desktop</string>"),
          "", "Desktop", "", false },
        { "plain description", plist("<key>PackDescription</key><string>Plain</string>"), "", "Plain", "", false },
        { "maker's mark with any value",
          plist("<key>TolvenPack</key><true/><key>PackName</key><string>Pads</string>"), "Pads", "", "", true },
        { "maker's mark alone", plist("<key>TolvenPack</key>"), "", "", "", true },
        { "web page", plist("<key>WebURL</key><string>https://example.com/pads</string>"), "", "", "https://example.com/pads",
          false },
        { "no local files or other schemes",
          plist("<key>WebURL</key><string>file:///etc/passwd</string><key>WebURL</key><string>javascript:x</string>"),
          "", "", "", false },
        { "the key stays current",
          plist("<key>PackName</key><string>Old</string><string>New</string><key>Other</key><string>x</string>"),
          "New", "", "", false },
        { "not XML", "packInfo", "", "", "", false },
    };

    PresetParser parser;

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto document = PresetParser::makeDocument(c.text);
        const auto info = parser.packInfoFromPlist(document.get());

        // Every pack read from a plist is a Folder, whatever the document holds.
        EXPECT_EQ(info.type, PackInfo::DirectoryType::Folder);
        EXPECT_EQ(info.packName, c.name);
        EXPECT_EQ(info.packDescription, c.description);
        // toString(false) leaves out URL parameters, so the whole address must match as given.
        EXPECT_EQ(info.packUrl.toString(false), c.url);
        EXPECT_EQ(info.makerPack, c.makerPack);
    }
}

TEST(PresetParserWrite, MatchesTheGoldenFileByteForByte)
{
    PresetParser parser;
    TestParameterList list;
    auto state = stateOf(list, { { "Orphan", 0.928f } });
    // The values set below give the golden file a mix of fractional, small, negative and choice
    // values.
    state.getChildWithProperty("id", "DryWet").setProperty("value", 37.5f, nullptr);
    state.getChildWithProperty("id", "Feedback").setProperty("value", 0.0301073f, nullptr);
    state.getChildWithProperty("id", "InputFilterResonance").setProperty("value", -24.0f, nullptr);
    state.getChildWithProperty("id", "Shape").setProperty("value", 1.0f, nullptr);
    state.getChildWithProperty("id", "ModTarget").setProperty("value", 2.0f, nullptr);

    std::unique_ptr<juce::XmlElement> document(parser.presetFromValueTree(state, &list, { "Warm", "Wide" }));
    ASSERT_NE(document, nullptr);

    juce::MemoryOutputStream written;
    document->writeTo(written);

    juce::MemoryBlock golden;
    // The golden file lives in the folder named by TOLVEN_PRESETS_TEST_DATA; any change to element
    // order, number format or whitespace in the writer breaks the byte match.
    ASSERT_TRUE(juce::File(TOLVEN_PRESETS_TEST_DATA).getChildFile("Golden.chprs").loadFileAsData(golden));
    // On failure the written text is printed, so the diff against the golden file can be read.
    EXPECT_EQ(written.getMemoryBlock(), golden) << written.toString();
}

TEST(PresetParserWrite, NoCategoriesNoCategoriesKey)
{
    PresetParser parser;
    TestParameterList list;
    std::unique_ptr<juce::XmlElement> document(parser.presetFromValueTree(stateOf(list), &list, {}));

    // An empty category list must leave out the Categories key entirely, not write an empty array.
    EXPECT_FALSE(writtenText(*document).contains("Categories"));
}

TEST(PresetParserWrite, RoundTripKeepsSixSignificantDigits)
{
    PresetParser parser;
    TestParameterList list;
    const auto defaults = stateOf(list);

    const std::vector<Values> cases {
        { { "DryWet", 12.3456789f }, { "Feedback", 0.000123456f }, { "InputFilterResonance", -23.99999f } },
        { { "DryWet", 100.0f }, { "DelayLineCount", 1.0f }, { "Shape", 1.0f }, { "ModTarget", 0.0f } },
        { { "DryWet", 0.0f }, { "Feedback", 0.98f }, { "InputFilterResonance", 7.777777f }, { "ModTarget", 2.0f } },
    };

    for (const auto& values : cases)
    {
        auto state = defaults.createCopy();
        for (const auto& [id, value] : values)
            state.getChildWithProperty("id", id).setProperty("value", value, nullptr);

        std::unique_ptr<juce::XmlElement> document(parser.presetFromValueTree(state, &list, { "Pad", "lead" }));
        const auto text = writtenText(*document);
        // The text is read back through the same path as a preset file would be, starting from
        // defaults.
        const auto back = read(parser, list, defaults, text);
        // A second document from the same text checks the categories; written categories come back
        // lower-cased ("Pad" → "pad").
        auto categoriesDocument = PresetParser::makeDocument(text);

        EXPECT_EQ(parser.categoriesFromPreset(categoriesDocument.get()), (Texts { "pad", "lead" }));

        for (auto* parameter : list.dspParameters)
        {
            const juce::String id(parameter->name);
            SCOPED_TRACE(id);
            const auto expected = valueOf(state, id);
            // The tolerance is half a unit in the sixth significant digit, plus a tiny floor so an
            // expected 0 still passes, e.g. 12.3456789 written as 12.3457 is off by about
            // 0.000021, under the limit of about 0.000062.
            EXPECT_NEAR(valueOf(back, id), expected, std::abs(expected) * 5e-6f + 1e-30f);
        }
    }
}
