/*
 * Passes id, name and live-value buffer size unchanged to ParameterBase and adds nothing else.
 */
#include "dsp/parameters/ParameterUI.h"

#include <utility>

ParameterUI::ParameterUI(int entryId, std::string entryName, int entryBufferSize)
    : ParameterBase(entryId, std::move(entryName), entryBufferSize)
{
}

ParameterUI::~ParameterUI() = default;
