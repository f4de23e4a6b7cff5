/*
 * Accepts a trimmed address only after three checks in turn: no blank or control character, an
 * http or https scheme, and a non-empty host. open launches only what passes all three.
 */
#include "ui/editor/WebAddress.h"

namespace WebAddress
{
juce::String sanitise(const juce::String& text)
{
    const auto address = text.trim();
    for (auto p = address.getCharPointer(); !p.isEmpty(); ++p)
        if (*p <= ' ' || *p == 0x7f)
            return {};

    // Without "://" the whole text comes back and fails the scheme test.
    const auto scheme = address.upToFirstOccurrenceOf("://", false, false).toLowerCase();
    if (scheme != "http" && scheme != "https")
        return {};

    const juce::URL url(address);
    if (url.getDomain().isEmpty())
        return {};
    return address;
}

bool open(const juce::String& text)
{
    const auto address = sanitise(text);
    if (address.isEmpty())
        return false;
    return juce::URL(address).launchInDefaultBrowser();
}
} // namespace WebAddress
