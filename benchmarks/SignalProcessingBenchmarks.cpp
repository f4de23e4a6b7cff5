/*
 * Times SignalProcessing's sin, tanh, exp and pow against loops that call the matching standard
 * library function once per element, each registered at 512 and 4096 values. Every case draws its
 * inputs once before timing, from a generator with a fixed seed, so each vector case and its
 * library twin read identical values over an identical range. The measure template runs one pass
 * per iteration and turns the iteration count into a per-value time.
 */
#include <benchmark/benchmark.h>

#include "dsp/maths/SignalProcessing.h"

#include <cmath>
#include <random>
#include <vector>

// Time per value of the transcendental functions the chorus runs every frame, at
// the engine's usual and largest block sizes, next to plain C library loops.
// Reported as "per_value" (the time of one call divided by the block length).

namespace
{
// The generator is seeded anew on each call, so equal arguments always give equal vectors; that is
// what keeps the paired cases comparable.
std::vector<float> values(std::size_t n, float lo, float hi)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(lo, hi);
    std::vector<float> v(n);
    for (auto& x : v)
        x = dist(rng);
    return v;
}

/** Times body (one pass over n values into out) and reports the time per value. */
template <typename Body>
void measure(benchmark::State& state, std::size_t n, std::vector<float>& out, Body body)
{
    for (auto _ : state)
    {
        body();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // kIsIterationInvariantRate multiplies n by the iteration count and divides by the elapsed
    // time; kInvert then turns values per second into seconds per value, so 512 values in 1.28 us
    // show as 2.5n.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
    // Seconds per value, printed with an SI prefix ("2.5n" is 2.5 ns).
    state.counters["per_value"] = benchmark::Counter(static_cast<double>(n),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

template <void (*Op)(const float*, float*, unsigned long)>
void vectorUnary(benchmark::State& state, float lo, float hi)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto in = values(n, lo, hi);
    std::vector<float> out(n);
    measure(state, n, out, [&] { Op(in.data(), out.data(), n); });
}

template <float (*Op)(float)>
void libraryUnary(benchmark::State& state, float lo, float hi)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto in = values(n, lo, hi);
    std::vector<float> out(n);
    measure(state, n, out, [&] {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = Op(in[i]);
    });
}

// Plain float(float) functions give the template a single function address to take, which the
// overloaded std functions do not offer.
float librarySin(float x) { return std::sin(x); }
float libraryTanh(float x) { return std::tanh(x); }
float libraryExp(float x) { return std::exp(x); }

void vectorPow(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto base = values(n, 0.0f, 4.0f);
    const auto exponent = values(n, -3.0f, 3.0f);
    std::vector<float> out(n);
    measure(state, n, out, [&] { SignalProcessing::pow(out.data(), exponent.data(), base.data(), n); });
}

void libraryPow(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto base = values(n, 0.0f, 4.0f);
    const auto exponent = values(n, -3.0f, 3.0f);
    std::vector<float> out(n);
    measure(state, n, out, [&] {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = std::pow(base[i], exponent[i]);
    });
}

// Each vector case and its library loop share one input range; for example, tanh and std_tanh both
// read -4..4.
void vectorSin(benchmark::State& s) { vectorUnary<SignalProcessing::sin>(s, -3.2f, 3.2f); }
void librarySinLoop(benchmark::State& s) { libraryUnary<librarySin>(s, -3.2f, 3.2f); }
void vectorTanh(benchmark::State& s) { vectorUnary<SignalProcessing::tanh>(s, -4.0f, 4.0f); }
void libraryTanhLoop(benchmark::State& s) { libraryUnary<libraryTanh>(s, -4.0f, 4.0f); }
void vectorExp(benchmark::State& s) { vectorUnary<SignalProcessing::exp>(s, -10.0f, 10.0f); }
void libraryExpLoop(benchmark::State& s) { libraryUnary<libraryExp>(s, -10.0f, 10.0f); }
} // namespace

BENCHMARK(vectorSin)->Name("sin")->Arg(512)->Arg(4096);
BENCHMARK(librarySinLoop)->Name("std_sin")->Arg(512)->Arg(4096);
BENCHMARK(vectorTanh)->Name("tanh")->Arg(512)->Arg(4096);
BENCHMARK(libraryTanhLoop)->Name("std_tanh")->Arg(512)->Arg(4096);
BENCHMARK(vectorExp)->Name("exp")->Arg(512)->Arg(4096);
BENCHMARK(libraryExpLoop)->Name("std_exp")->Arg(512)->Arg(4096);
BENCHMARK(vectorPow)->Name("pow")->Arg(512)->Arg(4096);
BENCHMARK(libraryPow)->Name("std_pow")->Arg(512)->Arg(4096);
