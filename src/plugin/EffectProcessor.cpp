/*
 * Runs an effect kernel in place on the host's buffer. The constructor creates one pointer list
 * per input bus and one per output bus, and the destructor deletes them, so process() only
 * rewrites pointers. For each chunk, process() points every list at that chunk's frames, hands all
 * the lists to the kernel and then calls the kernel once per output bus.
 */
#include "plugin/EffectProcessor.h"

#include "dsp/kernel/BufferList.h"
#include "dsp/kernel/FilterDSPKernel.h"

EffectProcessor::EffectProcessor(FilterDSPKernel* kernelIn, std::string productIdIn, PresetManager* presetManagerIn,
                                 const juce::AudioProcessor::BusesProperties& buses)
    : MidiProcessor(kernelIn, std::move(productIdIn), presetManagerIn, buses), filterKernel(kernelIn)
{
    for (int i = 0; i < getBusCount(true); ++i)
        inputBuffers.push_back(new BufferList());
    for (int i = 0; i < getBusCount(false); ++i)
        outputBuffers.push_back(new BufferList());
}

EffectProcessor::~EffectProcessor()
{
    for (auto* list : inputBuffers)
        delete list;
    for (auto* list : outputBuffers)
        delete list;
}

void EffectProcessor::process(juce::AudioBuffer<float>& buffer, unsigned long frames, unsigned long offset)
{
    const int start = static_cast<int>(offset);
    const int length = static_cast<int>(frames);
    // Uses the smaller of the host's current bus count and the number of lists made at
    // construction, so a bus added later never indexes past the vectors.
    const int inputBuses = std::min(getBusCount(true), static_cast<int>(inputBuffers.size()));
    const int outputBuses = std::min(getBusCount(false), static_cast<int>(outputBuffers.size()));

    const int mainInputChannels = inputBuses > 0 ? getChannelCountOfBus(true, 0) : 0;
    const int mainOutputChannels = outputBuses > 0 ? getChannelCountOfBus(false, 0) : 0;

    // Output channels without an input counterpart carry nothing of the host's input.
    if (outputBuses > 0)
    {
        auto mainOutput = getBusBuffer(buffer, false, 0);
        // Clearing starts at the main input's channel count. With a mono input and a stereo
        // output, channel 1 is cleared, because in-place processing has no input to leave there.
        for (int channel = mainInputChannels; channel < mainOutput.getNumChannels(); ++channel)
            mainOutput.clear(channel, start, length);
    }

    for (int bus = 0; bus < inputBuses; ++bus)
    {
        auto busBuffer = getBusBuffer(buffer, true, bus);
        auto& list = *inputBuffers[static_cast<size_t>(bus)];
        // Slots beyond the bus's channels are set to nullptr rather than left pointing at an
        // earlier chunk's channels.
        for (size_t channel = 0; channel < BufferList::maxChannels; ++channel)
            list[channel] = static_cast<int>(channel) < busBuffer.getNumChannels()
                                ? busBuffer.getWritePointer(static_cast<int>(channel)) + start
                                : nullptr;
    }

    for (int bus = 0; bus < outputBuses; ++bus)
    {
        auto busBuffer = getBusBuffer(buffer, false, bus);
        auto& list = *outputBuffers[static_cast<size_t>(bus)];
        for (size_t channel = 0; channel < BufferList::maxChannels; ++channel)
        {
            const int index = static_cast<int>(channel);
            // Output channels are also capped at the main output bus's channel count, so no output
            // bus exposes more channels than bus 0.
            list[channel] = index < mainOutputChannels && index < busBuffer.getNumChannels()
                                ? busBuffer.getWritePointer(index) + start
                                : nullptr;
        }
    }

    // Every list is handed over before the first process call, so each bus's call sees this
    // chunk's pointers.
    filterKernel->setBuffers(inputBuffers, outputBuffers);

    for (int bus = 0; bus < outputBuses; ++bus)
        filterKernel->process(frames, 0, bus);
}
