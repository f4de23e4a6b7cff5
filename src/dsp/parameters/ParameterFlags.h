#pragma once

/** Bits of Parameter::flags. */
enum ParameterFlags : int
{
    /** No ramper: a new value applies at once and reaches the kernel's updateParameter. */
    Immediate = 0x2,
    /** A Frequency parameter ramps linearly in Hz instead of in note numbers. */
    LinearFrequencyRamp = 0x4,
    /** A Rate parameter is shown in Hz instead of as a period. */
    RateInHertz = 0x10,
    /** Preset files store the value text (read back with Parameter::stringToIntValue). */
    TextInPresets = 0x20,
    /** Modulation feedback is written in parameter units instead of 0..1. */
    PlainFeedback = 0x80,
    /** Copied into the kernel's per-id feedback flag when the modulated value is written. */
    ShowModulation = 0x100
};
