#pragma once

// Message-loop and picture helpers shared by the in-process UI tests, the real-window tests and
// their layout probe (each builds them on the JUCE copy it links). [message thread]

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace TestSupport
{
/** Lets JUCE's timers, async updates and posted messages run for a while. */
inline void pumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

/** Runs the message loop until condition holds; false after timeoutMs without it. */
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pumpMessages(10);
    }
    return true;
}

/** Writes image as a PNG file, replacing what was there; false when nothing valid was written. */
inline bool writePng(const juce::Image& image, const juce::File& file)
{
    if (!image.isValid())
        return false;
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}
} // namespace TestSupport
