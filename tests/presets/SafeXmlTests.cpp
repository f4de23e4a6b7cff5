// The one way in for outside text: UTF-8 repair, the parser's weak spots, the host
// state's stored form and the reading of files. Also built under AddressSanitizer, which
// turns any read past a buffer into a failure.
#include "presets/SafeXml.h"
#include "presets/TextCase.h"
#include "support/BoundedRun.h"
#include "support/StoredState.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Feeds the functions under test a juce::String whose bytes are not repaired first, so they meet
// the same input that text read from outside would give them.
juce::String bytesAsString(const std::string& bytes)
{
    // As a string built from outside bytes without a check holds them.
    return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
}

std::string bytesOf(const juce::String& text)
{
    // Builds a std::string from a zero-terminated pointer, so the bytes stop at the first zero;
    // the tests compare these raw bytes instead of juce::String values so that every replaced
    // sequence shows.
    return text.toRawUTF8();
}

bool isValid(const juce::String& text)
{
    // strlen sets the length, so only the bytes before the first zero are checked.
    return SafeXml::isValidUtf8(text.toRawUTF8(), std::strlen(text.toRawUTF8()));
}

/** Every attribute value and text of element and below is valid UTF-8. */
bool allTextValid(const juce::XmlElement& element)
{
    // Checks the attributes first, then recurses into each child, so the recursion is as deep as
    // the tree; an element with no attributes and no children counts as valid.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (!isValid(element.getAttributeValue(i)))
            return false;
    for (auto* child : element.getChildIterator())
        if (!allTextValid(*child))
            return false;
    return true;
}

using TestSupport::stored;

// The bytes each rejected sequence is expected to become; the cases below count how many copies
// each input gives.
const char* const replacement = "\xEF\xBF\xBD";
} // namespace

