/*
 * Owns a kernel's parameter entries by id and keeps the DSP Parameters apart in the order they
 * were added. Entries come in through addTemplate or setEntry at set-up, and each checks that its
 * id slot is still empty. prepareParameters and checkOutBuffers walk only the DSP parameters.
 * checkOutBuffers hands each ramped block to a ParameterBufferList.
 */
#include "dsp/parameters/ParameterList.h"

#include "dsp/maths/DSPCheck.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterBufferList.h"

#include <utility>

ParameterList::ParameterList(int count)
    : parameters(static_cast<std::size_t>(count > 0 ? count : 0), nullptr)
{
}

ParameterList::~ParameterList()
{
    for (ParameterBase* entry : parameters)
        delete entry;
}

std::vector<unsigned long> ParameterList::getUnrandomizable()
{
    return {};
}

bool ParameterList::displayModulations()
{
    return true;
}

Parameter* ParameterList::getDSPParameter(int id) const
{
    // The dynamic_cast yields null for an empty slot and for an entry that is not a Parameter.
    return dynamic_cast<Parameter*>(parameters.at(static_cast<std::size_t>(id)));
}

ParameterBase* ParameterList::getParameter(std::string name) const
{
    for (ParameterBase* entry : parameters)
        if (entry != nullptr && entry->name == name)
            return entry;
    return nullptr;
}

Parameter* ParameterList::addTemplate(unsigned long id, std::string name, ParameterTemplate tpl, float defaultValue)
{
    // Names are the host's parameter IDs and preset keys, joined with ":" elsewhere.
    TOLVEN_DSP_CHECK(name.find(':') == std::string::npos && "Parameter names must not contain ':'.");
    ParameterBase*& slot = parameters.at(id);
    TOLVEN_DSP_CHECK(slot == nullptr && "Each parameter id is added once.");

    auto* parameter = new Parameter(static_cast<int>(id), std::move(name), std::move(tpl), defaultValue, 0);
    // The slot owns the parameter and dspParameters only points at it, so the destructor deletes
    // it exactly once.
    slot = parameter;
    dspParameters.push_back(parameter);
    return parameter;
}

void ParameterList::setEntry(ParameterBase* entry)
{
    ParameterBase*& slot = parameters.at(static_cast<std::size_t>(entry->id));
    TOLVEN_DSP_CHECK(slot == nullptr && "Each parameter id is added once.");
    slot = entry;
    // Only a Parameter joins dspParameters; other entries are stored and owned but never prepared
    // or checked out.
    if (auto* parameter = dynamic_cast<Parameter*>(entry))
        dspParameters.push_back(parameter);
}

void ParameterList::prepareParameters()
{
    for (Parameter* parameter : dspParameters)
        parameter->prepare(rampSamples);
}

void ParameterList::checkOutBuffers(unsigned long frames, ParameterBufferList* list)
{
    for (Parameter* parameter : dspParameters)
    {
        // An immediate parameter has no ramper, so no block and no entry to write.
        bool changed = false;
        if (float* block = parameter->checkoutValue(frames, changed))
            list->writeAt(static_cast<unsigned long>(parameter->id), block, changed, frames);
    }
}
