// Feeds arbitrary bytes to the processor's host state restore, as a host hands back a
// damaged project. Fails on any crash, sanitizer report or leak, on a hang (libFuzzer's
// timeout), on a host parameter left not finite or outside its range, on output that is
// not finite, and when a good state no longer restores exactly afterwards.
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"
#include "plugin/EffectProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetManager.h"
#include "presets/PresetParser.h"
#include "product/ChorusDSPKernel.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
/** The chorus's processor without its editor. */
class FuzzProcessor final : public EffectProcessor
{
public:
    FuzzProcessor()
        : EffectProcessor(new ChorusDSPKernel(), "tlvnchorus",
                          new PresetManager("chprs", { FactoryPresets::data, FactoryPresets::size }, "Rainbow",
                                            new PresetParser()),
                          BusesProperties()
                              .withInput("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::vector<float> valuesOf(FuzzProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters()->dspParameters)
    {
        const auto value = processor.getParameterValue(static_cast<int>(parameter->id));
        if (!std::isfinite(value) || value < parameter->min || value > parameter->max)
            fail("a parameter is not finite or outside its range after a restore");
        values.push_back(value);
    }
    return values;
}

struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    FuzzProcessor processor;
    juce::MemoryBlock goodState;
    std::vector<float> goodValues;
    juce::AudioBuffer<float> buffer { 2, 64 };
    juce::MidiBuffer midi;

    Fixture()
    {
        processor.prepareToPlay(48000.0, 64);
        processor.getStateInformation(goodState);
        goodValues = valuesOf(processor);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    auto& processor = fixture.processor;

    processor.setStateInformation(data, static_cast<int>(size));
    valuesOf(processor);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < fixture.buffer.getNumSamples(); ++i)
            fixture.buffer.setSample(channel, i, std::sin(0.05f * static_cast<float>(i + 7 * channel)));
    processor.processBlock(fixture.buffer, fixture.midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < fixture.buffer.getNumSamples(); ++i)
            if (!std::isfinite(fixture.buffer.getSample(channel, i)))
                fail("the output is not finite after a restore");

    processor.setStateInformation(fixture.goodState.getData(), static_cast<int>(fixture.goodState.getSize()));
    if (valuesOf(processor) != fixture.goodValues)
        fail("a good state no longer restores exactly");

    return 0;
}
