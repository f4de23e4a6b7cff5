/*
 * Names a note number by pitch class and octave: 61 gives "C#" with octave 61 / 12 - 1 = 4.
 */
#include "ui/views/MusicUtils.h"

namespace MusicUtils
{
juce::String noteNumberToNoteName(int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The second modulo lifts a negative remainder back into 0..11, so note -1 gives pitch class
    // 11 ("B").
    const int pitchClass = ((note % 12) + 12) % 12;
    return juce::String(names[pitchClass]) + juce::String(static_cast<float>(note / 12 - 1));
}
} // namespace MusicUtils
