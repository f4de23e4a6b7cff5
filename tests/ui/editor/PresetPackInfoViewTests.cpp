// The pack information view: the count text, the picture, and the web link, which offers and
// opens only http and https addresses.
#include <gtest/gtest.h>

#include "ui/editor/BrowserTestSupport.h"
#include "ui/editor/PresetPackInfoView.h"

using namespace BrowserTest;

namespace
{
// Replaces the real opening of an address with a record of it, so the test can check what a click
// would have opened without leaving the test run.
struct RecordingPackView : PresetPackInfoView
{
    void openUrl(const juce::URL& url) override { opened.push_back(url.toString(true)); }
    std::vector<juce::String> opened;
};

// The caller's owned vector keeps the presets alive while the view reads the directory, and the
// count label is expected to follow the number made here.
void fillWith(PresetDirectory& directory, int count, std::vector<std::unique_ptr<Preset>>& owned)
{
    for (int i = 0; i < count; ++i)
        owned.push_back(std::make_unique<Preset>("P" + juce::String(i), &directory, std::vector<juce::String>(),
                                                 std::vector<juce::String>()));
}
} // namespace

TEST(PresetPackInfoView, CountTextAndPicture)
{
    // An empty directory shows no count text at all rather than "0 presets", and one preset still
    // reads "1 presets".
    const std::pair<int, const char*> cases[] = { { 0, "" }, { 1, "1 presets" }, { 12, "12 presets" } };
    // One view serves every case, so each fillPackInfo call must overwrite the labels and picture
    // state left by the previous one.
    RecordingPackView view;
    view.setBounds(0, 0, 200, 280);
    for (const auto& [count, text] : cases)
    {
        SCOPED_TRACE(count);
        PresetDirectory directory(PackInfo::DirectoryType::Folder, "PACK");
        directory.packInfo.packName = "Pack";
        directory.packInfo.packDescription = "Sounds";
        std::vector<std::unique_ptr<Preset>> owned;
        fillWith(directory, count, owned);
        view.fillPackInfo(&directory);
        EXPECT_EQ(view.countLabel.getText(), text);
        EXPECT_EQ(view.nameLabel.getText(), "Pack");
        EXPECT_EQ(view.descriptionLabel.getText(), "Sounds");
        EXPECT_FALSE(view.packImage.isVisible());
    }

    // None of the directories above had an image, so this is the only case that shows the picture.
    PresetDirectory pictured(PackInfo::DirectoryType::User, "USER");
    pictured.image = juce::Image(juce::Image::ARGB, 4, 4, true);
    view.fillPackInfo(&pictured);
    EXPECT_TRUE(view.packImage.isVisible());
}

TEST(PresetPackInfoView, TheLinkIsOfferedAndOpenedOnlyForWebAddresses)
{
    struct Case
    {
        const char* address;
        bool offered;
    };
    // Only the http and https addresses are offered; the empty, file, javascript and ftp addresses
    // leave the button hidden.
    const Case cases[] = {
        { "https://example.com/pack?id=3", true },
        { "", false },
        { "http://example.org", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com/pack", false },
    };
    RecordingPackView view;
    view.setBounds(0, 0, 200, 280);
    juce::String lastOffered;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.address);
        PresetDirectory directory(PackInfo::DirectoryType::Folder, "PACK");
        directory.packInfo.packUrl = juce::URL(c.address);
        view.opened.clear();
        view.fillPackInfo(&directory);
        EXPECT_EQ(view.webLinkButton.isVisible(), c.offered);
        if (c.offered)
            lastOffered = c.address;

        // The button is hidden otherwise; a click that reaches it still opens only the last
        // web address shown.
        view.webLinkButton.setVisible(true);
        click(view.webLinkButton);
        EXPECT_EQ(view.opened, std::vector<juce::String> { lastOffered });
    }
}
