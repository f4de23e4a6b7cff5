#pragma once

/** One modulated parameter as the modulation code lists it. */
struct ParameterElement
{
    unsigned long id = 0;
    /** The parameter has one private copy of its block per voice. */
    bool perVoice = false;
};
