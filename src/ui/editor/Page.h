#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "ui/editor/UISection.h"

/**
    One screen of the editor: sections in rows, each taking its relative share of the page's
    width and height. A row is as high as its lowest section; a taller section reaches down
    beside the following rows, and a following row starts under the section its anchor names.
    The sections are the description's (not owned); they become the page's children.
    [message thread]
*/
class Page : public juce::Component
{
public:
    Page(std::vector<UISection> sections, std::string name);

    void resized() override;

    std::vector<UISection> sections;
    /** The text of the page's selector button. */
    std::string name;
    /** The widest row's sum of widths. */
    float totalWidth = 0.0f;
    /** The sum of the rows' heights. */
    float totalHeight = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Page)
};
