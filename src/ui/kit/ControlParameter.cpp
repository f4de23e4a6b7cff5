/*
 * Builds the value editor's description of a control. The short form leaves customRange false with
 * zero defaults. The long form sets customRange and takes a displayed range, default, unit and the
 * two conversions.
 */
#include "ui/kit/ControlParameter.h"

#include <utility>

ControlParameter::ControlParameter(juce::String name_, Parameter* parameter_)
    : name(std::move(name_)), parameter(parameter_)
{
}

ControlParameter::ControlParameter(juce::String name_, Parameter* parameter_, float defaultValue_, juce::String unit_,
                                   float min_, float max_, Conversion normalize_, Conversion denormalize_)
    : name(std::move(name_)),
      parameter(parameter_),
      customRange(true),
      defaultValue(defaultValue_),
      unit(std::move(unit_)),
      min(min_),
      max(max_),
      normalize(normalize_),
      denormalize(denormalize_)
{
}
