#include "dsp/kernel/FilterDSPKernel.h"

FilterDSPKernel::FilterDSPKernel()
{
    // setBuffers runs on the audio thread before every call: with this capacity, copying
    // the bus lists reuses storage instead of allocating.
    inputs.reserve(reservedBuses);
    outputs.reserve(reservedBuses);
}

FilterDSPKernel::~FilterDSPKernel() = default;

bool FilterDSPKernel::acceptsMidi()
{
    return false;
}

void FilterDSPKernel::setBuffers(const std::vector<BufferList*>& newInputs, const std::vector<BufferList*>& newOutputs)
{
    inputs.assign(newInputs.begin(), newInputs.end());
    outputs.assign(newOutputs.begin(), newOutputs.end());
}
