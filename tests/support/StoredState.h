#pragma once

// A text in the framework's stored form for host state (a magic number, the length it states,
// the text and a closing zero), for tests that hand the plug-in states of their own making.

#include <juce_core/juce_core.h>

#include <string>

namespace TestSupport
{
/** text in the stored form, stating length as its length. */
inline juce::MemoryBlock stored(const std::string& text, juce::uint32 length)
{
    juce::MemoryOutputStream out;
    out.writeInt(0x21324356);
    out.writeInt(static_cast<int>(length));
    out.write(text.data(), text.size());
    out.writeByte(0);
    return out.getMemoryBlock();
}

/** text in the stored form, stating its own length. */
inline juce::MemoryBlock stored(const std::string& text)
{
    return stored(text, static_cast<juce::uint32>(text.size()));
}
} // namespace TestSupport
