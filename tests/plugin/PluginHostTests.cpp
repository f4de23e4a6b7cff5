// Loads the built "TOLVEN Chorus.vst3" bundle through JUCE's VST3 hosting and checks what a
// host sees: parameters, buses, audio, state and instance lifetime.
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>

#include "support/HostedPluginState.h"

#ifndef TOLVEN_PLUGIN_BINARY
#error "TOLVEN_PLUGIN_BINARY must name the built plug-in binary inside the bundle"
#endif

namespace
{
// Climbs three levels from the binary named by TOLVEN_PLUGIN_BINARY: from the .so to its platform
// folder, then to Contents, then to the bundle root. The root is the path handed to the VST3
// format for scanning.
juce::File bundlePath()
{
    // <bundle>/Contents/x86_64-linux/<name>.so
    return juce::File(TOLVEN_PLUGIN_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

// Scans the bundle and builds an instance from the first description found, at the given rate and
// block size. It returns null when the scan finds no type, so every caller checks for null before
// use. It does not call prepareToPlay, so a caller can set parameters first and prepare
// afterwards.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin(double rate = 48000.0, int block = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundlePath().getFullPathName());
    // An empty scan result ends here with null, before any description is dereferenced.
    if (types.isEmpty())
        return nullptr;
    juce::String error;
    auto instance = format.createInstanceFromDescription(*types[0], rate, block, error);
    // A non-empty error marks the current test failed without stopping it; the instance, possibly
    // null, is still returned.
    EXPECT_TRUE(error.isEmpty()) << error;
    return instance;
}

/** A loaded instance already prepared to play at rate with blocks of block; null when the
    bundle does not load. */
std::unique_ptr<juce::AudioPluginInstance> loadPrepared(double rate = 48000.0, int block = 512)
{
    auto instance = loadPlugin(rate, block);
    // Only a loaded instance is prepared, so a null result still reaches the caller's null check.
    if (instance != nullptr)
        instance->prepareToPlay(rate, block);
    return instance;
}

// Linear search by name, compared over at most 100 characters of each name. The first match wins,
// and null means no parameter has that name.
juce::AudioProcessorParameter* parameterNamed(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName(100) == name)
            return p;
    return nullptr;
}

/** Sets a hosted parameter; the change reaches the processor with the next block. */
void setNormalised(juce::AudioPluginInstance& plugin, const juce::String& name, float value)
{
    auto* p = parameterNamed(plugin, name);
    // ASSERT inside a void helper returns only from the helper; the calling test carries on,
    // marked failed.
    ASSERT_NE(p, nullptr) << name;
    // The value is normalised (0 to 1), not plain; the processor only sees it with the next
    // processed block.
    p->setValueNotifyingHost(value);
}

// Writes a 440 Hz sine of amplitude 0.5, the same sample on every channel. phase counts samples
// already written, so consecutive calls continue the wave without a jump. For example, at 48000 Hz
// a second 512-frame block starts at sample 512.
void fillSine(juce::AudioBuffer<float>& buffer, double rate, long long& phase)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto v = static_cast<float>(0.5 * std::sin(2.0 * juce::MathConstants<double>::pi * 440.0
                                                         * static_cast<double>(phase + i) / rate));
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample(c, i, v);
    }
    phase += buffer.getNumSamples();
}

// Summary of one processed block, compared sample by sample with the unprocessed input.
struct BlockResult
{
    // Becomes false once any output sample is NaN or infinite, and stays false.
    bool finite = true;
    float maxDifference = 0.0f;     ///< largest |out - in| over the block
    float maxTailDifference = 0.0f; ///< the same from frame 4096 on
};

