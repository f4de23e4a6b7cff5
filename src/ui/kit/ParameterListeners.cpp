/*
 * Records each listener registration as a tree and a name, so removeAll can undo all of them.
 * addAndReport looks the parameter up before registering.
 */
#include "ui/kit/ParameterListeners.h"

ParameterListeners::ParameterListeners(juce::AudioProcessorValueTreeState::Listener& listener_)
    : listener(listener_)
{
}

ParameterListeners::~ParameterListeners()
{
    removeAll();
}

void ParameterListeners::add(juce::AudioProcessorValueTreeState& tree, const juce::String& name)
{
    tree.addParameterListener(name, &listener);
    // Kept even when the tree has no such parameter.
    added.emplace_back(&tree, name);
}

juce::RangedAudioParameter* ParameterListeners::addAndReport(juce::AudioProcessorValueTreeState& tree,
                                                             const juce::String& name)
{
    auto* host = tree.getParameter(name);
    if (host == nullptr)
        return nullptr;
    add(tree, name);
    // convertFrom0to1 turns the normalized value into the plain value, the same units the tree's
    // callbacks deliver.
    listener.parameterChanged(name, host->convertFrom0to1(host->getValue()));
    return host;
}

void ParameterListeners::removeAll()
{
    for (const auto& [tree, name] : added)
        tree->removeParameterListener(name, &listener);
    added.clear();
}
