#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's palette and fonts. */
namespace Tolven
{
inline const juce::Colour blue { 0, 184, 248 };
inline const juce::Colour orange { 255, 166, 0 };
inline const juce::Colour yellow { 255, 204, 0 };
inline const juce::Colour green { 84, 189, 97 };
inline const juce::Colour red { 255, 103, 89 };
inline const juce::Colour mauve { 151, 123, 228 };
inline const juce::Colour background { 29, 29, 29 };
/** A warm off-white; not juce::Colours::white, which the kit also uses. */
inline const juce::Colour white { 238, 226, 223 };
inline const juce::Colour blackScreen { 0, 0, 0 };

/** The embedded Oswald faces, built on first use. Each call returns a copy at the framework's
    default height; callers set their own. [message thread] */
juce::Font getFontLight();
juce::Font getFontRegular();
juce::Font getFontBold();
} // namespace Tolven