// Fills a stereo buffer with the running sine and copies it as the reference. It processes the
// buffer in place with an empty MIDI buffer and scans both channels. A zero-frame block leaves
// finite true and both differences at 0.
BlockResult runBlock(juce::AudioPluginInstance& plugin, int frames, double rate, long long& phase)
{
    juce::AudioBuffer<float> buffer(2, frames);
    fillSine(buffer, rate, phase);
    // The copy must be taken before processBlock, which overwrites buffer in place.
    juce::AudioBuffer<float> input(buffer);
    juce::MidiBuffer midi;
    plugin.processBlock(buffer, midi);

    BlockResult result;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
        {
            const float out = buffer.getSample(c, i);
            result.finite = result.finite && std::isfinite(out);
            // The absolute difference from the input measures how far the effect moves the signal;
            // with a dry gain of 1 and a wet gain of 0 it is exactly 0.
            const float difference = std::abs(out - input.getSample(c, i));
            result.maxDifference = std::max(result.maxDifference, difference);
            // Only blocks longer than 4096 frames reach here, so the tail figure shows that frames
            // after the first 4096 were processed as well.
            if (i >= 4096)
                result.maxTailDifference = std::max(result.maxTailDifference, difference);
        }
    return result;
}

using TestSupport::pluginStateOf;

/** A host state whose component part is payload, as a host would hand it back. */
juce::MemoryBlock hostStateWithComponent(const juce::MemoryBlock& payload)
{
    juce::XmlElement head("VST3PluginState");
    // The payload is stored as base64 text in an IComponent child of a VST3PluginState root, then
    // turned into the binary form that setStateInformation on the hosted instance reads.
    head.createNewChildElement("IComponent")->addTextElement(payload.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(head, result);
    return result;
}

// Normalised values of all host parameters in host order, so whole instances can be compared with
// one equality check.
std::vector<float> values(juce::AudioPluginInstance& plugin)
{
    std::vector<float> result;
    for (auto* p : plugin.getParameters())
        result.push_back(p->getValue());
    return result;
}

// The expected host order of the 15 parameters. Bypass is last, at index 14, which lets loops stop
// before it.
const char* const parameterOrder[] = { "InputGain",        "InputFilterFrequency", "InputFilterResonance",
                                       "InputFilterType",  "DelayTime",            "DelayLineCount",
                                       "DelayLinesOffset", "StereoWidth",          "Feedback",
                                       "ModulationRate",   "EqualDepths",          "ModulationDepthLeft",
                                       "ModulationDepthRight", "DryWet",           "Bypass" };
} // namespace

TEST(PluginHost, LoadsWithTheProductIdentity)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundlePath().getFullPathName());
    // The bundle holds exactly one plug-in type; the identity checks below read that one.
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types[0]->name, "TOLVEN Chorus");
    EXPECT_EQ(types[0]->manufacturerName, "TOLVEN");
    EXPECT_EQ(types[0]->version, "1.6.0");
    EXPECT_TRUE(types[0]->category.startsWith("Fx"));
    EXPECT_FALSE(types[0]->isInstrument);

    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getName(), "TOLVEN Chorus");
    EXPECT_FALSE(plugin->acceptsMidi());
    EXPECT_FALSE(plugin->producesMidi());
    // The host is told of no tail and no latency, so it neither keeps processing after the input
    // ends nor shifts the track.
    EXPECT_EQ(plugin->getTailLengthSeconds(), 0.0);
    EXPECT_EQ(plugin->getLatencySamples(), 0);
}

