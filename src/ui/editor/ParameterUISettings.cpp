/*
 * Builds a parameter's control description by moving each argument into its field; colour and
 * container keep their defaults (black and null) for the editor to fill in later.
 */
#include "ui/editor/ParameterUISettings.h"

#include <utility>

ParameterUISettings::ParameterUISettings(std::string label_, int kind_, std::vector<int> relatedIndices_,
                                         std::vector<std::string> strings_, std::vector<bool> connectorLines_,
                                         std::vector<juce::Colour> colours_)
    : label(std::move(label_)), kind(kind_), relatedIndices(std::move(relatedIndices_)), strings(std::move(strings_)),
      connectorLines(std::move(connectorLines_)), colours(std::move(colours_))
{
}
