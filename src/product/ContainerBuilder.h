#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

#include "ui/editor/ContainerFactory.h"

class ParameterBase;
class UIContainer;

/**
    The factory of parameter controls: one entry of the kernel's parameter table and its UI
    settings in, a new control of one of 33 kinds (0 to 32) out. It only chooses the class and
    maps its inputs to the class's constructor; the caller owns the result and sets delegate,
    tree and colours. The product hands it to the editor as the editor's ContainerFactory; a
    product could hand over a factory of its own instead. It holds no state. [message thread]
*/
class ContainerBuilder : public ContainerFactory
{
public:
    ContainerBuilder() = default;
    ~ContainerBuilder() override = default;

    /** A new control, or null for a kind outside 0 to 32 and for a kind whose control is not
        part of the library. Entries are viewed as the class each constructor takes: an entry
        of the other class, a missing related entry or a missing text reaches the control as
        null or empty, and the control stands without it. A construction that fails (throws)
        gives null and leaves nothing allocated. */
    UIContainer* build(ParameterBase* parameter, std::string label, int kind, std::vector<ParameterBase*> related,
                       std::vector<std::string> strings, std::vector<juce::Colour> colours) override;

private:
    /** The switch over the kinds; throws what a constructor throws. */
    static UIContainer* create(ParameterBase* parameter, std::string label, int kind,
                               std::vector<ParameterBase*> related, std::vector<std::string> strings,
                               std::vector<juce::Colour> colours);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ContainerBuilder)
};
