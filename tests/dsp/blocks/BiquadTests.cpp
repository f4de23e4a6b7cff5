/*
 * Checks the biquad coefficients and the filter built on them. Coefficients are compared with
 * exact values at a quarter of the rate and, for eight types, with a long double analog prototype
 * across rates, corners and probes; magnitudeForFrequency takes its frequency as a fraction of the
 * Nyquist rate. The filter tests run constants, a tone and impulses through it for settling,
 * precision, history on type and order changes, refused orders and two-channel processing.
 */
#include "dsp/maths/AccelerateBiquadState.h"
#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/blocks/BiquadFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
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
    // At 12 kHz of 48 kHz, k = tan(pi/4) = 1 and a 0 dB resonance gives Q = 1, so the normaliser
    // is 1 / (1 + 1 + 1) = 1/3: b0 = b2 = 1/3, b1 = 2/3, a1 = 2(k² - 1)/3 = 0 and a2 = (1 - 1 +
    // 1)/3 = 1/3.
    const BiquadCoefficients c = coefficientsFor(BiquadFilterType::LowPass, 12000.0f, 0.0f, 0.0f);
    EXPECT_NEAR(c.b0, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(c.b1, 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(c.b2, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(c.a1, 0.0f, 1e-6f);
    EXPECT_NEAR(c.a2, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(c.magnitudeForFrequency(0.0), 1.0, 1e-6);
    // 0.5 of the Nyquist rate is the corner itself, where a low-pass with Q = 1 has magnitude Q =
    // 1.
    EXPECT_NEAR(c.magnitudeForFrequency(0.5), 1.0, 1e-6);
}

// Each type's response is its analog prototype H(s) (s normalised to the corner) taken
// through the bilinear transform with the corner pre-warped: at frequency f the digital
// response equals H(j tan(pi f / fs) / tan(pi fc / fs)). Evaluated in long double, this
// checks the eight types' coefficients at every rate, from a low corner at a high rate
// (where single precision fails) to a corner near the top of the band.
long double prototypeMagnitude(BiquadFilterType type, long double omega, long double q, long double v, bool boost)
{
    using C = std::complex<long double>;
    const C s(0.0L, omega);
    const C s2 = s * s;
    const long double root2 = std::sqrt(2.0L);
    const long double rootTwoV = std::sqrt(2.0L * v);
    C num, den;
    switch (type)
    {
        case BiquadFilterType::LowPass: num = 1.0L; den = s2 + s / q + 1.0L; break;
        case BiquadFilterType::HighPass: num = s2; den = s2 + s / q + 1.0L; break;
        case BiquadFilterType::BandPass: num = s / q; den = s2 + s / q + 1.0L; break;
        case BiquadFilterType::Notch: num = s2 + 1.0L; den = s2 + s / q + 1.0L; break;
        case BiquadFilterType::Peak:
            // At the corner, omega = 1, the s² and 1 terms cancel in both, leaving (v/q)/(1/q) =
            // v: the peak reaches its full level there.
            num = s2 + s * v / q + 1.0L;
            den = s2 + s / q + 1.0L;
            break;
        case BiquadFilterType::LowShelf:
            // At omega = 0 the low shelf gives v/1 = v, its plateau; the high shelf below reaches
            // v only as omega grows.
            num = s2 + rootTwoV * s + v;
            den = s2 + root2 * s + 1.0L;
            break;
        case BiquadFilterType::HighShelf:
            num = v * s2 + rootTwoV * s + 1.0L;
            den = s2 + root2 * s + 1.0L;
            break;
        // Numerator and denominator are conjugates on the imaginary axis, so the all-pass
        // magnitude is 1 everywhere.
        case BiquadFilterType::AllPass: num = s2 - s / q + 1.0L; den = s2 + s / q + 1.0L; break;
    }
    // A cut is the boost turned upside down.
    const bool inverted = !boost && (type == BiquadFilterType::Peak || type == BiquadFilterType::LowShelf
                                     || type == BiquadFilterType::HighShelf);
    // A -12 dB peak is thus 1/v at the corner rather than v.
    return inverted ? std::abs(den) / std::abs(num) : std::abs(num) / std::abs(den);
}

TEST(BiquadCoefficients, EightTypesFollowTheirPrototypesAtEveryRate)
{
    struct Setting
    {
        BiquadFilterType type;
        float resonance;
        float gain;
    };
    const Setting settings[] = {
        { BiquadFilterType::LowPass, 0.0f, 0.0f },    { BiquadFilterType::LowPass, 12.0f, 0.0f },
        { BiquadFilterType::HighPass, 0.0f, 0.0f },   { BiquadFilterType::HighPass, -6.0f, 0.0f },
        { BiquadFilterType::BandPass, 6.0f, 0.0f },   { BiquadFilterType::Notch, 0.0f, 0.0f },
        { BiquadFilterType::Peak, 3.0f, 12.0f },      { BiquadFilterType::Peak, 3.0f, -12.0f },
        { BiquadFilterType::LowShelf, 24.0f, 0.0f },  { BiquadFilterType::LowShelf, -3.0f, 0.0f },
        { BiquadFilterType::LowShelf, -24.0f, 0.0f }, { BiquadFilterType::HighShelf, 6.0f, 0.0f },
        { BiquadFilterType::HighShelf, -24.0f, 0.0f }, { BiquadFilterType::AllPass, 6.0f, 0.0f },
    };
    const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };
    const double corners[] = { 20.0, 1000.0, 15000.0 };
    const double probes[] = { 0.01, 0.3, 1.0, 1.7, 30.0 }; // times the corner

    for (const auto& setting : settings)
        for (double rate : rates)
            for (double corner : corners)
            {
                BiquadCoefficients c;
                c.sampleRate = rate;
                c.calculateParams(static_cast<float>(corner), setting.resonance, setting.gain, setting.type);
                // The peak's level is its gain; the shelves take theirs from the resonance
                // argument. For the pass types v is unused and the boost flag has no effect.
                const long double level = setting.type == BiquadFilterType::Peak ? setting.gain : setting.resonance;
                // Resonance in dB to Q: 12 dB gives Q ≈ 3.98, -6 dB gives Q ≈ 0.50.
                const long double q = std::pow(10.0L, static_cast<long double>(setting.resonance) / 20.0L);
                // A linear gain from the level's size, 24 dB giving about 15.85; the sign goes to
                // the boost flag instead.
                const long double v = std::pow(10.0L, std::fabs(level) / 20.0L);
                const long double pi = std::numbers::pi_v<long double>;
                const long double warpedCorner = std::tan(pi * static_cast<long double>(corner) / rate);
                for (double probe : probes)
                {
                    const double f = corner * probe;
                    // Probes at or above 0.45 of the rate are left out: a 15 kHz corner's 1.7
                    // probe, 25.5 kHz, is skipped at 44.1 and 48 kHz but kept at 96 kHz.
                    if (f >= 0.45 * rate)
                        continue;
                    // The same pre-warp as the corner, so the corner itself lands at omega = 1.
                    const long double omega = std::tan(pi * static_cast<long double>(f) / rate) / warpedCorner;
                    const double expected = static_cast<double>(prototypeMagnitude(setting.type, omega, q, v, level >= 0));
                    const double measured = c.magnitudeForFrequency(f / (rate / 2.0));
                    SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(setting.type) << " r "
                                                      << setting.resonance << " g " << setting.gain << " at " << rate
                                                      << " Hz, corner " << corner << ", probe " << f);
                    // Above -80 dB the check is in dB within 0.01 dB; below, as at a notch's
                    // corner where the expectation is zero and its logarithm undefined, the
                    // magnitudes are compared directly.
                    if (expected > 1.0e-4)
                        EXPECT_NEAR(20.0 * std::log10(measured), 20.0 * std::log10(expected), 0.01);
                    else
                        EXPECT_NEAR(measured, expected, 1.0e-6);
                }
            }
}

TEST(BiquadCoefficients, AnUnknownTypeLeavesTheCoefficients)
{
    BiquadCoefficients c = coefficientsFor(BiquadFilterType::LowPass, 500.0f, 0.0f, 0.0f);
    const BiquadCoefficients before = c;
    // 9 is taken as a value matching no type; the coefficients of the 500 Hz set must stay as they
    // were.
    c.calculateParams(800.0f, 3.0f, 0.0f, static_cast<BiquadFilterType>(9));
    EXPECT_EQ(c.b0, before.b0);
    EXPECT_EQ(c.a1, before.a1);
    EXPECT_EQ(c.a2, before.a2);
}

TEST(AccelerateBiquadState, BadHistoryValuesAreFlushed)
{
    AccelerateBiquadState state;
    // A tiny, a huge and a NaN value go in alongside an ordinary 0.5; only the 0.5 may survive the
    // flush.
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

    // The signal is taken by value and filtered in place, so the caller's vector stays as it was;
    // each run uses a 1 kHz corner with 0 dB resonance and gain.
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

TEST(BiquadFilter, TheLowShelfKeepsItsGainAt20HzAtEveryRate)
{
    // The shelf's plateau, measured on a constant signal once it has settled, and as the
    // filter view reads it.
    const double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };
    const float levels[] = { -24.0f, -3.0f, 3.0f, 24.0f };
    for (double rate : rates)
        for (float level : levels)
        {
            SCOPED_TRACE(::testing::Message() << level << " dB at " << rate << " Hz");
            BiquadFilter filter(BiquadFilterType::LowShelf, 1, 1);
            filter.init(1, rate);
            std::vector<float> block(4096);
            // One and a half seconds in whole blocks: 72000 samples at 48 kHz give 17 blocks.
            const auto blocks = static_cast<int>(1.5 * rate / 4096.0);
            for (int b = 0; b < blocks; ++b)
            {
                std::fill(block.begin(), block.end(), 0.5f);
                filter.processFilter(block.data(), block.size(), 0, 20.0f, level, 0.0f);
            }
            // The last sample against the constant 0.5 input, in dB, within 0.1 dB of the
            // requested level.
            EXPECT_NEAR(20.0 * std::log10(static_cast<double>(block.back()) / 0.5), level, 0.1);
            // 0.5 Hz as a fraction of Nyquist: near DC, deep on the shelf's plateau.
            EXPECT_NEAR(20.0 * std::log10(filter.getCoefficients().magnitudeForFrequency(0.5 / (rate / 2.0))), level, 0.1);
        }
}

TEST(BiquadFilter, AHighPassAt20HzFollowsTheExactFilterAtEveryRate)
{
    // A 1 kHz tone through a 20 Hz high-pass against the same difference equation run in
    // long double: what is left is the rounding of the output alone.
    for (double rate : { 44100.0, 96000.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE(rate);
        BiquadFilter filter(BiquadFilterType::HighPass, 1, 1);
        filter.init(1, rate);
        // The bilinear high-pass with Q = 1, that is 0 dB resonance: k is the warped corner and n
        // the normaliser.
        const long double k = std::tan(std::numbers::pi_v<long double> * 20.0L / rate);
        const long double n = 1.0L / (1.0L + k + k * k);
        const long double b[3] = { n, -2.0L * n, n };
        const long double a[2] = { 2.0L * (k * k - 1.0L) * n, (1.0L - k + k * k) * n };
        long double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double error = 0.0;
        double signal = 0.0;
        std::vector<float> block(4096);
        long t = 0;
        // Half a second of whole blocks: at 96 kHz, 11 blocks.
        for (int blockIndex = 0; blockIndex < static_cast<int>(0.5 * rate / 4096.0); ++blockIndex)
        {
            for (auto& x : block)
                x = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(t++) / rate));
            // Kept before the in-place filtering so the reference runs on the same input.
            const std::vector<float> input = block;
            filter.processFilter(block.data(), block.size(), 0, 20.0f, 0.0f, 0.0f);
            for (size_t i = 0; i < block.size(); ++i)
            {
                const long double x = input[i];
                const long double y = b[0] * x + b[1] * x1 + b[2] * x2 - a[0] * y1 - a[1] * y2;
                x2 = x1;
                x1 = x;
                y2 = y1;
                y1 = y;
                const double difference = static_cast<double>(block[i]) - static_cast<double>(y);
                error += difference * difference;
                signal += static_cast<double>(y * y);
            }
        }
        // Error energy over signal energy, in dB: it must lie below -100 dB.
        EXPECT_LT(10.0 * std::log10(error / signal), -100.0);
    }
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
    // Setting the type it already has keeps the history, so the impulse's tail rings on into the
    // silence.
    same.filter.setType(BiquadFilterType::LowPass);
    EXPECT_GT(energy(same.run(silence)), 1e-6);

    FilterRig changed(BiquadFilterType::LowPass);
    changed.run(impulse);
    changed.filter.setType(BiquadFilterType::HighPass);
    // A new type starts from an empty history: the silence stays exactly zero.
    EXPECT_EQ(energy(changed.run(silence)), 0.0);

    FilterRig lowered(BiquadFilterType::LowPass);
    lowered.run(impulse);
    // Order 0 passes the signal through untouched, and lowering the order drops the state, so
    // returning to order 1 leaves nothing of the first impulse.
    lowered.filter.setOrder(0);
    const std::vector<float> untouched = lowered.run(impulse);
    EXPECT_EQ(untouched, impulse);
    lowered.filter.setOrder(1);
    EXPECT_EQ(energy(lowered.run(silence)), 0.0);
}

