#pragma once

/** The unit of a parameter's UI value: decides its value text and a few behaviours
    (integer rounding, on/off coin flips, note-number ramps of frequencies). */
enum class ParameterUnit : int
{
    None = 0,
    Integer = 1,
    OnOff = 2,
    Percent = 3,
    Seconds = 4,
    Milliseconds = 5,
    Degrees = 6,
    Rate = 7,
    Frequency = 8,
    Semitones = 9,
    Decibels = 10,
    Angle = 11,
    SpareA = 12,
    SpareB = 13
};
