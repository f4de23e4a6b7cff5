#pragma once

#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterBase.h"
#include "dsp/parameters/ParameterList.h"
#include "presets/AppProperties.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetManager.h"
#include "presets/PresetParser.h"
#include "product/ChorusDSPKernel.h"
#include "product/ChorusProcessor.h"

#include <vector>

/** The product's processor built as the entry point builds it, with the timer's work
    callable from the test and the kernel calls of each block recorded on request. */
class ProbeProcessor : public ChorusProcessor
{
public:
    ProbeProcessor()
        : ChorusProcessor(new ChorusDSPKernel(), "tlvnchorus",
                          new PresetManager("chprs", { FactoryPresets::data, FactoryPresets::size }, "Rainbow",
                                            new PresetParser()),
                          defaultBuses())
    {
    }

    using PluginProcessor::timerCallback;

    juce::RangedAudioParameter* hostParameter(int index)
    {
        auto* list = getParameters();
        if (index < 0 || index >= list->size() || list->parameters[static_cast<size_t>(index)] == nullptr)
            return nullptr;
        return treeState.getParameter(juce::String(list->parameters[static_cast<size_t>(index)]->name));
    }

    struct Call
    {
        unsigned long frames = 0;
        unsigned long offset = 0;
        size_t messages = 0; ///< messages of the slice the call belongs to
    };

    /** Audio thread only, while recordCalls is set. */
    bool recordCalls = false;
    std::vector<Call> calls;

    void handleMidiMessages(const std::vector<juce::MidiMessage>& messages) override
    {
        sliceMessageCount = messages.size();
        ChorusProcessor::handleMidiMessages(messages);
    }

    void process(juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset) override
    {
        if (recordCalls)
            calls.push_back({ frames, offset, sliceMessageCount });
        ChorusProcessor::process(buffer, frames, offset);
    }

private:
    size_t sliceMessageCount = 0;
};

/** The plain value of every DSP parameter, in the table's order. */
inline std::vector<float> allValues(ProbeProcessor& processor)
{
    std::vector<float> result;
    for (auto* p : processor.getParameters()->dspParameters)
        result.push_back(processor.getParameterValue(p->id));
    return result;
}

/** The host state the processor saves. */
inline juce::MemoryBlock stateOf(ProbeProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block;
}

/** The favourites text the settings file holds now (empty when it holds none or cannot be read). */
inline juce::String favouritesInFile()
{
    AppProperties settings;
    juce::String text;
    settings.readFavoritePresets(text);
    return text;
}

/** Writes the settings file with text as its favourites, as an earlier session left it: the
    file, or none when it could not be written. */
inline juce::File writeFavouritesFile(const juce::String& text)
{
    AppProperties settings;
    return settings.saveFavoritePresets(text) ? settings.getFile() : juce::File();
}