TEST(SafeXmlText, BytesThatAreNotUtf8ReadAsReplacementCharacters)
{
    const std::string r = replacement;
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    // The zero-byte case builds its std::string with an explicit length of 4, so the zero and the
    // byte after it reach the function; bytesOf then reads only up to a zero.
    const Case cases[] = {
        { "ASCII", "Rainbow", "Rainbow" },
        { "two, three and four byte characters", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8" },
        { "a lead byte cut off by the end", "ab\xEF\xEF", "ab" + r + r },
        { "a four byte lead alone", "\xF0", r },
        { "a continuation byte alone", "a\x80" "b", "a" + r + "b" },
        { "bytes that never start a character", "\xFE\xFF", r + r },
        { "an overlong form", "\xC0\x80", r + r },
        { "a surrogate", "\xED\xA0\x80", r + r + r },
        { "beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r },
        { "text ends at a zero byte", std::string("ok\0\xFF", 4), "ok" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case is checked two ways, decoding raw bytes with textFromUtf8 and repairing an
        // already built string with withValidUtf8; both must give the same bytes, and the decoded
        // text must pass isValidUtf8.
        const auto text = SafeXml::textFromUtf8(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(bytesOf(text), c.expected);
        EXPECT_EQ(bytesOf(SafeXml::withValidUtf8(bytesAsString(c.bytes))), c.expected);
        EXPECT_TRUE(isValid(text));
    }

    // Built from valid bytes, so withValidUtf8 has nothing to repair.
    const auto valid = juce::String(juce::CharPointer_UTF8("Caf\xC3\xA9"));
    EXPECT_EQ(SafeXml::withValidUtf8(valid).getCharPointer().getAddress(), valid.getCharPointer().getAddress())
        << "valid text is handed back as it is, not copied";
}

TEST(SafeXmlText, CaseMappingReadsNoFurtherThanItsText)
{
    // Each ends in a lead byte that announces more bytes than the text has: the
    // framework's string steps past its terminating zero on such bytes.
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string upper;
        std::string lower;
    };
    const std::string r = replacement;
    const Case cases[] = {
        { "a preset name with stray lead bytes", "Rainbow\xEF\xEF", "RAINBOW" + r + r, "rainbow" + r + r },
        { "a four byte lead alone", "\xF0", r, r },
        { "a byte that never starts a character", "x\xFF", "X" + r, "x" + r },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both mappings get the stray bytes unrepaired through bytesAsString; the expected results
        // keep the case change on the ASCII letters and turn each stray byte into the replacement
        // bytes.
        EXPECT_EQ(bytesOf(TextCase::toUpper(bytesAsString(c.bytes))), c.upper);
        EXPECT_EQ(bytesOf(TextCase::toLower(bytesAsString(c.bytes))), c.lower);
    }
}

// A name is held exactly when the framework's own measure of a string of its bytes agrees
// with their count: a sequence read as a zero ends its text early, an overlong or cut-short
// one reads shorter. Checked against the framework on every one- and two-byte text and on
// every three- and four-byte text that starts with a byte of 0x80 or more.
TEST(SafeXmlText, HeldExactlyAgreesWithTheFrameworksOwnMeasure)
{
    const auto framework = [](const std::string& bytes)
    {
        // Giving an end pointer limits the read to the bytes passed in, so the lambda itself reads
        // nothing past them.
        const juce::String text(juce::CharPointer_UTF8(bytes.data()), juce::CharPointer_UTF8(bytes.data() + bytes.size()));
        return text.getNumBytesAsUTF8() == bytes.size();
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        bool held;
    };
    // Being held is not the same as being valid: the texts labelled ISO 8859-1 are expected to be
    // held.
    const Case cases[] = {
        { "ASCII", "Rainbow.chprs", true },
        { "UTF-8", "Caf\xc3\xa9 \xf0\x9f\x8e\xb8", true },
        { "ISO 8859-1", "Gr\xf6\xdf" "e Caf\xe9", true },
        { "a lone 0x80", "ab\x80" "cd.chprs", false },
        { "an overlong zero", "a\xc0\x80" "b", false },
        { "a three-byte overlong zero", "x\xe0\x80\x80", false },
        { "a four-byte overlong zero", "y\xf0\x80\x80\x80", false },
        { "an overlong letter", "\xc1\x81", false },
        { "a four-byte form cut short", "\xf0\x9f\x98.", false },
        { "a lead byte alone at the end", "name\xc0", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SafeXml::heldExactly(c.bytes), c.held);
        EXPECT_EQ(framework(c.bytes), c.held);
    }

    // Every text of one and two bytes; longer ones from a lead of 0x80 or more followed by
    // bytes of every kind the reading tells apart.
    std::vector<std::string> texts;
    // Values below 0x100 give one byte, the rest give two (high byte, low byte), so every one-byte
    // text and every two-byte text whose first byte is nonzero is produced.
    for (int n = 1; n < 0x10000; ++n)
        texts.push_back(n < 0x100 ? std::string(1, static_cast<char>(n))
                                  : std::string { static_cast<char>(n >> 8), static_cast<char>(n & 0xff) });
    // The later bytes are drawn from these representatives instead of all 256 values, which keeps
    // the longer texts to 128 leads × 15 × 15 × (1 + 15) = 460,800.
    const unsigned char kinds[] = { 0x01, '.', 0x7f, 0x80, 0x81, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc2, 0xe0, 0xf0, 0xff };
    for (int lead = 0x80; lead < 0x100; ++lead)
        for (const auto second : kinds)
            for (const auto third : kinds)
            {
                const std::string three { static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third) };
                texts.push_back(three);
                for (const auto fourth : kinds)
                    texts.push_back(three + static_cast<char>(fourth));
            }
    // Texts that hold a literal zero byte are left out of the comparison.
    for (const auto& text : texts)
        if (text.find('\0') == std::string::npos && SafeXml::heldExactly(text) != framework(text))
        {
            // Reports only the first disagreement and stops, so one fault does not log hundreds of
            // thousands of failures; the hex dump names the text.
            ADD_FAILURE() << "disagree on " << juce::String::toHexString(text.data(), static_cast<int>(text.size()));
            return;
        }
}

TEST(SafeXmlParse, ThePartsTheParserCannotReadSafelyAreMadeSafe)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* expected; // the outer element as written back on one line; null: refused
    };
    // The two limit cases sit on either side of SafeXml::maximumElements: the root plus
    // maximumElements − 1 children makes exactly maximumElements elements and parses, and one
    // child more is refused.
    const Case cases[] = {
        { "a processing instruction inside an element before text (the parser never returned)",
          "<a><?pi x?>text</a>", "<a>text</a>" },
        { "processing instructions between texts and elements",
          "<a>one<?pi?>two<b/><?pi?> three</a>", "<a>onetwo<b/> three</a>" },
        { "an unterminated processing instruction", "<a>text</a><?pi", "<a>text</a>" },
        { "the leading declaration stays", "<?xml version=\"1.0\"?><a/>", "<a/>" },
        { "predefined and numeric references", "<a b=\"&amp;&lt;&GT;&quot;&apos;&#65;&#x42;\"/>",
          "<a b=\"&amp;&lt;&gt;&quot;'AB\"/>" },
        { "a hexadecimal reference cut off by the end (the parser read past the end)", "<a>x&#x41",
          nullptr },
        { "references that name no character",
          "<a b=\"&#x110000;&#xD800;&#99999999999;&#0;&#x;\"/>",
          "<a b=\"&amp;#x110000;&amp;#xD800;&amp;#99999999999;&amp;#0;&amp;#x;\"/>" },
        { "an unknown entity is plain text", "<a>AT&T; &nbsp;</a>", "<a>AT&amp;T; &amp;nbsp;</a>" },
        { "an entity declaration", "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>", nullptr },
        { "a system document type is never read", "<!DOCTYPE a SYSTEM \"/dev/zero\"><a>&x;</a>", "<a>&amp;x;</a>" },
        { "as many elements as allowed", "<r>" + juce::String::repeatedString("<b/>", SafeXml::maximumElements - 1).toStdString() + "</r>",
          "" },
        { "one element more", "<r>" + juce::String::repeatedString("<b/>", SafeXml::maximumElements).toStdString() + "</r>",
          nullptr },
        { "invalid UTF-8 in an attribute and at the end", "<a b=\"x\xEF\xEF\"/>\xEF",
          "<a b=\"x&#65533;&#65533;\"/>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<juce::XmlElement> xml;
        {
            // The watchdog's scope covers only the parse, the step the first case's label says
            // once never returned.
            TestSupport::Watchdog watchdog(c.what, std::chrono::seconds(10));
            xml = SafeXml::parse(bytesAsString(c.text));
        }
        if (c.expected == nullptr)
        {
            EXPECT_EQ(xml, nullptr);
            continue;
        }
        ASSERT_NE(xml, nullptr);
        // Every accepted tree is checked for valid UTF-8, including trees whose written form is
        // not compared.
        EXPECT_TRUE(allTextValid(*xml));
        // An empty expectation only asks that the parse succeed; the large element-count case uses
        // it.
        if (*c.expected != 0)
        {
            EXPECT_EQ(bytesOf(xml->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader())), c.expected);
        }
    }
}