TEST(BiquadFilter, AnOrderBeyondItsStagesIsRefusedWhereItIsSet)
{
    BiquadFilter filter(BiquadFilterType::LowPass, 1, 2);
    filter.init(2, 48000.0);
    for (int order : { 3, -1 })
    {
        SCOPED_TRACE(order);
        // 3 exceeds the two stages; both it and -1 are refused, the order stays 1 and processing
        // channel 1 still runs.
        filter.setOrder(order);
        EXPECT_EQ(filter.getOrder(), 1);
        std::vector<float> signal(256, 1.0f);
        EXPECT_NO_THROW(filter.processFilter(signal.data(), signal.size(), 1, 1000.0f, 0.0f, 0.0f));
    }
    // setOrder returns true for 2, the stage count, and for 0.
    EXPECT_TRUE(filter.setOrder(2));
    EXPECT_EQ(filter.getOrder(), 2);
    EXPECT_TRUE(filter.setOrder(0));

    // Nor at construction: the order is kept within the stages.
    BiquadFilter built(BiquadFilterType::LowPass, 5, 2);
    // An order of 5 over two stages comes out as 2.
    EXPECT_EQ(built.getOrder(), 2);
    built.init(2, 48000.0);
    std::vector<float> signal(256, 1.0f);
    EXPECT_NO_THROW(built.processFilter(signal.data(), signal.size(), 1, 1000.0f, 0.0f, 0.0f));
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
    // -3 is the resonance argument, which sets the low shelf's level.
    single.processFilter(l1.data(), l1.size(), 0, 400.0f, -3.0f, 0.0f);
    single.processFilter(r1.data(), r1.size(), 1, 400.0f, -3.0f, 0.0f);
    float* buffers[2] = { l2.data(), r2.data() };
    // Both channels in one call; the results must match the one-by-one runs exactly, sample for
    // sample.
    pair.processFilterChannels(buffers, 2, l2.size(), 400.0f, -3.0f, 0.0f);
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(r1, r2);
}
} // namespace
