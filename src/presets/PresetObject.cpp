/*
 * Gives PresetObject's virtual destructor its single out-of-line, defaulted definition.
 */
#include "presets/PresetObject.h"

PresetObject::~PresetObject() = default;
