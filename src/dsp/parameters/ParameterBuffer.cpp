/*
 * Owns the per-voice copies of one parameter's block. setModulated first frees any earlier copies.
 * It then allocates count zeroed buffers of ParameterRamper::capacity floats, each with a copied
 * flag. The destructor frees them again.
 */
#include "dsp/parameters/ParameterBuffer.h"

#include "dsp/parameters/ParameterRamper.h"

#include <cstdlib>

ParameterBuffer::ParameterBuffer() = default;

ParameterBuffer::~ParameterBuffer()
{
    freeCopies();
}

void ParameterBuffer::freeCopies()
{
    if (voiceBuffers != nullptr)
        for (unsigned long i = 0; i < count; ++i)
            std::free(voiceBuffers[i]);
    std::free(voiceBuffers);
    std::free(copied);
}

void ParameterBuffer::setModulated(unsigned long copies)
{
    freeCopies();
    // A request for zero copies still gets one, so copy 0 always exists.
    count = copies > 0 ? copies : 1;
    modulated = true;
    voiceBuffers = static_cast<float**>(std::calloc(count, sizeof(float*)));
    copied = static_cast<bool*>(std::calloc(count, sizeof(bool)));
    for (unsigned long i = 0; i < count; ++i)
        voiceBuffers[i] = static_cast<float*>(std::calloc(ParameterRamper::capacity, sizeof(float)));
}
