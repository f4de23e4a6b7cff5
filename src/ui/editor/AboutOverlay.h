#pragma once

#include <memory>

#include "ui/editor/Overlay.h"

/** The about box: the product logo, name and version, and a link to the maker's web site. Its
    panel is the whole overlay, so only another toggle closes it. [message thread] */
class AboutOverlay : public Overlay
{
public:
    /** appLogo: an SVG document (not owned, may be null); logoImage is shown without one. */
    AboutOverlay(juce::XmlElement* appLogo, juce::Image logoImage);
    ~AboutOverlay() override;

    void resized() override;

    juce::Component content;
    std::unique_ptr<juce::Drawable> logoDrawable;
    juce::DrawableButton logoButton { {}, juce::DrawableButton::ImageStretched };
    juce::ImageComponent logoImage;
    juce::Label nameLabel;
    juce::Label versionLabel;
    juce::HyperlinkButton webLink;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutOverlay)
};