TEST(PluginHost, ParametersInOrderWithRangesStepsDefaultsAndTexts)
{
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    // Exactly 15 parameters, so the order check below can index parameterOrder safely.
    ASSERT_EQ(parameters.size(), 15);
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ(parameters[i]->getName(100), parameterOrder[i]) << i;

    struct Case
    {
        const char* name;
        const char* atMinimum;
        const char* atDefault;
        const char* atMaximum;
        int steps; ///< 0: continuous
        bool curved;
    };
    // Texts at normalised 0, at the default and at 1 (the range, through the host).
    const Case cases[] = {
        { "InputGain", "-30dB", "0dB", "12dB", 0, false },
        // 400 Hz on the host's 0.001 grid of the curved range reads back as 401 Hz.
        { "InputFilterFrequency", "20Hz", "401Hz", "20000Hz", 0, true },
        { "InputFilterResonance", "-24dB", "-3dB", "24dB", 0, false },
        { "InputFilterType", "Off", "Off", "On", 2, false },
        { "DelayTime", "1ms", "15ms", "30ms", 0, false },
        // The framework reports its integer parameters to VST3 hosts as continuous.
        { "DelayLineCount", "1", "4", "4", 0, false },
        { "DelayLinesOffset", "0.0", "1.0", "1.0", 0, false },
        { "StereoWidth", "0.0", "1.0", "1.0", 0, false },
        { "Feedback", ".00", ".00", ".98", 0, false },
        { "ModulationRate", "0.03Hz", "1.00Hz", "10.00Hz", 0, true },
        { "EqualDepths", "Off", "On", "On", 2, false },
        { "ModulationDepthLeft", "0%", "30%", "100%", 0, false },
        { "ModulationDepthRight", "0%", "30%", "100%", 0, false },
        { "DryWet", "0%", "50%", "100%", 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* p = parameterNamed(*plugin, c.name);
        ASSERT_NE(p, nullptr);
        // Each text comes from the hosted parameter itself, at normalised 0, at its default and at
        // 1, so the range and the formatting are both checked.
        EXPECT_EQ(p->getText(0.0f, 100), c.atMinimum);
        EXPECT_EQ(p->getText(p->getDefaultValue(), 100), c.atDefault);
        EXPECT_EQ(p->getText(1.0f, 100), c.atMaximum);
        // A fresh instance runs the default preset, not the parameters' defaults; the
        // host's default is the parameter's own.
        if (c.steps > 0)
            EXPECT_EQ(p->getNumSteps(), c.steps);
        else
            EXPECT_GT(p->getNumSteps(), 1000);

        if (c.curved)
        {
            // Curved parameters report normalised values on a 0.001 grid.
            for (float v : { p->getDefaultValue(), p->getValue() })
                EXPECT_NEAR(v * 1000.0f, std::round(v * 1000.0f), 1.0e-3f) << v;
        }
    }

    // Linear ranges: a plain value maps proportionally (DryWet 50% is 0.5).
    EXPECT_NEAR(parameterNamed(*plugin, "DryWet")->getDefaultValue(), 0.5f, 1.0e-6f);
    // InputGain runs linearly from -30 to 12 dB, a span of 42. Its default of 0 dB lies 30 above
    // the minimum, so it maps to 30/42, about 0.714.
    EXPECT_NEAR(parameterNamed(*plugin, "InputGain")->getDefaultValue(), 30.0f / 42.0f, 1.0e-6f);
}

TEST(PluginHost, BusLayouts)
{
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    // One main input and one main output bus, both stereo by default.
    EXPECT_EQ(plugin->getBusCount(true), 1);
    EXPECT_EQ(plugin->getBusCount(false), 1);
    EXPECT_EQ(plugin->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(plugin->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ(plugin->getMainBusNumOutputChannels(), 2);

    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input;
        Set output;
        bool accepted;
    };
    // Only matching mono or stereo pairs are accepted. Mixed widths and wider sets, such as
    // quadraphonic or 5.1, are refused.
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },   { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::mono(), false },    { Set::mono(), Set::stereo(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false }, { Set::create5point1(), Set::create5point1(), false },
    };
    // (Disabling a bus is a separate VST3 request that the framework's wrapper always
    // grants; the processor's own rule for a missing bus is tested in-process.)
    for (const auto& c : cases)
    {
        SCOPED_TRACE((c.input.getDescription() + " -> " + c.output.getDescription()).toStdString());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.input);
        layout.outputBuses.add(c.output);
        // The layout question is put to the hosted instance, so the answer passes through the
        // hosting layer as a host would see it.
        EXPECT_EQ(plugin->checkBusesLayoutSupported(layout), c.accepted);
    }
}

