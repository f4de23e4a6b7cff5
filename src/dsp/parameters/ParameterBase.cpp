/*
 * Stores each table entry's id, name and buffer size, and defaults the virtual destructor.
 */
#include "dsp/parameters/ParameterBase.h"

#include <utility>

ParameterBase::ParameterBase(int entryId, std::string entryName, int entryBufferSize)
    : id(entryId), name(std::move(entryName)), bufferSize(entryBufferSize)
{
}

ParameterBase::~ParameterBase() = default;
