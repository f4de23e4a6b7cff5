#pragma once

#include "plugin/EffectProcessor.h"

class ChorusDSPKernel;

/** The product's processor: the effect layer with the chorus kernel; adds only the
    editor. */
class ChorusProcessor : public EffectProcessor
{
public:
    /** Takes ownership of kernel and presetManager. [message thread] */
    ChorusProcessor(ChorusDSPKernel* kernel, std::string productId, PresetManager* presetManager,
                    const juce::AudioProcessor::BusesProperties& buses);
    ~ChorusProcessor() override;

    /** [message thread] */
    juce::AudioProcessorEditor* createEditor() override;

    /** The product's buses: an input "Input" and an output "Output", stereo and active. */
    static BusesProperties defaultBuses();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChorusProcessor)
};

/** The plug-in's entry point: a new ChorusProcessor with its kernel, preset library and
    buses; the caller owns it. [message thread] */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