TEST(PluginHost, AudioThroughDefaultsIsAudibleAndFiniteAtEveryRate)
{
    // Each rate gets a fresh instance: 40 blocks of 512 frames give 20480 frames, about 0.46 s at
    // 44.1 kHz and about 0.11 s at 192 kHz.
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE(rate);
        auto plugin = loadPrepared(rate, 512);
        ASSERT_NE(plugin, nullptr);
        long long phase = 0;
        float largest = 0.0f;
        for (int block = 0; block < 40; ++block)
        {
            const auto result = runBlock(*plugin, 512, rate, phase);
            // ASSERT stops at the first block with a non-finite sample and names that block.
            ASSERT_TRUE(result.finite) << "block " << block;
            largest = std::max(largest, result.maxDifference);
        }
        // The chorus is audible: the output departs clearly from the input.
        EXPECT_GT(largest, 0.05f);
        // Resources are released before the instance is destroyed, in the order a host follows.
        plugin->releaseResources();
    }
}

TEST(PluginHost, DryWetZeroReturnsTheInput)
{
    const double rate = 48000.0;
    auto plugin = loadPlugin(rate, 512);
    ASSERT_NE(plugin, nullptr);
    // DryWet is set before prepareToPlay. The first 8 blocks (4096 frames, about 85 ms at 48 kHz)
    // outlast the 20 ms ramp of 960 frames.
    setNormalised(*plugin, "DryWet", 0.0f);
    plugin->prepareToPlay(rate, 512);
    long long phase = 0;
    for (int block = 0; block < 8; ++block) // the 20 ms ramp from the preset's 50 % runs out
        runBlock(*plugin, 512, rate, phase);
    for (int block = 0; block < 8; ++block)
    {
        const auto result = runBlock(*plugin, 512, rate, phase);
        EXPECT_TRUE(result.finite);
        EXPECT_EQ(result.maxDifference, 0.0f) << "block " << block; // exact: dry gain 1, wet gain 0
    }
}

TEST(PluginHost, BlocksOfAnyLengthAreProcessedWhole)
{
    const double rate = 44100.0;
    // Prepared for blocks of up to 10000 frames, the largest size used below.
    auto plugin = loadPrepared(rate, 10000);
    ASSERT_NE(plugin, nullptr);
    long long phase = 0;
    // One unbroken stream mixes single frames, empty blocks and blocks of the prepared maximum;
    // phase carries across all of them.
    for (int frames : { 1, 64, 512, 0, 4096, 10000, 10000, 0, 1, 64 })
    {
        SCOPED_TRACE(frames);
        const auto result = runBlock(*plugin, frames, rate, phase);
        EXPECT_TRUE(result.finite);
        if (frames == 10000)
        {
            EXPECT_GT(result.maxTailDifference, 0.05f); // the frames after 4096 are processed too
        }
    }
}

