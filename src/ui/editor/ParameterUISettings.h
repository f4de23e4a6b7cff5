#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

class UIContainer;

/**
    What a product description says about one parameter's control: the container kind the
    factory builds, its title, the further parameters, texts and colours handed to it, and
    its connector lines. `colour` is written by the editor while it places the control (the
    colour of the section that shows it); `container` is a ready-made control used instead of
    the factory's, not owned until the editor takes it. [message thread]
*/
struct ParameterUISettings
{
    ParameterUISettings() = default;
    /** Copies all six as given: an empty connectorLines stays empty (no connector line). */
    ParameterUISettings(std::string label, int kind, std::vector<int> relatedIndices, std::vector<std::string> strings,
                        std::vector<bool> connectorLines, std::vector<juce::Colour> colours);

    std::string label;
    /** The factory's kind; -1: no control of its own. */
    int kind = -1;
    std::vector<int> relatedIndices;
    std::vector<std::string> strings;
    /** Left and right. */
    std::vector<bool> connectorLines { false, false };
    std::vector<juce::Colour> colours;
    juce::Colour colour = juce::Colours::black;
    UIContainer* container = nullptr;
};
