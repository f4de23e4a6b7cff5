#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/editor/MutableGroup.h"
#include "ui/editor/ParameterGroup.h"
#include "ui/editor/ParameterUISettings.h"

class Page;
class PluginHeader;

/**
    A product's description of its editor: the pages with their sections and columns (the UI
    stack), for each parameter of the kernel's table the kind of control and what is handed
    to it (the UI settings), the parameter groups, and the header's assets. The generic editor
    builds its window from it.

    A product overrides getUiStack and getUiSettings; everything else has a default. The
    getters that return pointers hand out objects the design keeps; each call builds a new
    vector. [message thread]
*/
class PluginDesign
{
public:
    PluginDesign();
    /** The header goes with the design, after the product's own parts. */
    virtual ~PluginDesign();

    /** Empty by default. The groups belong to the design's user, which deletes them. */
    virtual std::vector<ParameterGroup*> getParameterGroups();
    /** Empty by default. The groups belong to the design's user, which deletes them. */
    virtual std::vector<MutableGroup*> getMutableGroups();
    /** The colour of a modulation destination that names no parameter: the background for
        exactly "None", white for any other name. */
    virtual juce::Colour getCustomColorForModulationDestination(std::string name);
    /** The editor's refresh rate in Hz. */
    virtual int getRefreshRate();
    virtual std::vector<Page*> getUiStack() = 0;
    virtual std::map<int, ParameterUISettings> getUiSettings() = 0;
    /** A null image by default. */
    virtual juce::Image getSmallLogo();
    /** A null image by default. */
    virtual juce::Image getTransparentLogo();
    /** The product logo as an SVG document, not owned; null by default. */
    virtual juce::XmlElement* getAppLogo();
    /** The preset categories; empty by default (no category filter or choice). */
    virtual std::vector<juce::String> getCategories();
    /** Whether the preset browser shows pack information; false by default. */
    virtual bool showPresetPackInfo();

    /** Fills the UI stack and the UI settings from the getters (a second call replaces them)
        and makes the header from the logos, the categories and the pack switch, replacing one
        made before. Called once by the editor before anything else reads the description;
        productId is the product's identifier, for the header's update page. */
    void build(std::string productId);

    std::vector<Page*> uiStack;
    /** By parameter index; an index without entry has no control of its own. */
    std::map<int, ParameterUISettings> uiSettings;
    /** Made by build; null before. */
    std::unique_ptr<PluginHeader> header;
    /** The design size of the editor in pixels. */
    int width = 692;
    int height = 330;
    /** The smallest and largest window as factors of the design size. */
    float minScale = 0.8f;
    float maxScale = 1.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginDesign)
};
