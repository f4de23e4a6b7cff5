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
    added.emplace_back(&tree, name);
}

void ParameterListeners::removeAll()
{
    for (const auto& [tree, name] : added)
        tree->removeParameterListener(name, &listener);
    added.clear();
}
