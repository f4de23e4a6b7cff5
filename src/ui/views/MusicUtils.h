#pragma once

#include <juce_core/juce_core.h>

/** Note names of equal-tempered note numbers (69 = A4 = 440 Hz). */
namespace MusicUtils
{
/** The name of note mod 12 followed by the octave note / 12 - 1 (truncating division), the
    octave written as the framework writes a float. */
juce::String noteNumberToNoteName(int note);
} // namespace MusicUtils
