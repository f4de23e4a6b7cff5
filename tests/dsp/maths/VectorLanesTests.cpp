#include "dsp/maths/SignalProcessing.h"
#include "dsp/maths/VectorLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using Lanes = float __attribute__((vector_size(16)));

Lanes lanesOf(const float* values)
{
    Lanes v;
    std::memcpy(&v, values, sizeof v);
    return v;
}

// The saturation's rational tanh: within 6e-7 of tanh everywhere, never more than an ulp beyond
// 1, odd, and NaN stays NaN.
TEST(VectorLanes, RationalTanhStaysWithinSixTenMillionthsOfTanh)
{
    double worst = 0.0;
    for (float x = -12.0f; x <= 12.0f; x += 1.0f / 4096.0f)
    {
        const float values[4] = { x, -x, x * 0.001f, x * 100.0f };
        const Lanes y = VectorLanes::tanhRational(lanesOf(values));
        for (int l = 0; l < 4; ++l)
        {
            worst = std::max(worst, std::fabs(static_cast<double>(y[l]) - std::tanh(static_cast<double>(values[l]))));
            ASSERT_LE(std::fabs(y[l]), 1.0f + 1.2e-7f) << values[l];
        }
        ASSERT_EQ(y[0], -y[1]) << x;
    }
    EXPECT_LE(worst, 6e-7);

    const float specials[8] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 3.4e38f, -3.4e38f, 8.0f, -0.0f, 1e-30f };
    const Lanes low = VectorLanes::tanhRational(lanesOf(specials));
    const Lanes high = VectorLanes::tanhRational(lanesOf(specials + 4));
    EXPECT_TRUE(std::isnan(low[0]));
    EXPECT_NEAR(low[1], 1.0f, 6e-7f);
    EXPECT_NEAR(low[2], -1.0f, 6e-7f);
    EXPECT_EQ(low[3], low[1]);
    EXPECT_EQ(high[0], low[2]);
    EXPECT_EQ(high[1], low[1]);
    EXPECT_EQ(high[2], 0.0f);
    EXPECT_FLOAT_EQ(high[3], 1e-30f);
}

// A Pack gives each of its vectors exactly what the vector alone gets: here the sine that the
// vector maths computes for the same arguments.
TEST(VectorLanes, PacksComputeWhatTheirVectorsWould)
{
    std::vector<float> arguments(12);
    for (size_t i = 0; i < arguments.size(); ++i)
        arguments[i] = -1.5707964f + 0.55f * static_cast<float>(i) + 1e-3f * static_cast<float>(i * i);
    std::vector<float> expected = arguments;
    SignalProcessing::sin(expected.data(), expected.data(), expected.size());

    VectorLanes::Pack<Lanes, 3> pack;
    for (int k = 0; k < 3; ++k)
        pack.part[k] = lanesOf(arguments.data() + 4 * k);
    const auto sine = VectorLanes::sinCosSmall<false>(pack);
    for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 4; ++l)
            ASSERT_EQ(sine.part[k][l], expected[static_cast<size_t>(4 * k + l)]) << k << " " << l;
}
} // namespace
