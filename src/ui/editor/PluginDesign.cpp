/*
 * Gives the defaults that a product's design inherits, and build. build pulls the UI stack, the UI
 * settings and the header's assets through the virtual getters, then makes the PluginHeader from
 * them. Because build dispatches virtually, it reaches a product's overrides only when called on a
 * fully constructed object.
 */
#include "ui/editor/PluginDesign.h"

#include "ui/editor/PluginHeader.h"
#include "ui/kit/Tolven.h"

PluginDesign::PluginDesign() = default;

// The destructor is defined here, where PluginHeader is a complete type, because the header's
// std::unique_ptr<PluginHeader> can only delete a complete type.
PluginDesign::~PluginDesign() = default;

std::vector<ParameterGroup*> PluginDesign::getParameterGroups()
{
    return {};
}

std::vector<MutableGroup*> PluginDesign::getMutableGroups()
{
    return {};
}

juce::Colour PluginDesign::getCustomColorForModulationDestination(std::string name)
{
    // The comparison is exact and case-sensitive, so "none" or "None " gets white.
    return name == "None" ? Tolven::background : Tolven::white;
}

int PluginDesign::getRefreshRate()
{
    return 60;
}

juce::Image PluginDesign::getSmallLogo()
{
    return {};
}

juce::Image PluginDesign::getTransparentLogo()
{
    return {};
}

juce::XmlElement* PluginDesign::getAppLogo()
{
    return nullptr;
}

std::vector<juce::String> PluginDesign::getCategories()
{
    return {};
}

bool PluginDesign::showPresetPackInfo()
{
    return false;
}

void PluginDesign::build(std::string productId)
{
    uiStack = getUiStack();
    uiSettings = getUiSettings();
    // The getters in this order, each once.
    auto* appLogo = getAppLogo();
    auto smallLogo = getSmallLogo();
    auto transparentLogo = getTransparentLogo();
    auto categories = getCategories();
    const bool packInfo = showPresetPackInfo();
    // Resetting first destroys any earlier header before the new one is constructed, so two
    // headers never exist at the same time; a plain assignment would build the new one first.
    header.reset();
    header = std::make_unique<PluginHeader>(appLogo, smallLogo, transparentLogo, std::move(categories), packInfo,
                                            std::move(productId));
}
