/*
 * Maps parameter ids to their current blocks for one audio block. ParameterList::checkOutBuffers
 * calls writeAt for each ramped parameter per block; writeAt stores the block pointer and, for a
 * modulated entry, marks every voice copy stale. getBuffer then fills a voice's copy from the
 * shared block on its first use in that block and hands the copy out. Per-voice modulation can
 * therefore change the copy without touching the shared block or other voices.
 */
#include "dsp/parameters/ParameterBufferList.h"

#include "dsp/parameters/ParameterBuffer.h"
#include "dsp/parameters/ParameterRamper.h"

#include <algorithm>
#include <cstring>

ParameterBufferList::ParameterBufferList() = default;

ParameterBufferList::~ParameterBufferList()
{
    for (ParameterBuffer* buffer : buffers)
        delete buffer;
}

void ParameterBufferList::checkSize(unsigned long id)
{
    while (buffers.size() <= id)
        buffers.push_back(new ParameterBuffer());
}

void ParameterBufferList::writeAt(unsigned long id, float* block, bool changed, unsigned long blockFrames)
{
    frames = blockFrames;
    ParameterBuffer* entry = nullptr;
    if (changed)
    {
        checkSize(id);
        entry = buffers[id];
        entry->data = block;
        entry->written = true;
    }
    else
    {
        entry = buffers.at(id);
    }

    // The flags are cleared even when the block pointer did not change. Each copy therefore
    // reloads from the shared block once per block, so changes made to a copy last only for that
    // block.
    if (entry->modulated)
        std::fill(entry->copied, entry->copied + entry->count, false);
}

float* ParameterBufferList::operator[](unsigned long id)
{
    return getBuffer(0, id);
}

float* ParameterBufferList::getBuffer(unsigned long voice, unsigned long id)
{
    checkSize(id);
    ParameterBuffer* entry = buffers[id];
    if (entry->modulated)
    {
        // A voice beyond the entry's copies shares copy 0. This covers every voice of a parameter
        // that is not per voice (count 1): voice 3 with count 1 reads copy 0.
        const unsigned long copy = voice >= entry->count ? 0 : voice;
        float* target = entry->voiceBuffers[copy];
        if (target != nullptr)
        {
            if (!entry->copied[copy])
            {
                if (entry->data != nullptr)
                    std::memcpy(target, entry->data, sizeof(float) * std::min(frames, ParameterRamper::capacity));
                entry->copied[copy] = true;
            }
            return target;
        }
    }
    return entry->data;
}

void ParameterBufferList::setModulatedParameters(std::vector<ParameterElement> elements, unsigned long voices)
{
    voiceCount = voices;
    std::sort(elements.begin(), elements.end(),
              [](const ParameterElement& a, const ParameterElement& b) { return a.id < b.id; });
    for (const ParameterElement& element : elements)
    {
        checkSize(element.id);
        buffers[element.id]->setModulated(element.perVoice ? voices : 1);
    }
}

float ParameterBufferList::getModulatedValue(ParameterElement element, unsigned long index)
{
    const float* block = getBuffer(element.perVoice ? lastPlayedVoice : 0, element.id);
    return block != nullptr ? block[index] : 0.0f;
}

bool ParameterBufferList::isParameterModulatedPerVoice(unsigned long id) const
{
    return id < buffers.size() && buffers[id]->count > 1;
}
