/*
 * Links the chorus kernel to the shared effect layer and adds the chorus editor.
 * createPluginFilter builds the kernel, product id, preset manager and default buses and hands
 * them to a new ChorusProcessor.
 */
#include "product/ChorusProcessor.h"

#include "presets/FactoryPresets.h"
#include "product/ChorusEditor.h"
#include "presets/PresetManager.h"
#include "presets/PresetParser.h"
#include "product/ChorusDSPKernel.h"

ChorusProcessor::ChorusProcessor(ChorusDSPKernel* kernelIn, std::string productIdIn, PresetManager* presetManagerIn,
                                 const juce::AudioProcessor::BusesProperties& buses)
    : EffectProcessor(kernelIn, std::move(productIdIn), presetManagerIn, buses)
{
}

ChorusProcessor::~ChorusProcessor() = default;

juce::AudioProcessorEditor* ChorusProcessor::createEditor()
{
    // Each call makes a new editor bound to this processor; the caller owns it.
    return new ChorusEditor(*this);
}

juce::AudioProcessor::BusesProperties ChorusProcessor::defaultBuses()
{
    // Both buses are stereo, and the final true enables each of them by default.
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* kernel = new ChorusDSPKernel();
    std::string productId = "tlvnchorus";
    // The factory preset data is given as a pointer and size pair; the manager gets its own new
    // parser.
    auto* presetManager = new PresetManager("chprs", { FactoryPresets::data, FactoryPresets::size }, "Rainbow",
                                            new PresetParser());
    // The kernel and preset manager become the processor's; productId is moved on again by the
    // constructor.
    return new ChorusProcessor(kernel, productId, presetManager, ChorusProcessor::defaultBuses());
}