TEST(SafeXmlParse, NestingWithinTheBoundParsesOnASmallStack)
{
    // Deepest nesting the bound lets through, parsed (and the tree destroyed, which
    // recurses too) on a 1 MB stack, as a host's loading thread may have (scaled under
    // AddressSanitizer).
    const int levels = SafeXml::maximumElements;
    // maximumElements opening tags and as many closing ones, so the innermost element is the last
    // one the bound allows; wrapping it in <b> at the end gives one element more, which must be
    // refused.
    const auto text = juce::String::repeatedString("<a>", levels) + juce::String::repeatedString("</a>", levels);
    int depth = 0;
    TestSupport::Watchdog watchdog("nesting", std::chrono::seconds(10));
    // Both the parse and the tree's destruction, when xml goes out of scope, happen inside the
    // lambda, so both run on the reduced stack; depth carries the count out by reference.
    ASSERT_TRUE(TestSupport::runOnStack(TestSupport::smallHostStack, [&] {
        auto xml = SafeXml::parse(text);
        for (auto* e = xml.get(); e != nullptr; e = e->getFirstChildElement())
            ++depth;
    }));
    EXPECT_EQ(depth, levels);
    EXPECT_EQ(SafeXml::parse("<b>" + text + "</b>"), nullptr);
}

