#pragma once

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>

/** Small scalar helpers shared by the parameter model, the kernels and the blocks. */
namespace DSPMath
{
/** Rounds half away from zero the way the engine always has: value plus 0.49999997 with
    the value's sign, truncated. NaN stays NaN. */
inline float roundHalfAway(float value)
{
    return std::trunc(value + std::copysign(0.49999997f, value));
}

/** roundHalfAway as an int, saturated to the int range; NaN gives 0. */
inline int roundHalfAwayToInt(float value)
{
    const float r = roundHalfAway(value);
    if (std::isnan(r))
        return 0;
    if (r >= 2147483520.0f)
        return INT_MAX;
    if (r <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(r);
}

/** The entry of a table of size entries (size > 0) that a UI value selects: the value
    rounded half away from zero, limited to 0..size - 1 (NaN gives 0). */
inline std::size_t nearestEntry(float value, std::size_t size)
{
    const int rounded = roundHalfAwayToInt(value);
    if (rounded <= 0)
        return 0;
    return static_cast<std::size_t>(rounded) < size ? static_cast<std::size_t>(rounded) : size - 1;
}

/** Clamps to lo..hi; NaN gives hi (the engine's rule for parameter values). */
inline float clampNaNToMax(float value, float lo, float hi)
{
    if (std::isnan(value))
        return hi;
    return value < lo ? lo : (value > hi ? hi : value);
}

/** The note-number scale, 12 steps per octave with note 0 at noteZeroHertz:
    note(f) = notesPerNeper x ln(inverseNoteZeroHertz x f), hertz(n) = noteZeroHertz x
    exp(nepersPerNote x n). The vector forms (the frequency curves) use the same factors. */
inline constexpr float noteZeroHertz = 8.175799f;
inline constexpr float inverseNoteZeroHertz = 0.1223122f;
inline constexpr float notesPerNeper = 17.31234f;
inline constexpr float nepersPerNote = 0.057762265f;

/** Note number of a frequency: -1500 for f <= 0. */
inline float noteFromFrequency(float frequency)
{
    if (frequency > 0.0f)
        return notesPerNeper * std::log(inverseNoteZeroHertz * frequency);
    return -1500.0f;
}

/** Inverse of noteFromFrequency (no limits). */
inline float frequencyFromNote(float note)
{
    return noteZeroHertz * std::exp(nepersPerNote * note);
}

/** frequencyFromNote as the kernel reports a ramping frequency: 0 at or below note -1500,
    3.2824080e38 above note 1499. */
inline float frequencyFromNoteLimited(float note)
{
    if (note <= -1500.0f)
        return 0.0f;
    if (note > 1499.0f)
        return 3.2824080e38f;
    return frequencyFromNote(note);
}
/** A draw of the C library's generator scaled by 2^-31 in single precision: 0 up to 1
    (the top draws round to exactly 1). Shared by randomisation and the LFO's random
    shapes so that both use the same scale. [any thread; takes the C library's lock] */
inline float randomUnit()
{
    return static_cast<float>(std::rand()) * 4.6566128730773926e-10f;
}

} // namespace DSPMath
