#pragma once

/**
    The compiled-in factory preset archive: a ZIP holding the folder entry
    "Presets/Factory/" and then the factory preset files. The bytes are constant
    and live for the whole program. [any thread]
*/
namespace FactoryPresets
{
extern const char* const data;
extern const int size;
} // namespace FactoryPresets
