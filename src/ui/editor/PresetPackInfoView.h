#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/PresetButtonLookAndFeel.h"

class PresetDirectory;
struct PackInfo;

/**
    Describes the directory of the preset selected in the browser: its picture, name, number of
    presets, description, and a button that opens the pack's web page. Only http and https
    addresses are offered or opened: the address comes from a file on disk. [message thread]
*/
class PresetPackInfoView : public juce::Component
{
public:
    PresetPackInfoView();
    ~PresetPackInfoView() override;

    /** Shows directory (not null); keeps a pointer to its PackInfo (directories live as long
        as the preset library). */
    void fillPackInfo(PresetDirectory* directory);

    void paint(juce::Graphics& g) override;
    void resized() override;

    /** Whether url is an http or https address with a host. */
    static bool isWebAddress(const juce::URL& url);

    juce::ImageComponent packImage;
    juce::Label nameLabel;
    juce::Label countLabel;
    juce::Label descriptionLabel;
    juce::ImageButton webLinkButton;
    /** The last web address shown; empty at start. */
    juce::URL packUrl;
    /** Not owned; null at start. */
    const PackInfo* packInfo = nullptr;

protected:
    /** Hands url to the system's browser. */
    virtual void openUrl(const juce::URL& url);

private:
    void openPackUrl();

    PresetButtonLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetPackInfoView)
};
