#pragma once

#include <juce_core/juce_core.h>

/**
    Upper and lower case the same way on every machine. The framework's own case
    conversion asks the C library, whose answer depends on the host's locale (under the
    "C" locale only ASCII letters change), so preset names, favourites keys and searches
    would differ between hosts. These use the one-to-one case mappings of the Unicode
    character data; a character whose case mapping is more than one character (such as
    the German sharp s) keeps its case.

    Text of any bytes is safe to pass: bytes that are not well-formed UTF-8 read as
    U+FFFD.

    [any thread] No state, no allocation beyond the result.
*/
namespace TextCase
{
juce::juce_wchar toUpper(juce::juce_wchar character) noexcept;
juce::juce_wchar toLower(juce::juce_wchar character) noexcept;
juce::String toUpper(const juce::String& text);
juce::String toLower(const juce::String& text);
} // namespace TextCase
