/*
 * Builds each embedded font face from its bytes the first time its getter runs, then returns
 * copies of that one font.
 */
#include "ui/kit/Tolven.h"

#include "ui/kit/FontData.h"

namespace
{
juce::Font makeFont(const char* data, int size)
{
    return juce::Font(juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size)));
}
} // namespace

namespace Tolven
{
juce::Font getFontLight()
{
    // A function-local static, so the typeface is created once, on the first call, and reused by
    // every later call.
    static const juce::Font font = makeFont(FontData::OswaldLight_ttf, FontData::OswaldLight_ttfSize);
    return font;
}

juce::Font getFontRegular()
{
    static const juce::Font font = makeFont(FontData::OswaldRegular_ttf, FontData::OswaldRegular_ttfSize);
    return font;
}

juce::Font getFontBold()
{
    static const juce::Font font = makeFont(FontData::OswaldBold_ttf, FontData::OswaldBold_ttfSize);
    return font;
}
} // namespace Tolven
