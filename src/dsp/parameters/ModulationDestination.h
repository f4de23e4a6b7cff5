#pragma once

#include <string>

class Parameter;

/** A modulation target of a selector parameter. The system reads its name (matched
    against parameter names by the editor, stored by preset files) and its target. */
struct ModulationDestination
{
    /** The destination's name; the kernel resolves it to a DSP parameter at allocParameters. */
    std::string name;
    /** The parameter this destination drives, or null; set by DSPKernel::allocParameters. */
    Parameter* parameter = nullptr;
};
