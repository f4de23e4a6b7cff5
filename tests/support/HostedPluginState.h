#pragma once

// The plug-in's own state as a VST3 host holds it: the hosting layer wraps what the processor
// writes in a "VST3PluginState" tree whose "IComponent" child carries it as base64.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace TestSupport
{
/** The processor's own state inside a hosted instance's state (null when there is none). */
inline std::unique_ptr<juce::XmlElement> pluginStateOf(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);
    auto head = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    if (head == nullptr || head->getChildByName("IComponent") == nullptr)
        return nullptr;
    juce::MemoryBlock component;
    component.fromBase64Encoding(head->getChildByName("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary(component.getData(), static_cast<int>(component.getSize()));
}
} // namespace TestSupport
