#pragma once

/** An on-screen keyboard that follows the notes of an instrument product. Called on the
    audio thread: an implementation hands its updates to the message thread itself. */
class KeyboardDisplayDelegate
{
public:
    virtual ~KeyboardDisplayDelegate() = default;

    virtual void noteOn(int note, bool fromKernel) = 0;
    virtual void noteOff(int note, bool fromKernel) = 0;
    /** value from 0 to 1. */
    virtual void pitchWheelMoved(float value) = 0;
    /** value from 0 to 1. */
    virtual void modWheelMoved(float value) = 0;
};
