// The chorus side by side with JUCE's own juce::dsp::Chorus<float> in one run, reported as
// nanoseconds per stereo frame ("ns_per_frame") at 48 kHz:
//   kernel/static, kernel/ramping   ChorusDSPKernel::process at its defaults (4 lines)
//   juceChorus                      juce::dsp::Chorus<float> at its defaults (2 voices)
//   plugin/static, plugin/ramping   the whole plug-in through processBlock
//   kernel/.../avx2, .../portable   the kernel cases through the narrower copies of its line
//                                   loop that this processor can also run (for information)
// Absolute times on a shared machine move a lot; the ratios printed at the end compare
// medians of the same run (repetitions interleaved at random, so a slow spell of the machine
// hits every case alike). Every case processes the same input, copied into its working buffer
// before each block.
#include "dsp/kernel/BufferList.h"
#include "dsp/parameters/Parameter.h"
#include "dsp/parameters/ParameterList.h"
#include "product/ChorusDSPKernel.h"
#include "product/ChorusLinePaths.h"
#include "product/ChorusParameterList.h"
#include "product/ChorusProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
using Id = ChorusParameterList::Id;

constexpr double sampleRate = 48000.0;
constexpr unsigned long inputFrames = 48000;

/** One second of noise per channel (-0.5..0.5, the right channel the left's negative); block
    k of a case reads frames k x n onwards, cycling. */
struct Input
{
    Input() : left(inputFrames), right(inputFrames)
    {
        std::uint32_t seed = 1;
        for (unsigned long i = 0; i < inputFrames; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            left[i] = static_cast<float>(static_cast<std::int32_t>(seed)) * 2.3283064e-10f;
            right[i] = -left[i];
        }
    }

    /** Copies the next n frames into l and r. */
    void next(float* l, float* r, unsigned long n)
    {
        if (position + n > inputFrames)
            position = 0;
        std::copy_n(left.data() + position, n, l);
        std::copy_n(right.data() + position, n, r);
        position += n;
    }

    std::vector<float> left, right;
    unsigned long position = 0;
};

void reportPerFrame(benchmark::State& state, unsigned long frames)
{
    const double totalFrames = static_cast<double>(state.iterations()) * static_cast<double>(frames);
    state.counters["ns_per_frame"] =
        benchmark::Counter(totalFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<int64_t>(totalFrames));
}

// The rampable parameters: in the ramping cases each gets a new goal before every block, so
// every block ramps all of them.
const unsigned long rampable[] = { Id::DryWet,         Id::InputGain,           Id::InputFilterResonance,
                                   Id::InputFilterFrequency, Id::DelayTime,     Id::DelayLinesOffset,
                                   Id::StereoWidth,    Id::Feedback,            Id::ModulationRate,
                                   Id::ModulationDepthLeft,  Id::ModulationDepthRight };

