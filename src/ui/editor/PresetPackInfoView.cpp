/*
 * Shows the pack of a preset directory: image, name, preset count, description and a link button.
 * fillPackInfo reads all of these from a directory and keeps an address only when isWebAddress
 * accepts it. A click checks the address again before launching it. resized puts a square image at
 * top left with the link over its lower-right corner, name and count beside it and the description
 * below.
 */
#include "ui/editor/PresetPackInfoView.h"

#include "presets/PackInfo.h"
#include "presets/PresetDirectory.h"
#include "ui/kit/IconPath.h"
#include "ui/kit/Tolven.h"

namespace
{
juce::Image drawLinkIcon()
{
    // A transparent 40 by 40 image; the stroke width of 40/14, about 2.9 px, scales with the
    // button.
    juce::Image image(juce::Image::ARGB, 40, 40, true);
    juce::Graphics g(image);
    g.setColour(Tolven::background.withAlpha(0.9f));
    g.fillRoundedRectangle(0.0f, 0.0f, 40.0f, 40.0f, 8.0f);
    g.setColour(Tolven::blue);
    g.strokePath(WebUrlPath().path(0.0f, 0.0f, 40.0f, 40.0f),
                 juce::PathStrokeType(40.0f / 14.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    return image;
}
} // namespace

PresetPackInfoView::PresetPackInfoView()
{
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.setMinimumHorizontalScale(0.1f);
    countLabel.setJustificationType(juce::Justification::centred);
    countLabel.setColour(juce::Label::textColourId, Tolven::blue);
    descriptionLabel.setJustificationType(juce::Justification::horizontallyJustified);

    const auto icon = drawLinkIcon();
    // One icon serves all three states, at full opacity normally, 0.7 while hovered and 0.4 while
    // pressed.
    webLinkButton.setImages(true, true, true, icon, 1.0f, juce::Colours::transparentBlack, icon, 0.7f,
                            juce::Colours::transparentBlack, icon, 0.4f, juce::Colours::transparentBlack, 0.0f);
    webLinkButton.setLookAndFeel(&lookAndFeel);
    webLinkButton.onClick = [this] { openPackUrl(); };

    addAndMakeVisible(nameLabel);
    addAndMakeVisible(countLabel);
    addAndMakeVisible(descriptionLabel);
    addAndMakeVisible(packImage);
    addAndMakeVisible(webLinkButton);
}

PresetPackInfoView::~PresetPackInfoView()
{
    webLinkButton.setLookAndFeel(nullptr);
}

bool PresetPackInfoView::isWebAddress(const juce::URL& url)
{
    // Only http or https, in any case, with a non-empty domain counts as a web address.
    const auto scheme = url.getScheme().toLowerCase();
    return (scheme == "http" || scheme == "https") && url.getDomain().isNotEmpty();
}

void PresetPackInfoView::fillPackInfo(PresetDirectory* directory)
{
    if (directory == nullptr)
        return;
    // packInfo points into the directory, so it stays usable only while that directory lives.
    packInfo = &directory->packInfo;
    const int count = directory->presetCount();

    if (directory->image.isValid())
    {
        packImage.setVisible(true);
        packImage.setImage(directory->image);
    }
    else
    {
        packImage.setVisible(false);
    }

    nameLabel.setText(packInfo->packName, juce::dontSendNotification);
    // A count of zero shows an empty label rather than "0 presets".
    countLabel.setText(count != 0 ? juce::String(count) + " presets" : juce::String(), juce::dontSendNotification);
    descriptionLabel.setText(packInfo->packDescription, juce::dontSendNotification);

    // An address of any other kind (a file, a program's scheme) is treated as none.
    const bool hasAddress = isWebAddress(packInfo->packUrl);
    if (hasAddress)
        packUrl = packInfo->packUrl;
    // Without a web address the link button is hidden.
    webLinkButton.setVisible(hasAddress);
}

void PresetPackInfoView::openPackUrl()
{
    // Checked again at click time, so only an address passing isWebAddress reaches the browser.
    if (isWebAddress(packUrl))
        openUrl(packUrl);
}

void PresetPackInfoView::openUrl(const juce::URL& url)
{
    url.launchInDefaultBrowser();
}

void PresetPackInfoView::paint(juce::Graphics& g)
{
    g.setColour(Tolven::background);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 0.015f * static_cast<float>(getHeight()));
}

void PresetPackInfoView::resized()
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());

    // Fonts scale from u, a tenth of the height.
    const float u = 0.1f * H;
    nameLabel.setFont(Tolven::getFontLight().withHeight(0.9f * u));
    countLabel.setFont(Tolven::getFontLight().withHeight(0.6f * u));
    descriptionLabel.setFont(Tolven::getFontLight().withHeight(0.6f * u));

    // Example for 300 by 500: m 15, cw 270, s about 91.8, t about 3.7 and a about 106.8. The image
    // is about 84 px square at 18. The link is about 15 px square at 86. The name and count start
    // at x 106.
    const float m = 0.05f * W;
    const int mi = static_cast<int>(m);
    const float cw = W - 2.0f * m;
    const auto cwi = static_cast<float>(static_cast<int>(cw));
    const float s = 0.34f * cwi;
    const float t = 0.04f * s;
    const float a = static_cast<float>(mi) + s;

    packImage.setBounds(static_cast<int>(static_cast<float>(mi) + t), static_cast<int>(static_cast<float>(mi) + t),
                        static_cast<int>(s - 2.0f * t), static_cast<int>(s - 2.0f * t));
    const int linkPosition = static_cast<int>(a - 0.22f * s);
    const int linkSide = static_cast<int>(0.22f * s - 1.2f * t);
    webLinkButton.setBounds(linkPosition, linkPosition, linkSide, linkSide);
    nameLabel.setBounds(static_cast<int>(a), mi, static_cast<int>(cwi - s), static_cast<int>(s));
    countLabel.setBounds(static_cast<int>(a), static_cast<int>(a - u), static_cast<int>(cwi - s), static_cast<int>(u));

    // With H 500, hri is 484, so the description gets 484 - 91.8 - 48.4 - 29 ≈ 314 px of height
    // starting at y 106.
    const float hr = H - m - 1.0f;
    const auto hri = static_cast<float>(static_cast<int>(hr));
    const float v = 0.1f * hri;
    const float w2 = 0.06f * hri;
    descriptionLabel.setBounds(mi, static_cast<int>(a), static_cast<int>(cw), static_cast<int>(hri - s - v - w2));
}