TEST(PluginHost, StateRoundTripIntoASecondInstance)
{
    auto first = loadPrepared();
    ASSERT_NE(first, nullptr);

    // The state read through pluginStateOf should carry the root tag Parameters, the preset name
    // and a false modified flag. The default of true passed to getBoolAttribute makes a missing
    // flag fail the check.
    auto state = pluginStateOf(*first);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->hasTagName("Parameters"));
    EXPECT_EQ(state->getStringAttribute("PresetName"), "RAINBOW");
    EXPECT_FALSE(state->getBoolAttribute("HasPresetBeenModified", true));

    juce::MemoryBlock saved;
    first->getStateInformation(saved);
    auto second = loadPlugin();
    ASSERT_NE(second, nullptr);
    // Moving DryWet first means the equality check below proves the restore overwrote it.
    setNormalised(*second, "DryWet", 0.1f); // something to overwrite
    second->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(values(*second), values(*first));
    auto restored = pluginStateOf(*second);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getStringAttribute("PresetName"), "RAINBOW");
    EXPECT_FALSE(restored->getBoolAttribute("HasPresetBeenModified", true));

    // After a change the state says modified, and so does the restored instance.
    setNormalised(*first, "DelayTime", 0.25f);
    long long phase = 0;
    // The change reaches the processor only with a processed block, and only then is the preset
    // marked as modified.
    runBlock(*first, 64, 48000.0, phase); // delivers the change to the processor
    auto changed = pluginStateOf(*first);
    ASSERT_NE(changed, nullptr);
    EXPECT_TRUE(changed->getBoolAttribute("HasPresetBeenModified", false));

    first->getStateInformation(saved);
    auto third = loadPlugin();
    ASSERT_NE(third, nullptr);
    third->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(values(*third), values(*first));
    // The normalised 0.25 comes back within 1e-6 after the save and restore.
    EXPECT_NEAR(parameterNamed(*third, "DelayTime")->getValue(), 0.25f, 1.0e-6f);
    auto restoredChanged = pluginStateOf(*third);
    ASSERT_NE(restoredChanged, nullptr);
    EXPECT_TRUE(restoredChanged->getBoolAttribute("HasPresetBeenModified", false));
    EXPECT_EQ(restoredChanged->getStringAttribute("PresetName"), "RAINBOW");
}

// A host sets every parameter between the values it takes (a switch at 0.113 is off), or just
// beside its own, then restores the state it saved: every parameter reads the saved value again.
TEST(PluginHost, EveryParameterReadsTheRestoredStateWhereverTheHostLeftIt)
{
    auto plugin = loadPrepared();
    ASSERT_NE(plugin, nullptr);
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);
    const auto expected = values(*plugin);

    // Two moves: 0.113, far enough to land between a switch's positions, and 0.0004, just beside
    // the current value.
    for (float amount : { 0.113f, 0.0004f })
    {
        SCOPED_TRACE(amount);
        for (const char* name : parameterOrder)
        {
            // Bypass is left where it is; only the 14 parameters before it are moved.
            if (juce::String(name) == "Bypass")
                continue;
            const float value = parameterNamed(*plugin, name)->getValue();
            // Each value moves toward the middle so that it stays within 0 to 1. For example, 1.0
            // becomes 0.887, and 0.2 becomes 0.313.
            setNormalised(*plugin, name, value < 0.5f ? value + amount : value - amount);
        }
        long long phase = 0;
        runBlock(*plugin, 64, 48000.0, phase); // the processor takes the values too
        plugin->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        const auto restored = values(*plugin);
        // Exact equality: the restore must give back the very normalised values saved, not merely
        // nearby ones.
        for (size_t i = 0; i < restored.size(); ++i)
            EXPECT_EQ(restored[i], expected[i]) << parameterOrder[i];
    }
}

TEST(PluginHost, BrokenStatesChangeNothing)
{
    auto plugin = loadPrepared();
    ASSERT_NE(plugin, nullptr);
    const auto before = values(*plugin);

    // The fixed seed of 7 gives the same 4000 bytes on every run.
    std::mt19937 random(7);
    juce::MemoryBlock garbage(4000);
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = static_cast<char>(random());

    juce::MemoryBlock otherRoot;
    juce::AudioProcessor::copyXmlToBinary(juce::XmlElement("Preset"), otherRoot);

    juce::MemoryBlock truncated;
    juce::AudioProcessor::copyXmlToBinary(*pluginStateOf(*plugin), truncated);
    // Cutting the serialised state to half its size ends the data partway through.
    truncated.setSize(truncated.getSize() / 2);

    struct Case
    {
        const char* what;
        juce::MemoryBlock component;
    };
    const Case cases[] = {
        { "garbage", garbage },
        { "empty", juce::MemoryBlock() },
        { "another root", otherRoot },
        { "truncated", truncated },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto blob = hostStateWithComponent(c.component);
        // Each broken component goes in wrapped as a host state, followed by the raw garbage as a
        // whole host state. Neither may change any value.
        plugin->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
        plugin->setStateInformation(garbage.getData(), static_cast<int>(garbage.getSize()));
        EXPECT_EQ(values(*plugin), before);
        long long phase = 0;
        // The instance must still produce finite audio after every rejected state.
        EXPECT_TRUE(runBlock(*plugin, 512, 48000.0, phase).finite);
    }
}