void kernelCase(benchmark::State& state, bool ramping)
{
    const auto frames = static_cast<unsigned long>(state.range(0));
    ChorusDSPKernel kernel;
    kernel.init(2, sampleRate);
    kernel.setup();

    Input input;
    std::vector<float> left(frames), right(frames);
    BufferList buffers;
    buffers.channels[0] = left.data();
    buffers.channels[1] = right.data();
    std::vector<BufferList*> lists { &buffers };
    kernel.setBuffers(lists, lists);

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
        input.next(left.data(), right.data(), frames);
        kernel.process(frames, 0, 0);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

void kernelStatic(benchmark::State& state)
{
    kernelCase(state, false);
}

void kernelRamping(benchmark::State& state)
{
    kernelCase(state, true);
}

/** The kernel cases through a narrower copy of the line loop than the loader chose, to see
    what a processor without the wider instructions gets (for information). */
void kernelOnPath(benchmark::State& state, bool ramping, ChorusLinePaths::Path path)
{
    const ChorusLinePaths::Path chosen = ChorusLinePaths::current();
    ChorusLinePaths::use(path);
    kernelCase(state, ramping);
    ChorusLinePaths::use(chosen);
}

void juceChorus(benchmark::State& state)
{
    const auto frames = static_cast<unsigned long>(state.range(0));
    juce::dsp::Chorus<float> chorus;
    chorus.prepare({ sampleRate, static_cast<juce::uint32>(frames), 2 });

    Input input;
    juce::AudioBuffer<float> buffer(2, static_cast<int>(frames));
    for (auto _ : state)
    {
        input.next(buffer.getWritePointer(0), buffer.getWritePointer(1), frames);
        juce::dsp::AudioBlock<float> block(buffer);
        chorus.process(juce::dsp::ProcessContextReplacing<float>(block));
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        benchmark::DoNotOptimize(buffer.getReadPointer(1));
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

void pluginCase(benchmark::State& state, bool ramping)
{
    const auto frames = static_cast<unsigned long>(state.range(0));
    std::unique_ptr<juce::AudioProcessor> plugin(createPluginFilter());
    plugin->setPlayConfigDetails(2, 2, sampleRate, static_cast<int>(frames));
    plugin->prepareToPlay(sampleRate, static_cast<int>(frames));

    // The plug-in starts with its factory preset; the kernel cases run at the defaults.
    const auto& hostParameters = plugin->getParameters();
    for (auto* parameter : hostParameters)
        parameter->setValueNotifyingHost(parameter->getDefaultValue());

    Input input;
    juce::AudioBuffer<float> buffer(2, static_cast<int>(frames));
    juce::MidiBuffer midi;

    // The host parameters of the rampable kernel parameters, with the host values of the two
    // goals the kernel cases ramp between, so that both run the same kernel work.
    struct Moving
    {
        juce::AudioProcessorParameter* parameter;
        float low;
        float high;
    };
    std::vector<Moving> moving;
    ChorusParameterList table;
    if (ramping)
        for (unsigned long id : rampable)
        {
            const Parameter* dsp = table.getDSPParameter(static_cast<int>(id));
            for (auto* parameter : hostParameters)
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
                    if (ranged->paramID.toStdString() == dsp->name)
                        moving.push_back({ parameter, ranged->convertTo0to1(dsp->min + (dsp->max - dsp->min) * 0.3f),
                                           ranged->convertTo0to1(dsp->min + (dsp->max - dsp->min) * 0.7f) });
        }

    bool up = false;
    for (auto _ : state)
    {
        if (ramping)
        {
            up = !up;
            for (const Moving& m : moving)
                m.parameter->setValueNotifyingHost(up ? m.high : m.low);
        }
        input.next(buffer.getWritePointer(0), buffer.getWritePointer(1), frames);
        plugin->processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        benchmark::DoNotOptimize(buffer.getReadPointer(1));
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

void pluginStatic(benchmark::State& state)
{
    pluginCase(state, false);
}

void pluginRamping(benchmark::State& state)
{
    pluginCase(state, true);
}

/** The console report, plus the median ns_per_frame of every case for the ratios. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const auto counter = run.counters.find("ns_per_frame");
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && counter != run.counters.end())
                medians[run.run_name.str()] = counter->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        std::printf("\nRatios of median ns per stereo frame in this run:\n");
        ratio("kernel/static/512", "juceChorus/512", 0.7);
        ratio("kernel/ramping/512", "juceChorus/512", 1.0);
        ratio("plugin/static/512", "kernel/static/512", 1.15);
        // The hand-off included: eleven host parameters set before every block pass through
        // JUCE's parameter notifications (listener locks, value conversions) on their way in.
        ratio("plugin/ramping/512", "kernel/ramping/512", 1.15);
        for (const std::string& name : narrowerCopies)
            ratio(name, "juceChorus/512", 0.0);
    }

    /** Cases of the narrower copies of the line loop, reported for information. */
    std::vector<std::string> narrowerCopies;

private:
    void ratio(const std::string& measured, const std::string& reference, double target) const
    {
        const auto a = medians.find(measured);
        const auto b = medians.find(reference);
        if (a == medians.end() || b == medians.end() || b->second <= 0.0)
            return;
        // The counter holds seconds per frame.
        const double r = a->second / b->second;
        std::printf("  %-27s / %-17s = %.3f  (%.2f ns / %.2f ns", measured.c_str(), reference.c_str(), r,
                    a->second * 1e9, b->second * 1e9);
        if (target > 0.0)
            std::printf("; target at most %.2f: %s)\n", target, r <= target ? "met" : "NOT met");
        else
            std::printf("; for information)\n");
    }

    std::map<std::string, double> medians;
};

/** HOME and XDG_CONFIG_HOME in a fresh temporary folder for the run: the plug-in reads its
    user presets and settings there, never from the real user's folders. */
class TemporaryHome
{
public:
    TemporaryHome()
    {
        char pattern[] = "/tmp/tolven-benchmark-home-XXXXXX";
        if (const char* made = mkdtemp(pattern))
        {
            root = made;
            setenv("HOME", root.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (root + "/.config").c_str(), 1);
        }
    }

    ~TemporaryHome()
    {
        if (!root.empty())
            juce::File(root).deleteRecursively();
    }

    bool isReady() const { return !root.empty(); }

private:
    std::string root;
};
} // namespace

BENCHMARK(kernelStatic)->Name("kernel/static")->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(kernelRamping)->Name("kernel/ramping")->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(juceChorus)->Name("juceChorus")->Arg(512);
BENCHMARK(pluginStatic)->Name("plugin/static")->Arg(512);
BENCHMARK(pluginRamping)->Name("plugin/ramping")->Arg(512);

int main(int argc, char** argv)
{
    const TemporaryHome home;
    if (!home.isReady())
    {
        std::fprintf(stderr, "No temporary home folder could be made.\n");
        return 1;
    }
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // Many short repetitions interleaved at random, unless the command line says otherwise
    // (later arguments win): a busy spell of the machine then falls on every case alike.
    std::vector<char*> arguments { argv[0] };
    std::string repetitions = "--benchmark_repetitions=30";
    std::string minimumTime = "--benchmark_min_time=0.05";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.end(), { repetitions.data(), minimumTime.data(), interleaving.data(), aggregates.data() });
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    std::vector<std::string> narrowerCopies;
    for (ChorusLinePaths::Path path : ChorusLinePaths::available())
    {
        if (path == ChorusLinePaths::current())
            continue;
        for (bool ramping : { false, true })
        {
            const std::string name = std::string(ramping ? "kernel/ramping/" : "kernel/static/") + ChorusLinePaths::name(path);
            benchmark::RegisterBenchmark(name.c_str(), kernelOnPath, ramping, path)->Arg(512);
            narrowerCopies.push_back(name + "/512");
        }
    }
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;

    // A reporter of one's own does not read --benchmark_color: colour only on a terminal,
    // and never when the command line turns it off.
    bool colour = isatty(STDOUT_FILENO) != 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument.rfind("--benchmark_color=", 0) == 0)
        {
            const std::string value = argument.substr(std::strlen("--benchmark_color="));
            colour = value == "auto" ? isatty(STDOUT_FILENO) != 0
                                     : (value == "true" || value == "yes" || value == "1");
        }
    }
    RatioReporter reporter(colour ? benchmark::ConsoleReporter::OO_ColorTabular
                                  : benchmark::ConsoleReporter::OO_Tabular);
    reporter.narrowerCopies = narrowerCopies;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
