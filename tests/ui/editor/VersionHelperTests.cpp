// The version comparison behind the update notice and the check of the help address, both fed
// by the network: any text may arrive.
#include <gtest/gtest.h>

#include "ui/editor/ProductInfo.h"
#include "ui/editor/VersionHelper.h"
#include "ui/editor/WebAddress.h"

TEST(VersionHelper, ParsesThreeNumbersWhateverSeparatesThem)
{
    struct Case
    {
        const char* text;
        bool isVersion;
        int a, b, c;
    };
    // "1.7" is refused but keeps 1 and 7 with the third zeroed, and "404 Not Found" keeps 404.
    // "v1.6.0" and the overlong first number are refused with all three zeroed. Trailing text such
    // as "beta" and surrounding whitespace still parse.
    const Case cases[] = {
        { "1.6.0", true, 1, 6, 0 },     { "1-6-0", true, 1, 6, 0 },      { "1.6.0beta", true, 1, 6, 0 },
        { "1.10.2", true, 1, 10, 2 },   { "  2.0.1\n", true, 2, 0, 1 },  { "1.7", false, 1, 7, 0 },
        { "", false, 0, 0, 0 },         { "<html>", false, 0, 0, 0 },    { "404 Not Found", false, 404, 0, 0 },
        { "v1.6.0", false, 0, 0, 0 },   { "99999999999.1.1", false, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No case expects -7, so any slot that parse leaves unwritten fails the checks below,
        // refused input included.
        int numbers[3] = { -7, -7, -7 };
        EXPECT_EQ(VersionHelper::parse(numbers, c.text), c.isVersion);
        EXPECT_EQ(numbers[0], c.a);
        EXPECT_EQ(numbers[1], c.b);
        EXPECT_EQ(numbers[2], c.c) << "no number is left unset";
    }
}

TEST(VersionHelper, OnlyANewerVersionIsNewer)
{
    // The cases below are judged against the shipped version, so they hold only while that version
    // is exactly 1.6.0.
    ASSERT_STREQ(ProductInfo::version, "1.6.0");
    // "1.10.2" counts as newer than 1.6.0, so the parts compare as numbers, not as text.
    // "1.6.0beta" parses to the current version and "1.7" fails to parse, so neither is newer.
    const std::pair<const char*, bool> cases[] = {
        { "1.6.0", false }, { "1.5.9", false },     { "1.6.1", true },  { "1.7.0", true },       { "2.0.0", true },
        { "1.10.2", true }, { "1.6.0beta", false }, { "0.9.9", false }, { "not a version", false }, { "", false },
        { "1.7", false },
    };
    for (const auto& [latest, newer] : cases)
    {
        SCOPED_TRACE(latest);
        EXPECT_EQ(VersionHelper::lessThanVersion(ProductInfo::version, latest), newer);
    }
    // The comparison is also false when the current version is the text that fails to parse, so
    // unparseable text on either side yields false.
    EXPECT_FALSE(VersionHelper::lessThanVersion("garbage", "1.6.0")) << "no version is older than another either";
}

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesAreOpened)
{
    // Each pair is an input and what sanitise returns. An accepted address comes back with
    // trailing CR/LF removed, and "HTTPS" shows the scheme match ignores case. Other schemes, an
    // address with no host, a space, a control character or a missing scheme all give an empty
    // string.
    const std::pair<const char*, const char*> cases[] = {
        { "https://help.example/chorus", "https://help.example/chorus" },
        { "http://help.example/chorus?lang=en\r\n", "http://help.example/chorus?lang=en" },
        { "HTTPS://help.example", "HTTPS://help.example" },
        { "file:///etc/passwd", "" },
        { "javascript:alert(1)", "" },
        { "ftp://files.example/x", "" },
        { "smb://share/x", "" },
        { "https://", "" },
        { "https://help.example/a b", "" },
        { "https://help.example/\x01", "" },
        { "help.example/chorus", "" },
        { "", "" },
    };
    for (const auto& [text, accepted] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(WebAddress::sanitise(text), juce::String(accepted));
    }
    // open rejects the same text sanitise empties and reports the refusal by returning false.
    EXPECT_FALSE(WebAddress::open("file:///etc/passwd")) << "refused without reaching the browser";
}
