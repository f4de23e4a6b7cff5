#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

class ParameterBase;
class UIContainer;

/**
    What the editor asks for each described parameter's control: one entry of the kernel's
    parameter table and its UI settings in, a new control (owned by the caller) or null out.
    A product hands the editor its own factory; the editor deletes it once every control is
    built. [message thread]
*/
class ContainerFactory
{
public:
    virtual ~ContainerFactory() = default;

    /** A new control of kind for parameter, or null when the factory builds no such kind. */
    virtual UIContainer* build(ParameterBase* parameter, std::string label, int kind,
                               std::vector<ParameterBase*> related, std::vector<std::string> strings,
                               std::vector<juce::Colour> colours) = 0;
};
