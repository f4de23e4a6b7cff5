#include "dsp/maths/AccelerateBiquadState.h"
#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/blocks/BiquadFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
BiquadCoefficients coefficientsFor(BiquadFilterType type, float frequency, float resonance, float gain,
                                   float rate = 48000.0f)
{
    BiquadCoefficients c;
    c.sampleRate = rate;
    c.calculateParams(frequency, resonance, gain, type);
    return c;
}

TEST(BiquadCoefficients, LowPassAtAQuarterOfTheRate)
{
    const BiquadCoefficients c = coefficientsFor(BiquadFilterType::LowPass, 12000.0f, 0.0f, 0.0f);
    EXPECT_NEAR(c.b0, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(c.b1, 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(c.b2, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(c.a1, 0.0f, 1e-6f);
    EXPECT_NEAR(c.a2, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(c.magnitudeForFrequency(0.0), 1.0, 1e-6);
    EXPECT_NEAR(c.magnitudeForFrequency(0.5), 1.0, 1e-6);
}

// The eight responses against what their formulas promise: unity or rejection at the ends,
// Q, V or 1/V at the corner, flat all-pass and 0 dB shelves.
TEST(BiquadCoefficients, MagnitudesOfTheEightTypes)
{
    const double corner = 1000.0 / 24000.0;
    const double v6 = std::pow(10.0, 6.0 / 20.0);
    const double q6 = v6; // resonance 6 dB
    struct Case
    {
        const char* name;
        BiquadFilterType type;
        float resonance;
        float gain;
        double x;
        double magnitude;
    };
    const Case cases[] = {
        { "low-pass dc", BiquadFilterType::LowPass, 0.0f, 0.0f, 0.0, 1.0 },
        { "low-pass corner Q", BiquadFilterType::LowPass, 6.0f, 0.0f, corner, q6 },
        { "low-pass nyquist", BiquadFilterType::LowPass, 0.0f, 0.0f, 1.0, 0.0 },
        { "high-pass dc", BiquadFilterType::HighPass, 0.0f, 0.0f, 0.0, 0.0 },
        { "high-pass corner Q", BiquadFilterType::HighPass, 6.0f, 0.0f, corner, q6 },
        { "high-pass nyquist", BiquadFilterType::HighPass, 0.0f, 0.0f, 1.0, 1.0 },
        { "band-pass corner", BiquadFilterType::BandPass, 6.0f, 0.0f, corner, 1.0 },
        { "band-pass dc", BiquadFilterType::BandPass, 6.0f, 0.0f, 0.0, 0.0 },
        { "notch corner", BiquadFilterType::Notch, 0.0f, 0.0f, corner, 0.0 },
        { "notch dc", BiquadFilterType::Notch, 0.0f, 0.0f, 0.0, 1.0 },
        { "peak boost corner", BiquadFilterType::Peak, 0.0f, 6.0f, corner, v6 },
        { "peak cut corner", BiquadFilterType::Peak, 0.0f, -6.0f, corner, 1.0 / v6 },
        { "peak dc", BiquadFilterType::Peak, 0.0f, 6.0f, 0.0, 1.0 },
        { "low shelf boost dc", BiquadFilterType::LowShelf, 6.0f, 0.0f, 0.0, v6 },
        { "low shelf boost nyquist", BiquadFilterType::LowShelf, 6.0f, 0.0f, 1.0, 1.0 },
        { "low shelf cut dc", BiquadFilterType::LowShelf, -6.0f, 0.0f, 0.0, 1.0 / v6 },
        { "low shelf flat", BiquadFilterType::LowShelf, 0.0f, 0.0f, corner, 1.0 },
        { "high shelf boost nyquist", BiquadFilterType::HighShelf, 6.0f, 0.0f, 1.0, v6 },
        { "high shelf cut nyquist", BiquadFilterType::HighShelf, -6.0f, 0.0f, 1.0, 1.0 / v6 },
        { "high shelf dc", BiquadFilterType::HighShelf, 6.0f, 0.0f, 0.0, 1.0 },
        { "all-pass corner", BiquadFilterType::AllPass, 6.0f, 0.0f, corner, 1.0 },
        { "all-pass elsewhere", BiquadFilterType::AllPass, 6.0f, 0.0f, 0.3, 1.0 },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const BiquadCoefficients c = coefficientsFor(test.type, 1000.0f, test.resonance, test.gain);
        EXPECT_NEAR(c.magnitudeForFrequency(test.x), test.magnitude, 1e-4 * std::max(1.0, test.magnitude));
    }
}

TEST(BiquadCoefficients, AnUnknownTypeLeavesTheCoefficients)
{
    BiquadCoefficients c = coefficientsFor(BiquadFilterType::LowPass, 500.0f, 0.0f, 0.0f);
    const BiquadCoefficients before = c;
    c.calculateParams(800.0f, 3.0f, 0.0f, static_cast<BiquadFilterType>(9));
    EXPECT_EQ(c.b0, before.b0);
    EXPECT_EQ(c.a1, before.a1);
    EXPECT_EQ(c.a2, before.a2);
}

TEST(AccelerateBiquadState, BadHistoryValuesAreFlushed)
{
    AccelerateBiquadState state;
    state.setHistory(1e-20f, 1e20f, std::numeric_limits<float>::quiet_NaN(), 0.5f);
    state.clearBadStateValue();
    EXPECT_EQ(state.getInput1(), 0.0f);
    EXPECT_EQ(state.getInput2(), 0.0f);
    EXPECT_EQ(state.getOutput1(), 0.0f);
    EXPECT_EQ(state.getOutput2(), 0.5f);
}

struct FilterRig
{
    FilterRig(BiquadFilterType type) : filter(type, 1, 1) { filter.init(2, 48000.0); }

    std::vector<float> run(std::vector<float> signal, unsigned long channel = 0)
    {
        filter.processFilter(signal.data(), signal.size(), channel, 1000.0f, 0.0f, 0.0f);
        return signal;
    }

    BiquadFilter filter;
};

TEST(BiquadFilter, HighPassRejectsAConstant)
{
    FilterRig rig(BiquadFilterType::HighPass);
    const std::vector<float> out = rig.run(std::vector<float>(4096, 1.0f));
    EXPECT_NEAR(out.back(), 0.0f, 1e-4f);
}

TEST(BiquadFilter, TypeChangesAndLowerOrdersDropTheHistory)
{
    std::vector<float> impulse(64, 0.0f);
    impulse[0] = 1.0f;
    const std::vector<float> silence(64, 0.0f);
    auto energy = [](const std::vector<float>& v) {
        double e = 0;
        for (float x : v)
            e += static_cast<double>(x) * x;
        return e;
    };

    FilterRig same(BiquadFilterType::LowPass);
    same.run(impulse);
    same.filter.setType(BiquadFilterType::LowPass);
    EXPECT_GT(energy(same.run(silence)), 1e-6);

    FilterRig changed(BiquadFilterType::LowPass);
    changed.run(impulse);
    changed.filter.setType(BiquadFilterType::HighPass);
    EXPECT_EQ(energy(changed.run(silence)), 0.0);

    FilterRig lowered(BiquadFilterType::LowPass);
    lowered.run(impulse);
    lowered.filter.setOrder(0);
    const std::vector<float> untouched = lowered.run(impulse);
    EXPECT_EQ(untouched, impulse);
    lowered.filter.setOrder(1);
    EXPECT_EQ(energy(lowered.run(silence)), 0.0);
}

TEST(BiquadFilter, BothChannelsAtOnceMatchOneChannelAtATime)
{
    std::vector<float> left(1000), right(1000);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = std::sin(0.05f * static_cast<float>(i));
        right[i] = std::cos(0.31f * static_cast<float>(i));
    }
    BiquadFilter single(BiquadFilterType::LowShelf, 1, 1);
    BiquadFilter pair(BiquadFilterType::LowShelf, 1, 1);
    single.init(2, 44100.0);
    pair.init(2, 44100.0);
    std::vector<float> l1 = left, r1 = right, l2 = left, r2 = right;
    single.processFilter(l1.data(), l1.size(), 0, 400.0f, -3.0f, 0.0f);
    single.processFilter(r1.data(), r1.size(), 1, 400.0f, -3.0f, 0.0f);
    float* buffers[2] = { l2.data(), r2.data() };
    pair.processFilterChannels(buffers, 2, l2.size(), 400.0f, -3.0f, 0.0f);
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(r1, r2);
}
} // namespace
