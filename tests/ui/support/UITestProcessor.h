#pragma once

// A processor for the editor's tests: the library's effect processor around a small kernel
// whose parameter table a test chooses (continuous, on/off, integer, frequency and decibel
// parameters, and display-only entries with live-value buffers of any size), with the
// tree, its undo manager and the kernel's live-value buffers as the editor sees them.

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

#include "dsp/kernel/FilterDSPKernel.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterBufferList.h"
#include "dsp/parameters/ParameterList.h"
#include "dsp/parameters/ParameterTemplates.h"
#include "dsp/parameters/ParameterUI.h"
#include "plugin/EffectProcessor.h"
#include "presets/PresetManager.h"
#include "support/JuceTestHelpers.h"

namespace UITest
{
/** One entry of a test kernel's table. A display-only entry (isUI) has no host parameter. */
struct Entry
{
    std::string name;
    ParameterTemplate tpl;
    float defaultValue = 0.0f;
    /** Floats of the entry's live-value buffer in the kernel; 0 = none. */
    int bufferSize = 0;
    bool isUI = false;
};

/** The kit's usual table: a float, an on/off, an integer whose minimum is 1, a frequency,
    a decibel value, and a display-only entry with a two-float buffer. Ids follow the order. */
enum KitId : unsigned long
{
    Mix = 0,
    Enabled = 1,
    Voices = 2,
    Cutoff = 3,
    Gain = 4,
    Display = 5,
    KitCount = 6
};

inline std::vector<Entry> kitTable()
{
    const ParameterTemplates t;
    return {
        { "DryWet", t.percent, 50.0f },
        { "Enabled", t.onOff, 0.0f },
        { "DelayLineCount", t.countOneToFour, 2.0f },
        { "Cutoff", t.frequency, 1000.0f },
        { "Gain", t.bipolarDecibels, 0.0f },
        { "Display", {}, 0.0f, 2, true },
    };
}

inline std::string voicesText(int rounded, float)
{
    return std::to_string(rounded) + (rounded == 1 ? " voice" : " voices");
}

/** A count 1..4 whose values read "1 voice", "2 voices" and so on. */
inline ParameterTemplate voicesTemplate()
{
    auto voices = ParameterTemplates().countOneToFour;
    voices.formatter = &voicesText;
    return voices;
}

class Kernel : public FilterDSPKernel
{
public:
    class List : public ParameterList
    {
    public:
        using ParameterList::ParameterList;
        std::vector<unsigned long> getFavourites() override { return {}; }
    };

    explicit Kernel(const std::vector<Entry>& table)
    {
        auto* list = new List(table.size());
        for (unsigned long id = 0; id < table.size(); ++id)
        {
            const auto& e = table[id];
            if (e.isUI)
                list->setEntry(new ParameterUI(static_cast<int>(id), e.name, e.bufferSize));
            else if (e.bufferSize > 0)
                list->setEntry(new Parameter(static_cast<int>(id), e.name, e.tpl, e.defaultValue,
                                             static_cast<unsigned long>(e.bufferSize)));
            else
                list->addTemplate(id, e.name, e.tpl, e.defaultValue);
        }
        allocParameters(list, &buffers);
        initParameters();
    }

    void clear() override {}
    void updateParameter(unsigned long, float) override {}

    /** The kernel's live-value buffer of id (null without one). */
    float* feedback(unsigned long id) { return id < feedbackBuffers.size() ? feedbackBuffers[id] : nullptr; }

    ParameterBufferList buffers;
};

class Processor : public EffectProcessor
{
public:
    explicit Processor(const std::vector<Entry>& table = kitTable())
        : EffectProcessor(new Kernel(table), "tlvntest", new PresetManager(),
                          BusesProperties()
                              .withInput("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    Kernel& testKernel() { return *static_cast<Kernel*>(kernel); }
    ParameterBase* entry(unsigned long id) { return kernel->getParameters()->parameters.at(id); }
    /** The entry as the controls take it: a parameter, or a display-only entry (null when the
        entry is of the other kind). */
    Parameter* parameter(unsigned long id) { return dynamic_cast<Parameter*>(entry(id)); }
    /** The parameters of count ids from first, in order. */
    std::vector<Parameter*> parameters(unsigned long first, unsigned long count)
    {
        std::vector<Parameter*> result;
        for (unsigned long id = first; id < first + count; ++id)
            result.push_back(parameter(id));
        return result;
    }
    ParameterUI* display(unsigned long id) { return dynamic_cast<ParameterUI*>(entry(id)); }
    juce::RangedAudioParameter* host(unsigned long id)
    {
        auto* e = entry(id);
        return e != nullptr ? treeState.getParameter(juce::String(e->name)) : nullptr;
    }
    /** The host parameter's plain value. */
    float plain(unsigned long id)
    {
        auto* h = host(id);
        return h != nullptr ? h->convertFrom0to1(h->getValue()) : 0.0f;
    }
    /** Sets the host parameter to a plain value, as a host's automation does. */
    void setPlain(unsigned long id, float plainValue)
    {
        auto* h = host(id);
        h->setValueNotifyingHost(h->convertTo0to1(plainValue));
    }
};

/** Lets JUCE's timers and async updates run (the tree takes slider values on a timer, and
    undo records what the tree has taken). */
inline void pumpMessages(int milliseconds = 60)
{
    TestSupport::pumpMessages(milliseconds);
}
} // namespace UITest
