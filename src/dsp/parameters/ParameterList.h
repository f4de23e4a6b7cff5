#pragma once

#include "dsp/parameters/ParameterTemplate.h"

#include <string>
#include <vector>

class ParameterBase;
class Parameter;
class ParameterBufferList;

/**
    A kernel's parameter table: every entry by id (owning) and the DSP parameters in the
    order of addition, which is also the host's parameter order, the initialisation order
    and the randomisation order.

    Threads: built at construction and never resized, so the lookups may run on any
    thread. prepareParameters and checkOutBuffers belong to the audio thread.
*/
class ParameterList
{
public:
    /** count empty entries, no DSP parameters, ramp length 0. */
    explicit ParameterList(int count);
    virtual ~ParameterList();

    /** The ids a product lists as its favourite parameters. */
    virtual std::vector<unsigned long> getFavourites() = 0;
    /** Ids that randomisation leaves alone; empty here. */
    virtual std::vector<unsigned long> getUnrandomizable();
    /** True here; nothing in this system reads it. */
    virtual bool displayModulations();

    /** The entry at id if it is a DSP Parameter, else null. Throws std::out_of_range for an
        id beyond the table (a programming error). */
    Parameter* getDSPParameter(int id) const;
    /** The first entry (in id order) whose name equals name exactly, else null. */
    ParameterBase* getParameter(std::string name) const;

    /** [set-up] Builds Parameter(id, name, tpl, defaultValue, 0), stores it at id and appends
        it to the DSP parameters. Aborts on a name containing ":"; throws std::out_of_range
        for an id beyond the table. Returns the new parameter. */
    Parameter* addTemplate(unsigned long id, std::string name, ParameterTemplate tpl, float defaultValue);

    /** [set-up] Stores an entry the caller built (a ParameterUI, or a Parameter that is then
        also appended to the DSP parameters) at its id; takes ownership. */
    void setEntry(ParameterBase* entry);

    /** [audio thread] prepare(rampSamples) on every DSP parameter in order of addition. */
    void prepareParameters();
    /** [audio thread] Hands every rampable parameter's block of frames values to list. */
    void checkOutBuffers(unsigned long frames, ParameterBufferList* list);

    /** Number of table entries (the largest id + 1). */
    int size() const { return static_cast<int>(parameters.size()); }

    /** Ramp length in samples; 0 until the kernel's init. Written by DSPKernel::init at
        set-up only, read on the audio thread. */
    unsigned long rampSamples = 0;
    /** Entries by id, owning; sized at construction and never resized; empty slots are null. */
    std::vector<ParameterBase*> parameters;
    /** The DSP parameters in order of addition, not owning. */
    std::vector<Parameter*> dspParameters;

    ParameterList(const ParameterList&) = delete;
    ParameterList& operator=(const ParameterList&) = delete;
};
