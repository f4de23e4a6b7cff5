#pragma once

#include <memory>

#include "ui/editor/PluginDesign.h"

class Page;
class Section;

/**
    The chorus's editor: one page of three sections, INPUT (the input filter's response pad,
    its type and the input gain), CHORUS (delay lines, time, rate, offset, width, feedback,
    the two depths with their link and the modulation display) and MIX (dry/wet), 2 : 5 : 1
    wide; the offset greyed unless two to four delay lines run; the product logo.

    The design owns its page, sections and logo; its parameter group belongs to the design's
    user, which deletes it. [message thread]
*/
class ChorusDesign : public PluginDesign
{
public:
    ChorusDesign();
    ~ChorusDesign() override;

    std::vector<ParameterGroup*> getParameterGroups() override;
    std::vector<Page*> getUiStack() override;
    std::map<int, ParameterUISettings> getUiSettings() override;
    /** Null when the compiled-in logo does not parse. */
    juce::XmlElement* getAppLogo() override;

    /** The logo's SVG document; may be null. */
    std::unique_ptr<juce::XmlElement> appLogo;
    /** Owned. */
    Section* inputSection = nullptr;
    Section* chorusSection = nullptr;
    Section* mixSection = nullptr;
    Page* page = nullptr;
    /** Not owned: deleted by the design's user. */
    ParameterGroup* delayLinesGroup = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChorusDesign)
};
