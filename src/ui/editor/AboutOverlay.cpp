/*
 * Builds the about panel: the constructor turns the optional SVG logo into a drawable button, or
 * else shows the given image, and fills the name, version and link from ProductInfo. resized then
 * places everything inside the overlay's panel, sizing the logo from the overlay height and each
 * font from the logo side.
 */
#include "ui/editor/AboutOverlay.h"

#include "ui/editor/ProductInfo.h"
#include "ui/kit/Tolven.h"

namespace
{
// Shows the address's domain part when it has one, else the raw website string.
juce::String linkText(const juce::URL& site)
{
    return site.getDomain().isNotEmpty() ? site.getDomain() : juce::String(ProductInfo::website);
}
} // namespace

// The address is given at construction: JUCE 7.0.5's URL assignment (HyperlinkButton::setURL)
// copies an empty block of post data with memcpy on null pointers, which the sanitizer builds
// stop at.
AboutOverlay::AboutOverlay(juce::XmlElement* appLogo, juce::Image image)
    : webLink(linkText(juce::URL(ProductInfo::website)), juce::URL(ProductInfo::website))
{
    setComponentID("about");

    if (appLogo != nullptr)
        logoDrawable = juce::Drawable::createFromSVG(*appLogo);
    // A null document, or one that createFromSVG cannot turn into a drawable, leaves logoDrawable
    // null, and the image is shown instead.
    if (logoDrawable != nullptr)
    {
        logoButton.setImages(logoDrawable.get());
        content.addAndMakeVisible(logoButton);
    }
    else
    {
        logoImage.setImage(image);
        content.addAndMakeVisible(logoImage);
    }

    nameLabel.setText(ProductInfo::name, juce::dontSendNotification);
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.setColour(juce::Label::textColourId, juce::Colours::white);

    versionLabel.setText(juce::String("Version ") + ProductInfo::version, juce::dontSendNotification);
    versionLabel.setJustificationType(juce::Justification::centred);
    versionLabel.setColour(juce::Label::textColourId, Tolven::blue);

    webLink.setComponentID("about-link");
    webLink.setColour(juce::HyperlinkButton::textColourId, Tolven::blue);
    webLink.setJustificationType(juce::Justification::centred);

    addAndMakeVisible(content);
    content.addAndMakeVisible(nameLabel);
    content.addAndMakeVisible(versionLabel);
    addAndMakeVisible(webLink);
}

AboutOverlay::~AboutOverlay() = default;

void AboutOverlay::resized()
{
    Overlay::resized();
    const int x = panelBounds.getX();
    const int y = panelBounds.getY();
    const int w = panelBounds.getWidth();
    const int h = panelBounds.getHeight();

    // The link is one ninth of the panel tall, with its top 0.8 of that above h: with h = 900 it
    // is 100 high and starts at 820.
    webLink.setBounds(x, static_cast<int>(static_cast<float>(h) - 0.8f * static_cast<float>(h / 9)), w, h / 9);
    content.setBounds(x, y, w, h / 2);

    // The logo side follows the whole overlay height and is centred in content: height 500 and
    // content width 400 give side 90 at x 155.
    const float side = 0.18f * static_cast<float>(getHeight());
    const juce::Rectangle<int> logoArea(static_cast<int>(static_cast<float>(content.getWidth() / 2) - 0.5f * side), 0,
                                        static_cast<int>(side), static_cast<int>(side));
    logoImage.setBounds(logoArea);
    logoButton.setBounds(logoArea);

    nameLabel.setBounds(0, logoImage.getBottom(), w, h / 8);
    // Starts 8 px above the name's bottom, so the version tucks under it.
    versionLabel.setBounds(0, nameLabel.getBottom() - 8, w, h / 16);

    const auto light = Tolven::getFontLight().withHeight(0.4f * side);
    versionLabel.setFont(light);
    webLink.setFont(light, true, juce::Justification::centred);
    nameLabel.setFont(Tolven::getFontBold().withHeight(0.55f * side));
}
