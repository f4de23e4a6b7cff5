// ChorusDSPKernel::process at 48 kHz stereo with the default parameters (4 lines), reported
// as nanoseconds per stereo frame ("ns_per_frame").
#include "dsp/kernel/BufferList.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"
#include "product/ChorusDSPKernel.h"
#include "product/ChorusParameterList.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
using Id = ChorusParameterList::Id;

void processChorus(benchmark::State& state, bool ramping)
{
    const auto frames = static_cast<unsigned long>(state.range(0));
    ChorusDSPKernel kernel;
    kernel.init(2, 48000.0);
    kernel.setup();

    std::vector<float> left(frames), right(frames);
    std::uint32_t seed = 1;
    for (unsigned long i = 0; i < frames; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        left[i] = static_cast<float>(static_cast<std::int32_t>(seed)) * 2.3e-10f;
        right[i] = -left[i];
    }
    BufferList buffers;
    buffers.channels[0] = left.data();
    buffers.channels[1] = right.data();
    std::vector<BufferList*> lists { &buffers };
    kernel.setBuffers(lists, lists);

    // Each rampable parameter gets a new goal before every block, so every block ramps.
    const unsigned long rampable[] = { Id::DryWet,        Id::InputGain,   Id::InputFilterResonance,
                                       Id::InputFilterFrequency, Id::DelayTime, Id::DelayLinesOffset,
                                       Id::StereoWidth,   Id::Feedback,    Id::ModulationRate,
                                       Id::ModulationDepthLeft,  Id::ModulationDepthRight };
    bool up = false;
    for (auto _ : state)
    {
        if (ramping)
        {
            up = !up;
            ParameterList& list = *kernel.getParameters();
            for (unsigned long id : rampable)
            {
                const Parameter* parameter = list.getDSPParameter(static_cast<int>(id));
                const float span = parameter->max - parameter->min;
                kernel.setParameter(id, parameter->min + span * (up ? 0.7f : 0.3f));
            }
        }
        kernel.process(frames, 0, 0);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    const double totalFrames = static_cast<double>(state.iterations()) * static_cast<double>(frames);
    state.counters["ns_per_frame"] = benchmark::Counter(totalFrames, benchmark::Counter::kIsRate
                                                                          | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<int64_t>(totalFrames));
}

void staticParameters(benchmark::State& state)
{
    processChorus(state, false);
}

void rampingParameters(benchmark::State& state)
{
    processChorus(state, true);
}
} // namespace

BENCHMARK(staticParameters)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(rampingParameters)->Arg(64)->Arg(512)->Arg(4096);
