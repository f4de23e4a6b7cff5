#include "ui/editor/PluginDesign.h"

#include "ui/kit/Tolven.h"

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
    juce::ignoreUnused(productId);
}
