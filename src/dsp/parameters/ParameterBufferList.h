#pragma once

#include "dsp/parameters/ParameterElement.h"

#include <vector>

class ParameterBuffer;

/**
    Per block, a pointer to each parameter's block of values by id; modulated parameters can
    have a private copy per voice.

    Entries are created by checkSize() at set-up (DSPKernel::allocParameters sizes the list to
    the parameter table when it is handed the list), so the audio thread never allocates.
    The operations that "create the entry if needed" only do so for ids beyond that size.
    Everything but checkSize and setModulatedParameters runs on the audio thread.
*/
class ParameterBufferList
{
public:
    ParameterBufferList();
    virtual ~ParameterBufferList();

    /** [set-up] Appends default entries until one for id exists. */
    void checkSize(unsigned long id);

    /** [audio thread] Stores frames; when changed, the entry's data = block. Throws
        std::out_of_range for an id without entry when not changed. */
    void writeAt(unsigned long id, float* block, bool changed, unsigned long frames);

    /** [audio thread] getBuffer(0, id). */
    float* operator[](unsigned long id);
    /** [audio thread] The block of id, or for a modulated entry the copy of voice (voice 0
        when voice >= count), filled from the block once per block. */
    float* getBuffer(unsigned long voice, unsigned long id);

    /** [set-up] Gives the listed parameters voice copies (count = voices when perVoice). */
    void setModulatedParameters(std::vector<ParameterElement> elements, unsigned long voices);
    /** [audio thread] Sample index of the element's block (voice lastPlayedVoice when perVoice). */
    float getModulatedValue(ParameterElement element, unsigned long index);
    void setLastPlayedVoice(unsigned long voice) { lastPlayedVoice = voice; }
    bool isParameterModulatedPerVoice(unsigned long id) const;

    unsigned long getVoiceCount() const { return voiceCount; }
    unsigned long getFrames() const { return frames; }
    unsigned long size() const { return static_cast<unsigned long>(buffers.size()); }

    ParameterBufferList(const ParameterBufferList&) = delete;
    ParameterBufferList& operator=(const ParameterBufferList&) = delete;

private:
    std::vector<ParameterBuffer*> buffers;
    unsigned long voiceCount = 0;
    unsigned long lastPlayedVoice = 0;
    unsigned long frames = 0;
};