// stored wraps the text in the framework's binary stored form; a second argument, where given, is
// the length written into its header, as the case labels describe.
TEST(SafeXmlParse, StoredFormIsReadWithinItsBounds)
{
    const std::string state = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters PresetName=\"RAINBOW\"/>";
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool parsed;
    };
    // Two broken blocks are made by editing a good one: the first byte is overwritten, and the
    // block is cut to 40 bytes, shorter than the state text alone.
    auto wrongMagic = stored(state);
    static_cast<char*>(wrongMagic.getData())[0] = 'X';
    auto cutShort = stored(state);
    cutShort.setSize(40);
    const Case cases[] = {
        { "as the framework writes it", stored(state), true },
        { "a stated length beyond the data: read within the data", stored(state, 100000), true },
        { "a stated length that cuts the text", stored(state, 30), false },
        { "a stated length of zero", stored(state, 0), false },
        { "a stated length that is negative as the framework reads it", stored(state, 0x80000000u), false },
        { "another magic number", wrongMagic, false },
        { "cut short", cutShort, false },
        { "only the header", juce::MemoryBlock(stored(state).getData(), 8), false },
        { "a binary attribute, which the framework decodes without bounds",
          stored("<Parameters base64:Blob=\"-1.AAAA\"/>"), false },
        { "a text longer than allowed",
          stored("<Parameters a=\"" + std::string(SafeXml::maximumStoredXmlBytes, 'x') + "\"/>"), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto xml = SafeXml::parseStoredXml(c.bytes.getData(), c.bytes.getSize());
        EXPECT_EQ(xml != nullptr, c.parsed);
        if (xml != nullptr)
        {
            // Each accepted block must give back the same attribute, which shows that the length
            // read from the header did not cut or pad the text.
            EXPECT_EQ(xml->getStringAttribute("PresetName"), "RAINBOW");
        }
    }
    // A null pointer with a nonzero size must be refused.
    EXPECT_EQ(SafeXml::parseStoredXml(nullptr, 100), nullptr);
}

TEST(SafeXmlFiles, OnlyRegularFilesAreOpenedAndReadWithinBounds)
{
    // A fresh name from a Uuid keeps runs from meeting each other's files.
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("safe-xml-files-" + juce::Uuid().toString(), "", false);
    ASSERT_TRUE(folder.createDirectory());
    const auto path = [&](const char* name) { return folder.getChildFile(name).getFullPathName().toStdString(); };

    // "<plist/>" is 8 bytes, the size a successful read must return below.
    ASSERT_TRUE(folder.getChildFile("regular").replaceWithText("<plist/>"));
    // 101 bytes, one more than the limit of 100 given to readFile, so it must come back as
    // tooLarge.
    ASSERT_TRUE(folder.getChildFile("large").replaceWithText(std::string(101, 'x')));
    // Opening a FIFO for reading can block until a writer appears, which is why each read runs
    // under a watchdog.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink(path("regular").c_str(), path("link to regular").c_str()), 0);
    ASSERT_EQ(symlink(path("fifo").c_str(), path("link to fifo").c_str()), 0);
    ASSERT_EQ(symlink(path("nothing").c_str(), path("dangling link").c_str()), 0);
    ASSERT_TRUE(folder.getChildFile("folder").createDirectory());
    const int socketDescriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path("socket").c_str(), sizeof(address.sun_path) - 1);
    // sun_path has a fixed size and strncpy would cut a longer path, so the socket case is run
    // only if the whole path fits and bind succeeds.
    const bool haveSocket = socketDescriptor >= 0 && path("socket").size() < sizeof(address.sun_path)
                            && bind(socketDescriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;

    using Status = SafeXml::FileStatus;
    struct Case
    {
        const char* name;
        Status status;
    };
    const Case cases[] = {
        { "regular", Status::read },       { "link to regular", Status::read }, { "fifo", Status::unreadable },
        { "link to fifo", Status::unreadable }, { "dangling link", Status::missing }, { "nothing", Status::missing },
        { "folder", Status::unreadable },   { "large", Status::tooLarge },       { "socket", Status::unreadable },
    };
    for (const auto& c : cases)
    {
        // Skipped when no socket could be bound, so the case still passes where the temporary path
        // is too long for sun_path.
        if (std::string(c.name) == "socket" && !haveSocket)
            continue;
        SCOPED_TRACE(c.name);
        const auto file = folder.getChildFile(c.name);
        TestSupport::Watchdog watchdog(c.name, std::chrono::seconds(10));
        const auto read = SafeXml::readFile(file, 100);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes.getSize(), c.status == Status::read ? 8u : 0u);
        // isRegularFile is true for tooLarge as well as read, so an oversized file still counts as
        // regular and is refused only for its size; the link cases show that links are followed.
        EXPECT_EQ(SafeXml::isRegularFile(file), c.status == Status::read || c.status == Status::tooLarge);
    }

    // The descriptor is closed before the folder is deleted; deleteRecursively also removes the
    // socket's file, the FIFO and the links.
    if (socketDescriptor >= 0)
        close(socketDescriptor);
    folder.deleteRecursively();
}
