#pragma once

#include <string>

/** One entry of a kernel's parameter table: a DSP Parameter or a UI-only ParameterUI.
    The constant fields are set at construction and may be read on any thread. */
class ParameterBase
{
public:
    ParameterBase(int id, std::string name, int bufferSize);
    virtual ~ParameterBase();

    /** Index in the parameter table and in the kernel's live-value tables. */
    int id;
    /** Host parameter ID, preset-file key and listener ID. */
    std::string name;
    /** Floats of this id's live-value buffer in the kernel; 0 = none. */
    int bufferSize;

    ParameterBase(const ParameterBase&) = delete;
    ParameterBase& operator=(const ParameterBase&) = delete;
};