TEST(PluginHost, NonFiniteStateValuesReadAsDefaults)
{
    auto plugin = loadPrepared();
    ASSERT_NE(plugin, nullptr);

    auto state = pluginStateOf(*plugin);
    ASSERT_NE(state, nullptr);
    const std::map<juce::String, juce::String> poisoned = { { "DelayTime", "nan" },
                                                            { "Feedback", "inf" },
                                                            { "DryWet", "-inf" },
                                                            { "ModulationRate", "1e999" } };
    // Only children whose id names a poisoned parameter get their value text replaced; the rest of
    // the state stays valid.
    for (auto* child : state->getChildIterator())
    {
        const auto it = poisoned.find(child->getStringAttribute("id"));
        if (it != poisoned.end())
            child->setAttribute("value", it->second);
    }
    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary(*state, component);
    const auto blob = hostStateWithComponent(component);
    plugin->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));

    long long phase = 0;
    for (int block = 0; block < 10; ++block)
        ASSERT_TRUE(runBlock(*plugin, 512, 48000.0, phase).finite);
    for (const auto& [name, text] : poisoned)
    {
        SCOPED_TRACE(name);
        auto* p = parameterNamed(*plugin, name);
        // Each non-finite stored value reads back as that parameter's default.
        EXPECT_NEAR(p->getValue(), p->getDefaultValue(), 1.0e-6f);
    }
}

TEST(PluginHost, ANonFiniteHostValueKeepsTheAudioFinite)
{
    // A host may pass NaN or an infinity through its automation; each parameter on its own,
    // then all of them at once.
    for (const float bad : { std::nanf(""), std::numeric_limits<float>::infinity() })
    {
        // Indices 0 to 13 poison one parameter each, and 14 poisons all 14 at once; Bypass, at
        // index 14 of the order, is never given the bad value.
        for (int which = 0; which <= 14; ++which)
        {
            SCOPED_TRACE(testing::Message() << bad << " into " << (which < 14 ? parameterOrder[which] : "all"));
            // A fresh instance for each case keeps one case's bad value from carrying into the
            // next.
            auto plugin = loadPrepared();
            ASSERT_NE(plugin, nullptr);
            long long phase = 0;
            // One clean block first, so the bad value arrives in the middle of a running stream.
            runBlock(*plugin, 512, 48000.0, phase);
            for (int i = 0; i < 14; ++i)
                if (which == 14 || which == i)
                    parameterNamed(*plugin, parameterOrder[i])->setValueNotifyingHost(bad);
            for (int block = 0; block < 20; ++block)
                ASSERT_TRUE(runBlock(*plugin, 512, 48000.0, phase).finite) << "block " << block;
        }
    }
}

TEST(PluginHost, InstancesComeAndGoOneAfterAnother)
{
    // Six instances are created and destroyed one after another. The odd ones are prepared and
    // process a block; the even ones are destroyed unprepared.
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        auto plugin = loadPlugin();
        ASSERT_NE(plugin, nullptr);
        if (i % 2 == 1)
        {
            plugin->prepareToPlay(48000.0, 256);
            long long phase = 0;
            EXPECT_TRUE(runBlock(*plugin, 256, 48000.0, phase).finite);
        }
    }
}
