#pragma once

/** One parameter's entry of a ParameterBufferList: its current block and, for a modulated
    parameter, its private copies per voice. [audio thread], except construction and
    setModulated at set-up. */
class ParameterBuffer
{
public:
    ParameterBuffer();
    ~ParameterBuffer();

    /** [set-up] Makes the entry modulated with count zeroed copies of 4096 floats. */
    void setModulated(unsigned long count);

    /** The parameter's current block (the ramper's buffer; not owned). */
    float* data = nullptr;
    /** Set when a new block pointer is stored. */
    bool written = false;
    /** The parameter has voice copies. */
    bool modulated = false;
    /** count buffers of 4096 floats, or null when not modulated. */
    float** voiceBuffers = nullptr;
    /** count flags: the copy already holds this block's values. */
    bool* copied = nullptr;
    /** Number of voice copies; 1 by default. */
    unsigned long count = 1;

    ParameterBuffer(const ParameterBuffer&) = delete;
    ParameterBuffer& operator=(const ParameterBuffer&) = delete;

private:
    /** Frees the voice copies and their flags (the pointers are left dangling: the caller
        replaces them or is the destructor). */
    void freeCopies();
};
