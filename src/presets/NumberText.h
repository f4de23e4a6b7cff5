#pragma once

#include <juce_core/juce_core.h>

/** Numbers read from stored text (preset files, host states). */
namespace NumberText
{
/** The number at the start of text, read alike in every locale and for digits of any length
    (a run of digits that no double holds reads as infinity, never as an overflowed integer):
    leading blanks and one '+' are skipped and whatever follows the number is ignored; text
    that does not start with a number reads as 0, as the framework's reader always gave. */
double leadingNumber(const juce::String& text);
} // namespace NumberText
